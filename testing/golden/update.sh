#!/bin/sh
# Rewrites the expected files of every golden run from the built programs.
# Use only for a deliberate change of output, and review every line of the
# resulting diff (git diff testing/golden/expected) before committing it.
set -e
build="${1:-$(dirname "$0")/../../build}"
cmake --build "$build" --target golden_test
SIRVELA_GOLDEN_UPDATE=1 SIRVELA_HEADLESS=1 SIRVELA_FAST_TIMERS=1 "$build/bin/golden_test"
