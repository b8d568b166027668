#!/bin/sh
# Takes screenshots of the user interface's windows on the X display the
# Windows tests run on: round 1 the export settings dialog and a busy progress
# window, round 2 the locate dialog and the progress window. Writes
# screen-1.png, screen-2.png and one picture per window (settings.png,
# locate.png, progress.png) to the output folder, and fails when a picture is
# blank. Exit 77 (skipped) without an X display or the capture tools.
# Usage: capture.sh <output folder> <command that runs win32_show_windows...>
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
rm -f "$out"/ready-* "$out"/done-* "$out"/*.png
"$@" "$out" &
program=$!
status=0

# A picture is not blank when it holds more than a few colours: frame, face,
# text, buttons and the bar's blocks.
check() {
  count=$(convert "$1" -format %k info:)
  echo "$1: $count colours"
  if [ "$count" -lt "$2" ]; then
    echo "$1 looks blank (fewer than $2 colours)."
    status=1
  fi
}

for round in 1 2; do
  waited=0
  while [ ! -f "$out/ready-$round" ]; do
    if ! kill -0 "$program" 2>/dev/null; then
      echo "The program ended before the windows of round $round were ready."
      wait "$program"
      exit 1
    fi
    if [ "$waited" -ge 600 ]; then
      echo "The windows of round $round were not ready after 60 s."
      touch "$out/done-1" "$out/done-2"
      wait "$program"
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  if ! xwd -root -silent -display "$DISPLAY" | convert xwd:- "$out/screen-$round.png"; then
    echo "The screen could not be captured."
    status=1
  fi
  touch "$out/done-$round"
  [ -f "$out/screen-$round.png" ] || continue
  check "$out/screen-$round.png" 8
  while read -r name width height left top; do
    convert "$out/screen-$round.png" -crop "${width}x${height}+${left}+${top}" +repage "$out/$name.png" || status=1
    check "$out/$name.png" 5
  done <"$out/ready-$round"
done
wait "$program" || { echo "The program failed after the capture."; status=1; }
exit "$status"
