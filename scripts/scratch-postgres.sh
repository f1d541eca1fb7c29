# A PostgreSQL 15 server of its own in a scratch folder, for the score service's tests: started
# as an unprivileged user (initdb and postgres refuse root), listening on 127.0.0.1 only, with
# trust authentication. Sourced, not run; the caller stops it on exit, failures included:
#   trap stop_scratch_postgres EXIT
#   start_scratch_postgres      sets POSTGRES_URL
#   pause_scratch_postgres      stops the server, keeping its data (an outage) ...
#   resume_scratch_postgres     ... and starts it again on the same port
PG_BIN=/usr/lib/postgresql/15/bin

# Runs a command as the scratch server's owner.
as_postgres_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

stop_scratch_postgres() {
    if [ -n "${PG_DIR:-}" ] && [ -d "$PG_DIR" ]; then
        as_postgres_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast stop >/dev/null 2>&1 || true
        rm -rf "$PG_DIR"
    fi
}

start_scratch_postgres() {
    PG_DIR=$(mktemp -d /tmp/zandrel-postgres-XXXXXX)
    [ "$(id -u)" -eq 0 ] && chown nobody "$PG_DIR"
    as_postgres_owner "$PG_BIN/initdb" -D "$PG_DIR/data" -A trust -U zandrel >"$PG_DIR/initdb.log" 2>&1 ||
        { cat "$PG_DIR/initdb.log"; return 1; }
    # A port of this run's own: away from a system server on 5432, and below the ports the
    # system hands out to outgoing connections (32768 and up), which another program's
    # connections may hold; another one when it is taken all the same.
    for attempt in 1 2 3 4 5; do
        PG_PORT=$((20000 + ($$ + attempt * 977) % 12000))
        resume_scratch_postgres 2>/dev/null && break
        grep -q "Address already in use" "$PG_DIR/server.log" && [ $attempt -lt 5 ] ||
            { cat "$PG_DIR/server.log"; return 1; }
    done
    POSTGRES_URL="postgresql://zandrel@127.0.0.1:$PG_PORT/postgres"
}

pause_scratch_postgres() {
    as_postgres_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast stop >/dev/null
}

resume_scratch_postgres() {
    as_postgres_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" \
        -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=on" start -w >/dev/null ||
        { cat "$PG_DIR/server.log" >&2; return 1; }
}
