#!/usr/bin/env bash
# The main job on the bundled example: the host stand-in loads the built
# library and shows what a host sees of it.
set -euo pipefail
build=${1:-build}
host="$build/tovakomf"
lib="$build/libTovakOMF.so"
export TOVAK_UI=noninteractive
echo "== identity and version"
"$host" --library "$lib" info
echo "== settings dialog (nobody to answer here: cancelled, the block is shown as it stands)"
"$host" --library "$lib" settings
echo "== option switches"
"$host" --library "$lib" switches "-EmbedAudio -AudioWAV -BitDepthTo24bit -Silent"
echo "== what the plug-in reads from the bundled session (examples/session.adl)"
"$host" inspect "$(dirname "$0")/session.adl"
