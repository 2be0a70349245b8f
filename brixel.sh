#!/usr/bin/env bash
# Sets up a Debian 12 machine for Brixel, builds it, and plays it or runs the whole test suite.
#   ./brixel.sh play [game options]   build a release and start the game (with a local reward server)
#   ./brixel.sh test                  build with AddressSanitizer + UBSan (GCC and clang), fuzz, run every test
#   ./brixel.sh screens               build a release and remake docs/screens under a virtual X server
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev libasound2-dev libx11-dev
  libsqlite3-dev libpq-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind python3 python3-openpyxl fonts-dejavu-core fonts-noto-cjk
  fonts-thai-tlwg ca-certificates)
# The screenshot scripts (tools/screenshot.sh, tools/screens.sh) need a virtual X server.
screenshot_packages=(xvfb xauth)
# The reward server's PostgreSQL tests run a throwaway cluster; its console is tested in a headless browser.
test_packages=(clang libclang-rt-14-dev postgresql chromium)

missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$pkg"
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Brixel needs these Debian packages; install them and run again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)
# ccache hits across checkouts in other folders (CI clones afresh) when paths are taken relative to here.
export CCACHE_BASEDIR="$PWD"

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  play)
    shift
    install_packages "${build_packages[@]}"
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXEL_TESTS=OFF -DBRIXEL_BENCH=OFF
    exec tools/play.sh build/release "$@"
    ;;
  test)
    install_packages "${build_packages[@]}" "${test_packages[@]}"
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DBRIXEL_SANITIZE=ON -DBRIXEL_BENCH=ON
    # The same configuration under clang, whose warnings and sanitizer checks differ from GCC's.
    CC=clang CXX=clang++ configure_and_build build/test-clang -DCMAKE_BUILD_TYPE=Debug -DBRIXEL_SANITIZE=ON \
      -DBRIXEL_BENCH=ON
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Bounded fuzzing of what the game reads from outside (clang's libFuzzer), before the unit tests.
    FUZZ_SECONDS=${FUZZ_SECONDS:-10} BRIXEL_FUZZ_BUILD=build/fuzz fuzz/run_fuzz.sh
    # One throwaway PostgreSQL cluster for the reward server's tests, stopped however the tests end. When it
    # cannot start, those tests try once more themselves and fail with the reason.
    if BRIXEL_TEST_POSTGRES_DIR=$(tests/rewardserver/throwaway_postgres.sh start); then
      export BRIXEL_TEST_POSTGRES_DIR
      trap 'tests/rewardserver/throwaway_postgres.sh stop "$BRIXEL_TEST_POSTGRES_DIR"' EXIT
    else
      echo "PostgreSQL did not start; the reward server's PostgreSQL tests will fail" >&2
      unset BRIXEL_TEST_POSTGRES_DIR
    fi
    for dir in build/test build/test-clang; do
      echo "tests of $dir"
      ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
    done
    ;;
  screens)
    install_packages "${build_packages[@]}" "${screenshot_packages[@]}"
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXEL_TESTS=OFF -DBRIXEL_BENCH=OFF
    BRIXEL_BIN=build/release/app/brixel exec tools/screens.sh
    ;;
  *)
    sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
