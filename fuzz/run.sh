#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# while: fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]. New inputs go to
# build-fuzz/corpus/<target>/ (seeded from fuzz/corpus/<target>/); a crash is
# written to build-fuzz/crash-<target>-*. Keep an input that found a fault in
# fuzz/corpus/<target>/ so the replay test runs it on every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(station_file run_config crop_record soil_record choice_file est_settings jpeg)
fi
command -v clang++ >/dev/null || { echo "fuzz/run.sh: clang++ is needed" >&2; exit 1; }
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f build-fuzz/CMakeCache.txt ] ||
  CC=clang CXX=clang++ cmake -S . -B build-fuzz "${gen[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIRVELA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "${SIRVELA_FUZZ_JOBS:-2}" --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t"
  "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crash-$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" 2>&1 |
    grep -E '^(stat::number_of_executed_units|==|SUMMARY|fuzz invariant)|ERROR' || true
done
