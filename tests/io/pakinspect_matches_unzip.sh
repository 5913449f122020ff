#!/bin/sh
# pakinspect against unzip on the demo archive: the same names, the same bytes
# for one member and for a whole extraction; failures exit non-zero and name
# the PakResult.
# usage: pakinspect_matches_unzip.sh PAKINSPECT PAKGEN UNZIP
set -eu
PAKINSPECT=$1
PAKGEN=$2
UNZIP=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$PAKGEN" "$WORK"
ARCHIVE="$WORK/_game_wmsp.pak"

# Names may hold spaces: everything after the third column is the name.
"$PAKINSPECT" "$ARCHIVE" | sed -E 's/^ *[0-9]+ +[0-9]+ +[a-z]+ +//' > "$WORK/ours.txt"
"$UNZIP" -Z1 "$ARCHIVE" > "$WORK/theirs.txt"
cmp "$WORK/ours.txt" "$WORK/theirs.txt"

"$PAKINSPECT" "$ARCHIVE" -x 'Settings\readme.txt' -o "$WORK/readme.ours"
"$UNZIP" -p "$ARCHIVE" 'Settings\\readme.txt' > "$WORK/readme.theirs"
cmp "$WORK/readme.ours" "$WORK/readme.theirs"
"$UNZIP" -p "$ARCHIVE" 'Settings\\credits.txt' > "$WORK/credits.theirs"
"$PAKINSPECT" "$ARCHIVE" -x 'Settings/credits.txt' > "$WORK/credits.ours"
cmp "$WORK/credits.ours" "$WORK/credits.theirs"

"$PAKINSPECT" "$ARCHIVE" -a "$WORK/ours"
# unzip turns the backslashes of an MS-DOS archive into folders as well.
"$UNZIP" -qq -o "$ARCHIVE" -d "$WORK/theirs" 2>/dev/null || true
diff -r "$WORK/ours" "$WORK/theirs"

# expect_failure RESULT COMMAND...: a non-zero exit that names the PakResult.
expect_failure() {
  result=$1
  shift
  if "$@" > "$WORK/out.txt" 2> "$WORK/err.txt"; then
    echo "expected a failure: $*" >&2
    exit 1
  fi
  grep -q "PakResult $result " "$WORK/err.txt" || { cat "$WORK/err.txt" >&2; exit 1; }
}
head -c 100 "$ARCHIVE" > "$WORK/truncated.pak"
expect_failure -4 "$PAKINSPECT" "$WORK/truncated.pak"
expect_failure -4 "$PAKINSPECT" "$WORK/missing.pak"
expect_failure 0 "$PAKINSPECT" "$ARCHIVE" -x 'settings\readme.txt'
echo "pakinspect agrees with unzip"
