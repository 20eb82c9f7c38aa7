#!/usr/bin/env bash
# Times each built batch program over the full sample installation (2,103
# stations, all 33 states, every variable selected; headless, fast timers) next
# to its file-system floor: a replay of the same opens, reads, writes, seeks,
# renames and closes with the same byte counts (bench/file_floor.cc), taken
# from an strace log of the program's own run. Prints the median of RUNS runs
# (default 5) of each, wall time and processor time (user + system, which a
# busy machine disturbs less), their ratios and the peak memory of both.
#   bench/run.sh [PROGRAM...]       all programs of the table by default
# Needs strace and /usr/bin/time (Debian packages strace, time). Not part of
# the test run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${SIRVELA_BIN_DIR:-$ROOT/build/bin}
RUNS=${RUNS:-5}

# One line per program: built name, installed name. Add a program here.
PROGRAMS=(
  "yeardata YEARDATA.EXE"
  "monthrows MONTHROWS.EXE"
  "monthmeans MONTHMEANS.EXE"
  "monthcols MONTHCOLS.EXE"
  "stationsheet STATIONSHEET.EXE"
  "cropfeed CROPFEED.EXE"
  "irrigcal irrigcal.exe"
  "waterneed waterneed.exe"
  "aridez aridez.exe"
  "growperiod growperiod.exe"
  "thermeff thermeff.exe"
  "chillhours chillhours.exe"
  "zoneclass ZONECLASS.EXE"
  "restoredata restoredata.exe"
  "derivecols derivecols.exe"
)

for tool in strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 2; }
done
if [ ! -d "$ROOT/build" ]; then cmake -S "$ROOT" -B "$ROOT/build" >/dev/null; fi
cmake --build "$ROOT/build" -j "$(nproc)" >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE=$WORK/drive
"$BIN/make-sample-install" "$DRIVE" --all-variables >/dev/null
SIRVELA_BIN_DIR=$BIN "$ROOT/tools/install.sh" "$DRIVE" >/dev/null
export SIRVELA_DRIVE_C=$DRIVE SIRVELA_HEADLESS=1 SIRVELA_FAST_TIMERS=1
unset DISPLAY

now_ns() { date +%s%N; }

# time_runs OUT_PREFIX COMMAND...: RUNS timed runs; writes the wall times
# (.us, microseconds), processor times (.cpu, seconds) and peak resident sizes
# (.kb) one per line.
time_runs() {
  local out=$1
  shift
  : >"$out.us"
  : >"$out.kb"
  : >"$out.cpu"
  for _ in $(seq "$RUNS"); do
    local t0 t1
    t0=$(now_ns)
    /usr/bin/time -f '%M %U %S' -o "$out.rss" "$@" >/dev/null 2>"$out.err" || {
      echo "bench: $* failed:" >&2
      cat "$out.err" >&2
      return 1
    }
    t1=$(now_ns)
    echo $(((t1 - t0) / 1000)) >>"$out.us"
    tail -1 "$out.rss" | awk '{print $1}' >>"$out.kb"
    tail -1 "$out.rss" | awk '{print $2 + $3}' >>"$out.cpu"
  done
}

median() { sort -n "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
largest() { sort -n "$1" | tail -1; }

selected=("$@")
printf '%-13s %9s %9s %6s %9s %9s %6s %8s %8s\n' program "wall ms" "floor ms" ratio \
  "cpu ms" "floor ms" ratio "peak MB" "floor MB"
for entry in "${PROGRAMS[@]}"; do
  read -r program installed <<<"$entry"
  if [ ${#selected[@]} -gt 0 ] && [[ " ${selected[*]} " != *" $program "* ]]; then
    continue
  fi
  exe=$DRIVE/vnd/sirv24/$installed
  [ -x "$exe" ] || continue
  # One traced run gives the floor's plan and warms the caches.
  strace -qq -s 512 -o "$WORK/$program.trace" \
    -e trace=openat,read,write,close,lseek,ftruncate,rename,renameat,renameat2,unlink,unlinkat \
    "$exe" >/dev/null 2>&1 || { echo "bench: $program failed under strace" >&2; continue; }
  "$BIN/file-floor" plan "$WORK/$program.trace" "$DRIVE" >"$WORK/$program.plan"
  time_runs "$WORK/$program.prog" "$exe" || continue
  time_runs "$WORK/$program.floor" "$BIN/file-floor" replay "$WORK/$program.plan" || continue
  # Leave the program's own outputs behind the last run, not the floor's.
  "$exe" >/dev/null 2>&1 || true
  p_us=$(median "$WORK/$program.prog.us")
  f_us=$(median "$WORK/$program.floor.us")
  p_cpu=$(median "$WORK/$program.prog.cpu")
  f_cpu=$(median "$WORK/$program.floor.cpu")
  awk -v name="$program" -v p="$p_us" -v f="$f_us" -v pc="$p_cpu" -v fc="$f_cpu" \
      -v pk="$(largest "$WORK/$program.prog.kb")" -v fk="$(largest "$WORK/$program.floor.kb")" \
      'BEGIN { printf "%-13s %9.1f %9.1f %6.2f %9.1f %9.1f %6.2f %8.1f %8.1f\n", name,
               p / 1000, f / 1000, (f > 0 ? p / f : 0), pc * 1000, fc * 1000,
               (fc > 0 ? pc / fc : 0), pk / 1024, fk / 1024 }'
done
