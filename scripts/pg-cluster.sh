#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests and benchmarks.
#   scripts/pg-cluster.sh start DIR   # initdb into DIR/data, listen only on the socket in DIR/socket
#   scripts/pg-cluster.sh stop DIR    # stop it and remove DIR
#   scripts/pg-cluster.sh url DIR     # the connection URI of its "postgres" database
# The server never runs as root (PostgreSQL refuses it): as root the cluster belongs to the
# system user quillon-pg, made when missing; otherwise to the calling user. Every local
# connection is trusted, as the socket's folder is the only way in, except the role quillon_pw,
# which must give its password (the tests of a wrong password make it).
set -euo pipefail

PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
PORT=5432
SUPERUSER=quillon

usage() {
  echo "usage: $0 start|stop|url DIR" >&2
  exit 2
}

[ $# -eq 2 ] || usage
ACTION=$1
DIR=$2

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u quillon-pg -- "$@"
  else
    "$@"
  fi
}

url() {
  echo "postgresql:///postgres?host=$DIR/socket&port=$PORT&user=$SUPERUSER"
}

start() {
  if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
    echo "PostgreSQL is not installed (no initdb under /usr/lib/postgresql)" >&2
    exit 1
  fi
  if [ "$(id -u)" -eq 0 ] && ! id quillon-pg >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin quillon-pg
  fi
  # A cluster left by a run that was killed is stopped and replaced.
  [ -d "$DIR" ] && stop
  mkdir -p "$DIR/socket"
  [ "$(id -u)" -eq 0 ] && chown -R quillon-pg "$DIR"
  chmod 755 "$DIR"
  as_owner "$PG_BIN/initdb" -D "$DIR/data" -U "$SUPERUSER" --auth=trust -E UTF8 \
    --locale=C.UTF-8 --no-sync >"$DIR/initdb.log" 2>&1 || {
    cat "$DIR/initdb.log" >&2
    exit 1
  }
  # One role signs in with a password, for the tests of a wrong one; every other local
  # connection stays trusted.
  sed -i '1i local all quillon_pw scram-sha-256' "$DIR/data/pg_hba.conf"
  # Throwaway data: no need to wait for the disk.
  as_owner "$PG_BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $DIR/socket -p $PORT -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || {
    cat "$DIR/server.log" >&2
    exit 1
  }
  url
}

stop() {
  if [ -f "$DIR/data/postmaster.pid" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$DIR"
}

case "$ACTION" in
start) start ;;
stop) stop ;;
url) url ;;
*) usage ;;
esac
