#!/bin/sh
# pakinspect -p decodes pictures through the engine's loaders: archive
# members by the naming rule, plain JPEG and PNG files, and fails cleanly on
# what is not a picture.
# usage: pakinspect_decodes_pictures.sh PAKINSPECT PAKGEN
set -eu
PAKINSPECT=$1
PAKGEN=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$PAKGEN" "$WORK"
ARCHIVE="$WORK/_game_wmsp.pak"

# expect_png FILE WIDTH HEIGHT COLOURTYPE: the IHDR of a written file.
expect_png() {
  header=$(od -A n -t x1 -j 16 -N 10 "$1" | tr -d ' \n')
  want=$(printf '%08x%08x08%02x' "$2" "$3" "$4")
  [ "$header" = "$want" ] || { echo "$1: IHDR $header, wanted $want" >&2; exit 1; }
}

# JPEG with its "_a.jpg" plane, asked for by the base name.
"$PAKINSPECT" "$ARCHIVE" -p 'Images\img_final\_pak_base_icon' -o "$WORK/icon.png"
expect_png "$WORK/icon.png" 32 32 2
expect_png "$WORK/icon_a.png" 32 32 0

# JPEG without alpha: no alpha file appears.
"$PAKINSPECT" "$ARCHIVE" -p 'Images/img_final/_pak_vendrake.jpg' -o "$WORK/logo.png"
expect_png "$WORK/logo.png" 192 64 2
[ ! -e "$WORK/logo_a.png" ] || { echo "logo_a.png written for a picture without alpha" >&2; exit 1; }

# A palette PNG with transparency, and a plain PNG file.
"$PAKINSPECT" "$ARCHIVE" -p 'Images\img_final\_pak_kind_palette.png' -o "$WORK/stage.png"
expect_png "$WORK/stage.png" 16 16 2
expect_png "$WORK/stage_a.png" 16 16 0
"$PAKINSPECT" "$ARCHIVE" -x 'Images\img_final\_pak_kind_rgba.png' -o "$WORK/level_in.png"
"$PAKINSPECT" -p "$WORK/level_in.png" -o "$WORK/level.png"
expect_png "$WORK/level.png" 24 24 2
expect_png "$WORK/level_a.png" 24 24 0

# A plain JPEG file, decoded as is (its companion is not looked for).
"$PAKINSPECT" "$ARCHIVE" -x 'Images\img_final\_pak_aim.jpg' -o "$WORK/aim_in.jpg"
"$PAKINSPECT" -p "$WORK/aim_in.jpg" -o "$WORK/aim"
expect_png "$WORK/aim" 100 20 2
[ ! -e "$WORK/aim_a.png" ]

# Failures: a missing member, a file that is no picture, a missing -o.
if "$PAKINSPECT" "$ARCHIVE" -p 'Images\img_final\nothing' -o "$WORK/x.png" 2> "$WORK/err.txt"; then
  echo "a missing picture decoded" >&2; exit 1
fi
grep -q "does not decode" "$WORK/err.txt"
if "$PAKINSPECT" -p "$ARCHIVE" -o "$WORK/x.png" 2> "$WORK/err.txt"; then
  echo "an archive decoded as a picture" >&2; exit 1
fi
[ ! -e "$WORK/x.png" ]
if "$PAKINSPECT" -p "$WORK/aim_in.jpg" 2> /dev/null; then
  echo "-p without -o accepted" >&2; exit 1
fi
echo "pakinspect decodes pictures"
