#!/bin/sh
# Takes a screenshot of the export settings dialog and a busy progress window
# on the X display the Windows tests run on, writes screen.png, settings.png
# and progress.png to the output folder, and fails when a picture is blank.
# Usage: capture.sh <output folder> <command that runs win32_show_windows...>
# Exit 77 (skipped) when there is no X display or no capture tools.
set -u
out=$1
shift
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set): the windows cannot be shown, so nothing is captured."
  exit 77
fi
for tool in xwd convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (packages x11-apps and imagemagick): nothing is captured."
    exit 77
  fi
done

mkdir -p "$out" || exit 1
out=$(cd "$out" && pwd)
rm -f "$out/ready" "$out/done" "$out"/*.png
"$@" "$out/ready" "$out/done" &
program=$!

waited=0
while [ ! -f "$out/ready" ]; do
  if ! kill -0 "$program" 2>/dev/null; then
    echo "The program ended before its windows were ready."
    wait "$program"
    exit 1
  fi
  if [ "$waited" -ge 600 ]; then
    echo "The windows were not ready after 60 s."
    touch "$out/done"
    wait "$program"
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done

status=0
if ! xwd -root -silent -display "$DISPLAY" | convert xwd:- "$out/screen.png"; then
  echo "The screen could not be captured."
  status=1
fi
touch "$out/done"
wait "$program" || { echo "The program failed after the capture."; status=1; }
[ "$status" = 0 ] || exit "$status"

# A window is not blank when its picture holds more than a few colours:
# frame, face, text, radio buttons and the bar's blocks.
colours() { convert "$1" -format %k info:; }
check() {
  count=$(colours "$1")
  echo "$1: $count colours"
  if [ "$count" -lt "$2" ]; then
    echo "$1 looks blank (fewer than $2 colours)."
    status=1
  fi
}
while read -r name size left top; do
  convert "$out/screen.png" -crop "${size}+${left}+${top}" +repage "$out/$name.png" || status=1
done <<EOF2
$(awk '{ print $1, $2 "x" $3, $4, $5 }' "$out/ready")
EOF2
check "$out/screen.png" 8
check "$out/settings.png" 6
check "$out/progress.png" 5
exit "$status"
