#!/usr/bin/env bash
# Instructions per idle frame on the real scenes, counted by callgrind inside benchsupport::measuredFrame only
# (under valgrind each frame benchmark runs exactly 600 frames).
#   bench/app/frame_instructions.sh BUILD_DIR [BENCHMARK ...]
set -euo pipefail
build=${1:?usage: bench/app/frame_instructions.sh BUILD_DIR [BENCHMARK ...]}
shift
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(IdleMainMenuFrame IdleLevelFrame IdleTutorialLevelFrame)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for name in "${names[@]}"; do
  valgrind --tool=callgrind --toggle-collect='benchsupport::measuredFrame*' --callgrind-out-file="$out/$name" \
    "$build/bench/app/brixel_bench_app" --benchmark_filter="^$name(/|\$)" >"$out/$name.log" 2>&1 ||
    { cat "$out/$name.log" >&2; exit 1; }
  total=$(callgrind_annotate "$out/$name" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  echo "$name: $((total / 600)) instructions a frame"
done
