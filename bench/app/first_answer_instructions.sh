#!/usr/bin/env bash
# Instructions the real `brixel --headless` runs from exec to its first answer ("scene") and its exit, counted by
# callgrind, with the dynamic loader's share (relocating the program and its libraries before main).
#   bench/app/first_answer_instructions.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/app/first_answer_instructions.sh BUILD_DIR}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf 'scene\n' | valgrind --tool=callgrind --callgrind-out-file="$out/run" "$build/app/brixel" --headless --seed 7 \
  >"$out/answers" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
[[ -s $out/answers ]] || { echo "no answer" >&2; exit 1; }
callgrind_annotate --inclusive=yes "$out/run" | awk '
  /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
  /rtld.c:_dl_start / { gsub(",", "", $1); loader = $1 }
  END { printf "first answer and exit: %d instructions, %d of them in the dynamic loader\n", total, loader }'
echo "libraries loaded: $(ldd "$build/app/brixel" | grep -c '=>')"
