#!/bin/sh
# Runs a Windows test program under Wine in a throw-away prefix, inside a
# virtual X display. Usage: run_under_wine.sh program.exe
set -eu

for tool in wine wineboot wineserver xvfb-run xauth; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run_under_wine: $tool is missing; run scripts/setup" >&2; exit 1; }
done

exe=$(readlink -f "$1")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrik-wine.XXXXXX")
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Managed=N: without a window manager every window close would cost two seconds.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineboot -i >/dev/null 2>&1
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  status=0
  wine "$1" || status=$?
  wineserver -k >/dev/null 2>&1 || true
  exit $status
' sh "$exe"
