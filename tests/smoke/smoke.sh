#!/bin/sh
# smoke.sh BRASTLE [PAKGEN]: run inside an X server (xvfb-run). Starts the
# program, checks that it stays up, that a second start ends with 0 while the
# first runs, that it gets past the start-up screen to the main menu, and
# that Escape (Back) on the menu ends it with 0.
set -u
brastle=$1
pakgen=${2:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/brastle-smoke-XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "smoke: FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

# The program's data: the archive beside the program, else a generated one.
program_dir=$(dirname "$brastle")
if [ ! -f "$program_dir/_game_wmsp.pak" ] && [ -n "$pakgen" ]; then
  program_dir="$work/program"
  mkdir -p "$program_dir"
  "$pakgen" "$program_dir" >/dev/null || fail "pakgen could not write the archive"
fi
export BRASTLE_PROGRAM_DIR="$program_dir"
export BRASTLE_SAVE_DIR="$work/save"
export BRASTLE_HOST=sdl
# Lock file and socket of this run only.
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -n "${SDL_AUDIODRIVER:-}" ] || export SDL_AUDIODRIVER=dummy
# The screens it shows are noted on standard error.
export BRASTLE_TRACE_EVENTS=1

"$brastle" >"$work/first.log" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended at start-up (code $?)"; }

# A second start finds the first and ends with 0 at once.
timeout 10 "$brastle" >"$work/second.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the second start ended with $code"
kill -0 "$pid" 2>/dev/null || fail "the first instance ended when the second started"
i=0
until grep -q "second start raised" "$work/first.log" || [ $i -ge 30 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q "second start raised" "$work/first.log" || fail "the first window was not asked to raise"

# The start-up screen loads the object types and sounds, then hands over.
i=0
until grep -q "note screen main-menu" "$work/first.log" || [ $i -ge 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q "note screen main-menu" "$work/first.log" || fail "the main menu did not come up"

window=$(xdotool search --pid "$pid" 2>/dev/null | tail -1)
[ -n "$window" ] || window=$(xdotool search --name '^Brastle$' 2>/dev/null | tail -1)
[ -n "$window" ] || fail "no window of the program"
xdotool windowfocus "$window" 2>/dev/null
sleep 0.3
xdotool key Escape

# Escape (Back) ends the program within a few seconds, with 0.
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
  sleep 0.1
  i=$((i + 1))
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the program did not end after Escape"
fi
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "the program ended with $code after Escape"
echo "smoke: ok"
