#!/usr/bin/env bash
# Times each built batch program of tools/programs.txt over the full sample
# installation (2,103 stations, all 33 states, every variable selected;
# headless, fast timers) next to its file-system floor (bench/file_floor.cc):
# the least file work that gives the same outputs. Each program is timed on a
# first run (its outputs of earlier runs removed before each run) and on a
# repeat run (its outputs there), each run after a sync and in turn with a
# run of the floor. The crop tools (the programs of cropclim/) read every
# number of each station, so their target is a floor that also converts each
# number of every station file it reads (file-floor replay PLAN convert):
# their tables show that floor too, and its ratio. Prints the median of RUNS
# runs (default 5)
# of wall time and of processor time (user + system, which a busy machine
# disturbs less), their ratios to the floor, and the largest peak memory.
#   bench/run.sh [PROGRAM...]       all batch programs by default; a program
#                                   by its built or its installed name
#                                   (yeardata or YEARDATA.EXE)
#   SCALE=10 bench/run.sh           first runs again at ten times the
#                                   stations, then the 10x/1x ratios (a linear
#                                   program stays near 10); repeat runs at that
#                                   size mostly time the file system's
#                                   write-back of the files they truncate
# Every timed run, the program's and the floor's, is held to one processor
# (BENCH_CPU, by default the last this shell may use), so that both meet the
# same speed: the processors of a virtual machine can differ (here half of
# them ran the same program 30 % slower), and a program and its floor timed on
# different ones gave ratios off by as much.
# Needs strace (Debian package strace) and taskset (util-linux). Not part of
# the test run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${SIRVELA_BIN_DIR:-$ROOT/build/bin}
RUNS=${RUNS:-5}
SCALE=${SCALE:-1}
BENCH_CPU=${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*[^0-9]//')}
export LC_ALL=C

case ${1:-} in
  -h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
    ;;
esac

# The batch programs (built name, installed name), in the menu's order; those
# named on the command line, by either name in any case, or all.
mapfile -t ALL < <(awk '!/^#/ && ($3 == "batch" || $3 == "data") {print $1, $2}' "$ROOT/tools/programs.txt")
PROGRAMS=()
for entry in "${ALL[@]}"; do
  if [ $# -eq 0 ]; then PROGRAMS+=("$entry"); continue; fi
  for arg in "$@"; do
    if [[ " ${entry,,} " == *" ${arg,,} "* ]]; then PROGRAMS+=("$entry"); break; fi
  done
done
for arg in "$@"; do
  if [[ " ${ALL[*],,} " != *" ${arg,,} "* ]]; then
    echo "bench: $arg: no batch program of that name in tools/programs.txt" \
      "(built or installed name: yeardata or YEARDATA.EXE)" >&2
    exit 2
  fi
done

for tool in strace taskset; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 2; }
done
if [ ! -d "$ROOT/build" ]; then cmake -S "$ROOT" -B "$ROOT/build" >/dev/null; fi
cmake --build "$ROOT/build" -j "$(nproc)" >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SIRVELA_HEADLESS=1 SIRVELA_FAST_TIMERS=1
unset DISPLAY

now_ns() { date +%s%N; }
median() { sort -n "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Files below the drive that were not there in the fresh installation are a
# run's outputs; removing them gives a first run again.
reset_drive() {
  find "$DRIVE" -type f | sort | comm -13 "$WORK/pristine" - | tr '\n' '\0' |
    xargs -0 -r rm -f
}

# time_one OUT_PREFIX COMMAND...: one timed run; appends its wall time (.us,
# microseconds), processor time (.cpu, seconds) and peak resident size (.kb).
time_one() {
  local out=$1
  shift
  local t0 t1
  t0=$(now_ns)
  taskset -c "$BENCH_CPU" "$BIN/file-floor" time "$out.rss" "$@" \
    >/dev/null 2>"$out.err" || {
    echo "bench: $* failed:" >&2
    cat "$out.err" >&2
    return 1
  }
  t1=$(now_ns)
  echo $(((t1 - t0) / 1000)) >>"$out.us"
  tail -1 "$out.rss" | awk '{print $1}' >>"$out.kb"
  tail -1 "$out.rss" | awk '{print $2 + $3}' >>"$out.cpu"
}

# time_pairs OUT_PREFIX FLOOR_PREFIX FIRST PLAN_PREFIX EXE [CONVERT_PREFIX]:
# RUNS runs of the program and RUNS of its floor (PLAN_PREFIX.plan), and with
# CONVERT_PREFIX RUNS of the floor that also converts the stations' numbers,
# taken in turn so that all meet the machine in the same state, each after a
# sync so that none pays for the write-back of the run before it (FIRST=1:
# each after reset_drive). The installation's files that a floor overwrites
# are put back after it.
time_pairs() {
  local out=$1 fout=$2 first=$3 plan=$4 exe=$5 cout=${6:-}
  for f in us kb cpu; do
    : >"$out.$f"
    : >"$fout.$f"
    [ -z "$cout" ] || : >"$cout.$f"
  done
  for _ in $(seq "$RUNS"); do
    [ "$first" = 0 ] || reset_drive
    sync
    time_one "$out" "$exe" || return 1
    [ "$first" = 0 ] || reset_drive
    sync
    time_one "$fout" "$BIN/file-floor" replay "$plan.plan" || return 1
    tar -C / -xf "$plan.tar"
    [ -n "$cout" ] || continue
    [ "$first" = 0 ] || reset_drive
    sync
    time_one "$cout" "$BIN/file-floor" replay "$plan.plan" convert || return 1
    tar -C / -xf "$plan.tar"
  done
}

# True for a crop tool: its floor converts every number of each station.
crop_tool() { [ -d "$ROOT/cropclim/$1" ]; }

# plan EXE OUT: traces one run of EXE and writes the floor of that run.
plan() {
  strace -f --seccomp-bpf -qq -o "$2.trace" -e trace=openat,rename,renameat,renameat2 \
    "$1" >/dev/null 2>&1 || { echo "bench: $1 failed under strace" >&2; return 1; }
  "$BIN/file-floor" plan "$2.trace" "$DRIVE" >"$2.plan"
  # The floor writes filler bytes: keep the files it writes that the
  # installation came with (a program may rewrite its own inputs), to put
  # them back after it.
  awk '$1 == "W" || $1 == "P" {sub(/^[WP] [0-9]+ [0-9]+ /, ""); print}' "$2.plan" | sort |
    comm -12 "$WORK/pristine" - | sed 's|^/||' >"$2.keep"
  tar -C / -cf "$2.tar" -T "$2.keep"
}

# measure SCALE REPEAT: the table of every program at one scale, with repeat
# runs when REPEAT is 1; leaves
# WORK/SCALE.PROGRAM.{first,repeat,ffirst,frepeat}.{us,cpu,kb}, and for a crop
# tool WORK/SCALE.PROGRAM.{cfirst,crepeat}.{us,cpu,kb}. "conv" is the floor
# that also converts the numbers (a crop tool's target), "-" where none.
measure() {
  local scale=$1 repeat=$2
  DRIVE=$WORK/drive$scale
  "$BIN/make-sample-install" "$DRIVE" --all-variables --scale "$scale" >/dev/null
  SIRVELA_BIN_DIR=$BIN "$ROOT/tools/install.sh" "$DRIVE" >/dev/null
  export SIRVELA_DRIVE_C=$DRIVE
  find "$DRIVE" -type f | sort >"$WORK/pristine"
  local stations
  stations=$(find "$DRIVE/vnd/sirv24" -path '*/orig' -prune -o -iname '*.cli' -print | wc -l)
  echo
  echo "scale ${scale}x: $stations station files; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  local head='%-12s | %8s %8s %5s %8s %5s %7s %7s %5s | %8s %8s %5s %8s %5s %7s %7s %5s | %7s\n'
  printf "$head" "" "first" "floor" "" "conv" "" "cpu" "floor" "" \
    "repeat" "floor" "" "conv" "" "cpu" "floor" "" "peak"
  printf "$head" program "ms" "ms" ratio "ms" ratio "ms" "ms" ratio \
    "ms" "ms" ratio "ms" ratio "ms" "ms" ratio "MB"
  for entry in "${PROGRAMS[@]}"; do
    read -r program installed <<<"$entry"
    local exe=$DRIVE/vnd/sirv24/$installed out=$WORK/$scale.$program
    [ -x "$exe" ] || continue
    local cfirst="" crepeat=""
    if crop_tool "$program"; then
      cfirst=$out.cfirst
      crepeat=$out.crepeat
    fi
    reset_drive
    plan "$exe" "$out.first" || continue
    time_pairs "$out.first" "$out.ffirst" 1 "$out.first" "$exe" "$cfirst" || continue
    # Leave the program's own outputs behind, not the floor's.
    "$exe" >/dev/null 2>&1 || true
    if [ "$repeat" = 1 ]; then
      plan "$exe" "$out.repeat" || continue
      time_pairs "$out.repeat" "$out.frepeat" 0 "$out.repeat" "$exe" "$crepeat" || continue
      "$exe" >/dev/null 2>&1 || true
    else
      for kind in repeat frepeat crepeat; do
        for f in us cpu kb; do echo 0 >"$out.$kind.$f"; done
      done
    fi
    if [ -z "$cfirst" ]; then
      for kind in cfirst crepeat; do
        for f in us cpu kb; do echo 0 >"$out.$kind.$f"; done
      done
    fi
    local kb
    kb=$(cat "$out.first.kb" "$out.repeat.kb" | sort -n | tail -1)
    awk -v name="$program" -v kb="$kb" \
        -v a="$(median "$out.first.us")" -v b="$(median "$out.ffirst.us")" \
        -v i="$(median "$out.cfirst.us")" \
        -v c="$(median "$out.first.cpu")" -v d="$(median "$out.ffirst.cpu")" \
        -v e="$(median "$out.repeat.us")" -v f="$(median "$out.frepeat.us")" \
        -v j="$(median "$out.crepeat.us")" \
        -v g="$(median "$out.repeat.cpu")" -v h="$(median "$out.frepeat.cpu")" \
        'function r(x, y) { return y > 0 ? x / y : 0 }
         function conv(x, y) {
           if (y > 0) printf " %8.1f %5.2f", y / 1000, x / y
           else printf " %8s %5s", "-", "-"
         }
         BEGIN { printf "%-12s | %8.1f %8.1f %5.2f", name, a / 1000, b / 1000, r(a, b)
                 conv(a, i)
                 printf " %7.1f %7.1f %5.2f | ", c * 1000, d * 1000, r(c, d)
                 if (e > 0) {
                   printf "%8.1f %8.1f %5.2f", e / 1000, f / 1000, r(e, f)
                   conv(e, j)
                   printf " %7.1f %7.1f %5.2f", g * 1000, h * 1000, r(g, h)
                 } else {
                   printf "%8s %8s %5s %8s %5s %7s %7s %5s", "-", "-", "-", "-", "-", "-", "-", "-"
                 }
                 printf " | %7.1f\n", kb / 1024 }'
  done
  rm -rf "$DRIVE"
}

measure 1 1
[ "$SCALE" = 1 ] && exit 0
measure "$SCALE" 0
echo
echo "first runs, ${SCALE}x against 1x (medians; a linear program stays near $SCALE)"
printf '%-12s | %9s %9s %6s | %7s %7s %6s | %9s %9s %6s | %8s\n' \
  program "first 1x" "${SCALE}x" ratio "cpu 1x" "${SCALE}x" ratio "floor 1x" "${SCALE}x" ratio "peak MB"
for entry in "${PROGRAMS[@]}"; do
  read -r program _ <<<"$entry"
  one=$WORK/1.$program
  big=$WORK/$SCALE.$program
  [ -s "$one.first.us" ] && [ -s "$big.first.us" ] || continue
  awk -v name="$program" -v kb="$(sort -n "$big.first.kb" | tail -1)" \
      -v a="$(median "$one.first.us")" -v b="$(median "$big.first.us")" \
      -v c="$(median "$one.first.cpu")" -v d="$(median "$big.first.cpu")" \
      -v e="$(median "$one.ffirst.us")" -v f="$(median "$big.ffirst.us")" \
      'function r(x, y) { return y > 0 ? x / y : 0 }
       BEGIN { printf "%-12s | %9.1f %9.1f %6.2f | %7.1f %7.1f %6.2f | %9.1f %9.1f %6.2f | %8.1f\n",
               name, a / 1000, b / 1000, r(b, a), c * 1000, d * 1000, r(d, c),
               e / 1000, f / 1000, r(f, e), kb / 1024 }'
done
