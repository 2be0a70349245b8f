#!/usr/bin/env bash
# Starts and stops a throwaway PostgreSQL cluster for the reward server's tests: a temporary folder, no TCP port,
# a Unix socket in that folder only (reachable by its owner and root). The server keeps none of our output
# streams open, so a caller reading them sees them close.
#   throwaway_postgres.sh start [durable]   prints the folder, whose socket serves user "brixel", on success;
#                                           "durable" keeps fsync on (for load figures), else it is off for speed
#   throwaway_postgres.sh stop DIR
set -euo pipefail

# Descriptors a caller leaked to us would stay open in the long-lived server and keep its pipes from closing.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  if [[ $fd -gt 2 && $fd != 255 ]]; then eval "exec $fd>&-" 2>/dev/null || true; fi
done

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
  [[ -x $candidate/initdb ]] && bindir=$candidate
done
if [[ -z $bindir ]] && command -v initdb >/dev/null; then bindir=$(dirname "$(command -v initdb)"); fi
if [[ -z $bindir ]]; then
  echo "PostgreSQL is not installed (Debian package postgresql): initdb and pg_ctl are missing" >&2
  exit 1
fi

# PostgreSQL refuses to run as root; the cluster then belongs to "nobody".
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "${1:-}" in
  start)
    speed="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [[ ${2:-} == durable ]] && speed=""
    dir=$(mktemp -d /tmp/brixel-pg.XXXXXX)
    [[ $(id -u) -eq 0 ]] && chown nobody: "$dir"
    cd "$dir"
    if ! as_owner "$bindir/initdb" -D "$dir/data" -U brixel --auth=trust -E UTF8 --no-sync </dev/null >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    if ! as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses='' -k $dir $speed -c max_connections=300" \
        start </dev/null >/dev/null 2>&1; then
      cat "$dir/server.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    echo "$dir"
    ;;
  stop)
    dir=${2:?usage: throwaway_postgres.sh stop DIR}
    cd /
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *)
    sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
