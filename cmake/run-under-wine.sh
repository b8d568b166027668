#!/usr/bin/env bash
# Runs a command (the Windows test suite) in the given build folder with wine
# set up for unattended tests:
# - a wine prefix of its own inside the build folder, made on first use;
# - wine's crash debugger replaced by `false`, so a crashing program ends
#   with a failing exit code instead of waiting or answering 0;
# - one persistent wineserver for the whole run (without it every program
#   start waits for a new server), stopped at the end whatever happens;
# - a virtual X display (Xvfb) for the windows the tests open.
# Usage: cmake/run-under-wine.sh BUILD_FOLDER COMMAND [ARGUMENTS...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
if [ -z "${TOVAK_WINE_DISPLAY:-}" ]; then
  export TOVAK_WINE_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"
fi

export WINEPREFIX="$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export LANG=C.UTF-8
# No downloads of wine's .NET and HTML engines when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot --init >/dev/null 2>&1
fi
# Set on every run: the registry of a server stopped early may not have been
# written back.
aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
wine reg add "$aedebug" /v Debugger /t REG_SZ /d false /f >/dev/null
wine reg add "$aedebug" /v Auto /t REG_SZ /d 1 /f >/dev/null
# Wine draws the window frames itself: without a window manager on the
# display, a window it leaves to one makes every close wait about two seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null

cd "$build"
"$@"
