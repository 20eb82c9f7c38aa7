#!/bin/sh
# Under a display: yeardata opens its window, runs one state and ends by itself.
set -eu
prog=$1
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
mkdir -p "$drive/vnd/sirv24"
printf 'CONF01_SIRV2\r\n*\r\n9\r\n   2   8\r\n' > "$drive/vnd/sirv24/conf01.txt"
i=0; line=""; while [ $i -lt 49 ]; do line="$line  1"; i=$((i+1)); done
states="  1"; i=1; while [ $i -lt 33 ]; do states="$states  0"; i=$((i+1)); done
printf '%s\r\n\r\n\r\n\r\n\r\n 0\r\n%s\r\n65\r\n' "$line" "$states" >> "$drive/vnd/sirv24/conf01.txt"
printf 'LISTA_VAND_SIRV1\r\nx\r\n' > "$drive/vnd/sirv24/Aguascal.li2"
SIRVELA_DRIVE_C=$drive timeout 30 "$prog"
test -f "$drive/vnd/sirv24/Aguasca1.HTM"
