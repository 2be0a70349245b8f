#!/usr/bin/env bash
# Plays the desktop game against a local reward server on a free loopback port with a fresh random key.
#   tools/play.sh BUILD_DIR [game options]
set -euo pipefail
build=${1:?usage: tools/play.sh BUILD_DIR [game options]}
shift
game="$build/app/brixel"
server="$build/rewardserver/brixel-reward-server"
data=${XDG_DATA_HOME:-$HOME/.local/share}/brixel
mkdir -p "$data"

# The key reaches both programs through the environment, never the command line (other users can read argv).
BRIXEL_REWARD_KEY=$(head -c 8 /dev/urandom | od -An -tx1 | tr -d ' \n')
export BRIXEL_REWARD_KEY

fifo=$(mktemp -u)
mkfifo "$fifo"
"$server" --port 0 --db "$data/reward-server.db" >"$fifo" 2>>"$data/reward-server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -f "$fifo"' EXIT

exec 3<"$fifo"
host=""
while IFS= read -r -t 10 line <&3; do
  case "$line" in
    "listening on "*) host=${line#listening on }; break ;;
  esac
done
if [[ -z $host ]]; then
  echo "the reward server did not start; see $data/reward-server.log" >&2
  exit 1
fi
cat <&3 >/dev/null &
echo "reward server at $host"
# The reference server also answers the bitcoin price path.
BRIXEL_REWARD_HOST=$host BRIXEL_PRICE_HOST=${BRIXEL_PRICE_HOST:-$host} "$game" "$@"
