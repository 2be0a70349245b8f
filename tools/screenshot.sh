#!/bin/sh
# Saves a PNG of the desktop window playing a scene, under a virtual X server: tools/screenshot.sh [OUT.png] [SCENE] [FRAMES]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/screenshot.png"}
scene=${2:-demo}
frames=${3:-90}
brixel=${BRIXEL_BIN:-"$root/build/release/app/brixel"}
if [ ! -x "$brixel" ]; then
  echo "no brixel executable at $brixel (build it first, or set BRIXEL_BIN)" >&2
  exit 1
fi
case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac
mkdir -p "$(dirname "$out")"
# Throw-away config and save folders, so a screenshot never touches the user's own saves.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$brixel" --scene "$scene" --screenshot "$out" --frames "$frames"
echo "$out"
