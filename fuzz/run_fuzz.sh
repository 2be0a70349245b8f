#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default 30).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BRIXEL_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBRIXEL_FUZZ=ON -DBRIXEL_TESTS=OFF \
  -DBRIXEL_BENCH=OFF -DBRIXEL_DESKTOP=OFF -DBRIXEL_SANITIZE=OFF >/dev/null
cmake --build "$build" --target fuzz_qiv_config fuzz_qiv_transport
cmake --build "$build" -j4 --target fuzz_qiv_redeem_answer fuzz_qiv_time_answer fuzz_qiv_settle_answer fuzz_reward_server

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/transport"
cp "$root/fuzz/corpus/config/"* "$root/devserver/default_config.json" "$work/config/"
cp "$root/fuzz/corpus/transport/"* "$work/transport/"

for target in config transport; do
  echo "fuzzing $target for ${seconds}s"
  "$build/fuzz/fuzz_qiv_$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/crash-$target-" "$work/$target"
done

# Reward-server answers and the reference server's request handling, each with its own seed folder.
for target in qiv_redeem_answer qiv_time_answer qiv_settle_answer reward_server; do
  seeds="$work/${target#qiv_}"
  mkdir -p "$seeds"
  cp "$root/fuzz/corpus/${target#qiv_}/"* "$seeds/"
  echo "fuzzing $target for ${seconds}s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/crash-$target-" "$seeds"
done
