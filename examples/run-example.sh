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
