#!/usr/bin/env bash
# The main job on the bundled example: the host stand-in loads the built
# library and shows what the host would see.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
host="$build/tovakomf"
lib="$build/libTovakOMF.so"
"$host" --library "$lib" info
"$host" --library "$lib" switches "-EmbedAudio -AudioWAV -BitDepthTo24bit -Silent"
