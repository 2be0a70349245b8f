#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default 10),
# FUZZ_JOBS of them at once (default 4). A crash, a failed check or a hang fails the run and keeps the input.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BRIXEL_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-10}"
jobs="${FUZZ_JOBS:-4}"

# One line per target: NAME (the executable fuzz_NAME), then its seed files and folders, relative to the root.
targets='
qiv_config fuzz/corpus/config rewardserver/default_config.json
qiv_transport fuzz/corpus/transport
headless_line fuzz/corpus/headless_line
settings fuzz/corpus/settings
level_file resources/BrixelJson/puzzle.json
translation_table resources/DataAssets/LanguageConfig.json resources/DataAssets/LanguageTable.bytes
saved_board fuzz/corpus/saved_board
pref_pages fuzz/corpus/pref_pages
btc_price fuzz/corpus/btc_price
http_answer fuzz/corpus/http_answer
qiv_redeem_answer fuzz/corpus/redeem_answer
qiv_time_answer fuzz/corpus/time_answer
qiv_settle_answer fuzz/corpus/settle_answer
reward_server fuzz/corpus/reward_server
'
names=$(printf '%s\n' "$targets" | awk 'NF { print $1 }')

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBRIXEL_FUZZ=ON -DBRIXEL_TESTS=OFF \
  -DBRIXEL_BENCH=OFF -DBRIXEL_DESKTOP=OFF -DBRIXEL_SANITIZE=OFF >/dev/null
# shellcheck disable=SC2086 # one target name per word
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' $names)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "$targets" | while read -r name seeds; do
  [ -n "$name" ] || continue
  mkdir -p "$work/$name"
  for seed in $seeds; do
    if [ -d "$root/$seed" ]; then cp "$root/$seed"/* "$work/$name/"; else cp "$root/$seed" "$work/$name/"; fi
  done
done

echo "fuzzing $(echo $names | wc -w) targets for ${seconds}s each, $jobs at a time"
export FUZZ_BUILD="$build" FUZZ_WORK="$work" FUZZ_SECONDS="$seconds"
# shellcheck disable=SC2016 # expanded by the inner shell
printf '%s\n' $names | xargs -P "$jobs" -n 1 sh -c '
  name=$1
  log="$FUZZ_WORK/$name.log"
  if "$FUZZ_BUILD/fuzz/fuzz_$name" -max_total_time="$FUZZ_SECONDS" -max_len=65536 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/fuzz/crash-$name-" "$FUZZ_WORK/$name" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -o "number_of_executed_units: [0-9]*" "$log" | cut -d" " -f2) runs, no failure"
  else
    cat "$log"
    echo "fuzz_$name FAILED (input kept under $FUZZ_BUILD/fuzz/crash-$name-*)"
    exit 1
  fi
' sh
