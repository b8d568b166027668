#!/usr/bin/env bash
# The main job on the bundled example: the host stand-in loads the built
# library (found beside it) and shows what a host sees of it.
set -euo pipefail
build=${1:-build}
host="$build/tovakomf"
export TOVAK_UI=noninteractive
echo "== identity and version"
"$host" info
echo "== settings dialog (nobody to answer here: it is cancelled, which tovakomf reports as a failure)"
"$host" settings || echo "(exit status $?)"
echo "== option switches and the export settings they give"
"$host" switches "-EmbedAudio -AudioWAV -BitDepthTo24bit -Silent"
echo "== what the plug-in reads from the bundled session (examples/session.adl)"
"$host" inspect "$(dirname "$0")/session.adl"

# The whole road of an export. The session's two media files are made here
# (a few seconds of noise, so no recorded audio is part of the repository),
# the ADL is pointed at them, and the plug-in writes it as OMF twice: once
# referring to the files, once with their audio embedded, which the host
# stand-in serves through its four audio callbacks.
out="$build/example-output"
rm -rf "$out" && mkdir -p "$out"
out=$(cd "$out" && pwd)
le() {  # a little-endian number of $2 bytes
  local v=$1 i
  for ((i = 0; i < $2; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done
}
make_wav() {  # path channels bits seconds, at 48 kHz
  local bytes=$((48000 * $2 * $3 / 8 * $4))
  {
    printf 'RIFF'; le $((36 + bytes)) 4; printf 'WAVEfmt '; le 16 4; le 1 2; le "$2" 2; le 48000 4
    le $((48000 * $2 * $3 / 8)) 4; le $(($2 * $3 / 8)) 2; le "$3" 2; printf 'data'; le "$bytes" 4
    head -c "$bytes" /dev/urandom
  } > "$1"
}
make_wav "$out/dialogue.wav" 1 16 6
make_wav "$out/music.wav" 2 24 10
sed -e "s|/media/scene/dialogue.wav|$out/dialogue.wav|" -e "s|/media/scene/music.wav|$out/music.wav|" \
  "$(dirname "$0")/session.adl" > "$out/session.adl"

echo "== export with external media: $out/external.omf"
"$host" export "$out/session.adl" "$out/external.omf" --external --omf2
echo "== export with the audio embedded (WAVE, 24-bit): $out/embedded.omf"
"$host" export "$out/session.adl" "$out/embedded.omf" --embed --wav --24bit
for omf in external embedded; do
  echo "== what the plug-in reads back from $omf.omf"
  "$host" inspect "$out/$omf.omf"
  echo "== $omf.omf imported back to ADL: $out/$omf-imported.adl"
  "$host" import "$out/$omf.omf" "$out/$omf-imported.adl"
  echo "== what the plug-in reads from $omf-imported.adl"
  "$host" inspect "$out/$omf-imported.adl"
done
