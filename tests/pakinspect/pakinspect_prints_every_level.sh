#!/bin/sh
# pakinspect_prints_every_level.sh PAKINSPECT ARCHIVE: every campaign level of
# the demo archive is read by the game's readers and printed whole.
set -u
tool=$1
archive=$2
n=1
while [ $n -le 80 ]; do
  member=$(printf 'Levels\\level%03d.pzm' $n)
  out=$("$tool" level "$archive" "$member" 2>&1) || { echo "level $n: $out" >&2; exit 1; }
  for part in "header:" "title:" "map:" "objects:" "GoodTank"; do
    case $out in
      *"$part"*) ;;
      *) echo "level $n: no \"$part\" in the report" >&2; exit 1 ;;
    esac
  done
  n=$((n + 1))
done
echo "80 levels printed"
