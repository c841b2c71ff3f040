#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server for the server tests and prints the line that exports its URL:
#   eval "$(scripts/start-test-postgres.sh)"     # sets UMB_TEST_POSTGRES
#   scripts/start-test-postgres.sh stop
# Needs the Debian package `postgresql`. As root the server runs as the `postgres` user; data lives under /tmp.
set -euo pipefail
dir=${UMB_PG_DIR:-/tmp/umb-test-postgres}
port=${UMB_PG_PORT:-54329}
db=umb_test
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "PostgreSQL server binaries not found: install the package postgresql" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

if [ "${1:-}" = stop ]; then
  [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast stop >&2 || true
  exit 0
fi

if ! as_owner "$bindir/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  # Trust on loopback only: a local, disposable server for tests.
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >&2 ||
    { cat "$dir/server.log" >&2; exit 1; }
fi
if ! "$bindir/psql" -h 127.0.0.1 -p "$port" -U postgres -tAc "SELECT 1 FROM pg_database WHERE datname='$db'" postgres | grep -q 1; then
  "$bindir/createdb" -h 127.0.0.1 -p "$port" -U postgres "$db"
fi
echo "export UMB_TEST_POSTGRES=postgresql://postgres@127.0.0.1:$port/$db"
