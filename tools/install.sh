#!/usr/bin/env bash
# Lays out the built programs of tools/programs.txt in DRIVE/vnd/sirv24 under
# the names the menu and the other programs look for, with the window module
# beside them, and creates DRIVE/vnd/vnda29 (the crop-model
# folder). Programs not built yet are left out; the installer's last step
# (setupwiz) is never installed, since its presence marks a fresh installation.
#   tools/install.sh DRIVE_FOLDER
# SIRVELA_BIN_DIR names the folder of the built programs (default build/bin).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${SIRVELA_BIN_DIR:-$ROOT/build/bin}
DRIVE=${1:?usage: install.sh DRIVE_FOLDER}
DEST=$DRIVE/vnd/sirv24

mkdir -p "$DEST" "$DRIVE/vnd/vnda29"
# install_file SOURCE NAME: copies SOURCE to DEST/NAME, replacing any earlier
# copy whatever the case of its name.
install_file() {
  find "$DEST" -maxdepth 1 -iname "$2" -exec rm -f {} +
  cp "$1" "$DEST/$2.tmp~"
  chmod 755 "$DEST/$2.tmp~"
  mv -f "$DEST/$2.tmp~" "$DEST/$2"
}
installed=0
while read -r program name kind _; do
  case $program in '' | '#'*) continue ;; esac
  [ "$kind" != setup ] || continue
  [ -x "$BIN/$program" ] || continue
  install_file "$BIN/$program" "$name"
  installed=$((installed + 1))
done <"$ROOT/tools/programs.txt"
# The window backend, which the programs load from beside themselves.
if [ -f "$BIN/sirvela_fltk.so" ]; then install_file "$BIN/sirvela_fltk.so" sirvela_fltk.so; fi
echo "install: $installed programs in $DEST"
