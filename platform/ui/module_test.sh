#!/bin/sh
# The window module as an installed program meets it: a program copied under
# another name into another folder opens its windows with the module beside
# it and, without one there, with the build's; it never links the window
# libraries itself. Run under Xvfb.
#   module_test.sh PATH/TO/ui-smoke
set -eu
smoke=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$smoke" "$work/SMOKE.EXE"
if ldd "$work/SMOKE.EXE" | grep -E 'libfltk|libX11|libfontconfig|libXft'; then
  echo "module_test: the program links window libraries" >&2
  exit 1
fi
check() {
  out=$("$work/SMOKE.EXE" 2>&1)
  case $out in
    *"display: yes"*) ;;
    *) echo "module_test: $1: $out" >&2; exit 1 ;;
  esac
}
check "module in the build"
cp "$(dirname "$smoke")/sirvela_fltk.so" "$work/"
check "module beside the program"
out=$(SIRVELA_HEADLESS=1 "$work/SMOKE.EXE" 2>&1)
[ "$out" = "display: no" ] || { echo "module_test: headless: $out" >&2; exit 1; }
