#!/bin/sh
# Under a display: zoneclass opens its window, classifies one state and ends
# by itself.
set -eu
prog=$1
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
mkdir -p "$drive/vnd/sirv24"
{
  printf 'CONF01_SIRV2\r\n*\r\n9\r\n   2   8\r\n\r\n\r\n\r\n\r\n\r\n 0\r\n'
  i=0; while [ $i -lt 33 ]; do printf '  1'; i=$((i+1)); done
  printf '\r\n65\r\n'
} > "$drive/vnd/sirv24/conf01.txt"
printf 'LISTA_VAND_SIRV1\r\nx\r\n' > "$drive/vnd/sirv24/Aguascal.li2"
status=0
SIRVELA_DRIVE_C=$drive timeout 30 "$prog" || status=$?
# 32 of the 33 selected lists are missing: the run ends with status 1.
test $status -eq 1
test -f "$drive/vnd/sirv24/AguascaI.HTM"
