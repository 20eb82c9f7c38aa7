#!/usr/bin/env bash
# Runs the suite on the installation in DRIVE_FOLDER/vnd/sirv24, generating
# the sample installation first when none is there and installing the built
# programs. With a display it starts the start-up screen (or the menu, or the
# batch programs while those are missing); without one it runs every installed
# batch program headless, in the menu's order, and says where the results are.
#   tools/run-suite.sh [DRIVE_FOLDER]
# SIRVELA_BIN_DIR names the folder of the built programs (default build/bin).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${SIRVELA_BIN_DIR:-$ROOT/build/bin}
DRIVE=${1:-${SIRVELA_DRIVE_C:-$HOME/.sirvela/drive_c}}
mkdir -p "$DRIVE"
DRIVE=$(cd "$DRIVE" && pwd)
export SIRVELA_DRIVE_C=$DRIVE
DEST=$DRIVE/vnd/sirv24

# The state-by-state batch programs in the menu's order (installed names).
mapfile -t BATCH < <(awk '!/^#/ && $3 == "batch" {print $2}' "$ROOT/tools/programs.txt")

if [ ! -f "$DEST/cc1.txt" ]; then
  "$BIN/make-sample-install" "$DRIVE"
fi
"$ROOT/tools/install.sh" "$DRIVE"

display_usable() {
  [ "${SIRVELA_HEADLESS:-0}" != 1 ] || return 1
  [ -n "${DISPLAY:-}" ] || return 1
  # A local display is usable when its socket is there.
  if [[ $DISPLAY =~ ^:([0-9]+) ]]; then
    [ -S "/tmp/.X11-unix/X${BASH_REMATCH[1]}" ] || return 1
  fi
  return 0
}

cd "$DEST"
if display_usable; then
  for first in openscreen.exe suitemenu.exe; do
    if [ -x "$first" ]; then
      exec "./$first"
    fi
  done
  for p in "${BATCH[@]}"; do
    if [ -x "$p" ]; then "./$p" || true; fi
  done
  exit 0
fi

export SIRVELA_HEADLESS=1 SIRVELA_FAST_TIMERS=1
status=0
ran=0
for p in "${BATCH[@]}"; do
  [ -x "$p" ] || continue
  echo "run: $p"
  if ! "./$p"; then
    echo "run: $p failed" >&2
    status=1
  fi
  ran=$((ran + 1))
done
echo "run: $ran batch programs over the states selected in $DEST/conf01.txt"
echo "run: results by state: $DEST/sirv2a.htm"
echo "run: results by station: $DEST/sirv2b.htm"
exit $status
