#!/usr/bin/env bash
# Lays out the built programs in DRIVE/vnd/sirv24 under the names the menu and
# the other programs look for, and creates DRIVE/vnd/vnda29 (the crop-model
# folder). Programs not built yet are left out; the installer's last step
# (setupwiz) is never installed, since its presence marks a fresh installation.
#   tools/install.sh DRIVE_FOLDER
# SIRVELA_BIN_DIR names the folder of the built programs (default build/bin).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${SIRVELA_BIN_DIR:-$ROOT/build/bin}
DRIVE=${1:?usage: install.sh DRIVE_FOLDER}
DEST=$DRIVE/vnd/sirv24

# build/bin name -> installed name (lookups ignore case, one name is enough).
PROGRAMS=(
  yeardata:YEARDATA.EXE
  monthrows:MONTHROWS.EXE
  monthmeans:MONTHMEANS.EXE
  monthcols:MONTHCOLS.EXE
  stationsheet:STATIONSHEET.EXE
  cropfeed:CROPFEED.EXE
  irrigcal:irrigcal.exe
  waterneed:waterneed.exe
  aridez:aridez.exe
  growperiod:growperiod.exe
  thermeff:thermeff.exe
  chillhours:chillhours.exe
  zoneclass:ZONECLASS.EXE
  restoredata:restoredata.exe
  derivecols:derivecols.exe
  openscreen:openscreen.exe
  suitemenu:suitemenu.exe
  holdwin:holdwin.exe
  dailytip:dailytip.exe
  runprefs:runprefs.EXE
  cropsoilsel:cropsoilsel.EXE
  cropedit:cropedit.exe
  soiledit:soiledit.exe
  stationcfg:stationcfg.exe
)

mkdir -p "$DEST" "$DRIVE/vnd/vnda29"
installed=0
for entry in "${PROGRAMS[@]}"; do
  program=${entry%%:*}
  name=${entry#*:}
  [ -x "$BIN/$program" ] || continue
  # Replace any earlier copy, whatever the case of its name.
  find "$DEST" -maxdepth 1 -iname "$name" -exec rm -f {} +
  cp "$BIN/$program" "$DEST/$name.tmp~"
  chmod 755 "$DEST/$name.tmp~"
  mv -f "$DEST/$name.tmp~" "$DEST/$name"
  installed=$((installed + 1))
done
echo "install: $installed programs in $DEST"
