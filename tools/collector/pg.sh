#!/usr/bin/env bash
# A PostgreSQL cluster of our own in a folder, on a loopback port, for ./dev collector, the collector's
# tests and its load test. No system service: initdb and pg_ctl run as an unprivileged user (PostgreSQL
# refuses root), "tessera-pg" when we are root, else ourselves.
#   pg.sh start DIR [PORT]   make the cluster if missing, start it; prints its postgresql:// URL
#   pg.sh stop DIR           stop it (fast shutdown), if running
#   pg.sh url DIR            print the URL of a started cluster
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "pg.sh: PostgreSQL's server is not installed: run ./dev setup" >&2; exit 1; }
user=tessera-pg

as_pg() {
  # From /: the caller's folder (a clone under /root, say) may be closed to that user, and PostgreSQL's
  # tools then complain about it on their output.
  if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u "$user" -- "$@"); else "$@"; fi
}

ensure_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: pg.sh start|stop|url DIR [PORT]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
data="$dir/data"

case "$cmd" in
  start)
    ensure_user
    if [ "$(id -u)" -eq 0 ]; then
      chown "$user" "$dir"
      as_pg test -w "$dir" || {
        echo "pg.sh: user $user cannot reach $dir: every folder above it needs o+x" >&2; exit 1; }
    fi
    if [ ! -f "$data/PG_VERSION" ]; then
      # Password authentication even on loopback: other users of the machine cannot walk in.
      head -c 18 /dev/urandom | base64 | tr '+/' '-_' > "$dir/password"
      chmod 600 "$dir/password"
      [ "$(id -u)" -eq 0 ] && chown "$user" "$dir/password"
      as_pg "$bin/initdb" -D "$data" -U tessera --pwfile="$dir/password" --auth=scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    port="${3:-}"
    [ -n "$port" ] || port=$(cat "$dir/port" 2>/dev/null || free_port)
    echo "$port" > "$dir/port"
    if ! as_pg "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      # Only TCP on loopback: no socket file in a system folder.
      as_pg "$bin/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c max_connections=200 -c fsync=on" \
        start >/dev/null || { tail -20 "$data/server.log" >&2; exit 1; }
    fi
    pw=$(cat "$dir/password")
    url="postgresql://tessera:$pw@127.0.0.1:$port/postgres"
    echo "$url" > "$dir/url"
    echo "$url"
    ;;
  stop)
    [ -f "$data/PG_VERSION" ] || exit 0
    as_pg "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1 || exit 0
    as_pg "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null
    ;;
  url) cat "$dir/url" ;;
  *) echo "pg.sh: unknown command $cmd" >&2; exit 2 ;;
esac
