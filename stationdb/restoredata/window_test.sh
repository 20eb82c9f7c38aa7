#!/bin/sh
# Under a display: derivecols rewrites a station in its window and ends by
# itself; restoredata then brings the kept copy back byte for byte.
set -eu
derivecols=$1
restoredata=$2
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
mkdir -p "$drive/vnd/sirv24/orig/EDO" "$drive/vnd/sirv24/EDO"
station="$drive/vnd/sirv24/orig/EDO/X01.CLI"
printf 'VAND_SIRV1\r\nESTACION\r\n15001\r\nORG. CNA\r\n 19 30 99 15 2250 1951 2010\r\nheader\r\n' > "$station"
month=""; i=0; while [ $i -lt 45 ]; do month="$month 10"; i=$((i+1)); done
m=0; while [ $m -lt 13 ]; do printf '%s\r\n' "$month" >> "$station"; m=$((m+1)); done
printf ' 1 2 3 4 5 6 7\r\n' >> "$station"
years=""; i=0; while [ $i -lt 30 ]; do years="$years 40"; i=$((i+1)); done
printf '%s\r\n' "$years" >> "$station"
cp "$station" "$drive/vnd/sirv24/EDO/X01.CLI"
printf '123456789012345678EDO\\X01.CLI\r\n' > "$drive/vnd/sirv24/cc1.txt"
SIRVELA_DRIVE_C=$drive timeout 30 "$derivecols"
! cmp -s "$station" "$drive/vnd/sirv24/EDO/X01.CLI"
grep -q 'termnando calculo para la estacion C:\\vnd\\sirv24\\EDO\\X01.CLI' "$drive/vnd/sirv24/estvre.txt"
SIRVELA_DRIVE_C=$drive timeout 30 "$restoredata"
cmp "$station" "$drive/vnd/sirv24/EDO/X01.CLI"
