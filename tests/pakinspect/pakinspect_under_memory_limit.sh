#!/bin/sh
# pakinspect under a memory limit on a hand-made archive of about 200 bytes
# whose first member claims nearly 2 GB from three packed bytes: the claim is
# refused with a message before anything is allocated, and the honest member
# beside it still extracts.
# usage: pakinspect_under_memory_limit.sh PAKINSPECT
set -eu
PAKINSPECT=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ARCHIVE="$WORK/hostile.pak"

# Little-endian fields as raw bytes.
byte() { printf "\\$(printf %03o "$1")"; }
le16() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# local_header NAME METHOD PACKED CLAIM; central_header NAME METHOD PACKED CLAIM OFFSET
local_header() {
  le32 0x04034B50; le16 20; le16 0; le16 "$2"; le16 0; le16 0; le32 0
  le32 "$3"; le32 "$4"; le16 ${#1}; le16 0; printf '%s' "$1"
}
central_header() {
  le32 0x02014B50; le16 20; le16 20; le16 0; le16 "$2"; le16 0; le16 0; le32 0
  le32 "$3"; le32 "$4"; le16 ${#1}; le16 0; le16 0; le16 0; le16 0; le32 0; le32 "$5"
  printf '%s' "$1"
}

BIG=big.bin     # deflated "x", claiming 0x7FFFFF00 bytes
OK=ok.txt       # stored "hi"
OK_AT=$((30 + ${#BIG} + 3))
CENTRAL_AT=$((OK_AT + 30 + ${#OK} + 2))
CENTRAL_SIZE=$((46 + ${#BIG} + 46 + ${#OK}))
{
  local_header $BIG 8 3 0x7FFFFF00; byte 0xab; byte 0; byte 0
  local_header $OK 0 2 2; printf hi
  central_header $BIG 8 3 0x7FFFFF00 0
  central_header $OK 0 2 2 $OK_AT
  le32 0x06054B50; le16 0; le16 0; le16 2; le16 2; le32 $CENTRAL_SIZE; le32 $CENTRAL_AT; le16 0
} > "$ARCHIVE"

# Far below the claim, far above what the tool needs.
ulimit -v 262144

# expect_refusal COMMAND...: exit 1 (no abort) with the refusal and its meaning.
expect_refusal() {
  status=0
  "$@" > "$WORK/out.txt" 2> "$WORK/err.txt" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "expected exit 1, got $status: $*" >&2
    cat "$WORK/err.txt" >&2
    exit 1
  fi
  grep -q "extract big.bin: PakResult -5 (0xFFFFFFFB, .*implausible sizes)" "$WORK/err.txt" ||
    { cat "$WORK/err.txt" >&2; exit 1; }
}
expect_refusal "$PAKINSPECT" "$ARCHIVE" -x big.bin -o "$WORK/big.out"
expect_refusal "$PAKINSPECT" "$ARCHIVE" -x big.bin
expect_refusal "$PAKINSPECT" "$ARCHIVE" -a "$WORK/all"
[ ! -e "$WORK/big.out" ] && [ ! -e "$WORK/all/big.bin" ]
[ "$(cat "$WORK/all/ok.txt")" = hi ]
"$PAKINSPECT" "$ARCHIVE" -x ok.txt -o "$WORK/ok.out"
[ "$(cat "$WORK/ok.out")" = hi ]
echo "pakinspect refuses the claim under a memory limit"
