#!/bin/sh
# Runs a command under a private Xvfb server on a display number the server
# picks itself, so tests running in parallel never race for one.
# Usage: with_xvfb.sh [-a] [-s WIDTHxHEIGHT] COMMAND [ARGS...]
#   -a is accepted and ignored; -s sets the screen size (1280x1024).
# The command gets a home folder of its own (the window manager and FLTK keep
# files there), removed afterwards, and a drive path below a plain file: a
# program it starts without the test's own drive can write nothing.
[ "${1:-}" = "-a" ] && shift
size=1280x1024
if [ "${1:-}" = "-s" ]; then
  size=$2
  shift 2
fi
work=$(mktemp -d)
mkdir "$work/home"
: >"$work/not-a-folder"
export HOME="$work/home" SIRVELA_DRIVE_C="$work/not-a-folder/drive_c"
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb_pid=$!
i=0
while [ ! -s "$fd_file" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -s "$fd_file" ]; then
  echo "with_xvfb: Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$fd_file" "$work"
  exit 1
fi
display=:$(head -n1 "$fd_file" | tr -d ' \n')
rm -f "$fd_file"
DISPLAY=$display "$@"
rc=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$work"
exit $rc
