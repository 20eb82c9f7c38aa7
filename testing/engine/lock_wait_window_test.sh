#!/bin/sh
# Under a display: a derivecols that must wait for another run's files shows
# a box naming the file at once and keeps answering; Cancelar (Escape) ends
# it, and so does the window's close box once the box is put away (Aceptar),
# each with exit 1 and every file as it was.
# Usage: lock_wait_window_test.sh BIN_DIR   (DISPLAY names a private server)
set -eu
bin=$1
drive=$(mktemp -d)
work=$(mktemp -d)
first=
wm=
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$drive" "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/make-sample-install" "$drive" --states 1 --max-per-state 20 >/dev/null
# Another run holds the estimation log, as a derivecols still writing does.
(exec 9>>"$drive/vnd/sirv24/estvre.txt"; flock 9; exec sleep 120) \
  >/dev/null 2>&1 &
first=$!
i=0
while flock -n "$drive/vnd/sirv24/estvre.txt" true; do
  i=$((i + 1)); [ $i -lt 500 ] || fail "the other run took no lock"
  sleep 0.01
done
(cd "$drive" && find . -type f -exec md5sum {} + | sort) >"$work/before"

# Starts the second run and waits for its box; prints the box's window id.
start_second() {
  : >"$work/trace"
  SIRVELA_DRIVE_C=$drive SIRVELA_UI_TRACE=$work/trace "$bin/derivecols" \
    2>"$work/second.err" &
  second=$!
  i=0
  until grep -q '^box c:\\vnd\\sirv24\\estvre.txt: en uso por otro programa; se espera a que termine' "$work/trace"; do
    i=$((i + 1)); [ $i -lt 300 ] || fail "no box naming the file within 3 s"
    sleep 0.01
  done
}

# Waits for the second run to end; checks its status and that nothing changed.
expect_ended() {
  i=0
  while kill -0 "$second" 2>/dev/null; do
    i=$((i + 1)); [ $i -lt 300 ] || fail "$1: still running"
    sleep 0.01
  done
  status=0
  wait "$second" || status=$?
  [ "$status" -eq 1 ] || fail "$1: exit status $status"
  (cd "$drive" && find . -type f -exec md5sum {} + | sort) >"$work/after"
  cmp -s "$work/before" "$work/after" || fail "$1: a file changed"
}

# Cancelar (Escape) in the box ends the wait.
start_second
box=$(xdotool search --sync --onlyvisible --name '^Estima Variables' | head -n1)
xdotool windowfocus --sync "$box" key Escape
expect_ended "Cancelar"

# With a window manager: Aceptar puts the box away and the run goes on
# waiting, its window answering; the window's close box then ends it.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  start_second
  box=$(xdotool search --sync --onlyvisible --name '^Estima Variables' | head -n1)
  xdotool windowactivate --sync "$box" key Return
  sleep 0.5
  kill -0 "$second" 2>/dev/null || fail "Aceptar ended the run"
  main=$(xdotool search --sync --onlyvisible --name '^Estimando Variables' | head -n1)
  xdotool windowactivate --sync "$main" key alt+F4
  expect_ended "close box"
fi

if find "$drive" -name '*~' | grep -q .; then fail "temporaries left"; fi
echo "ok"
