# A throwaway PostgreSQL 15 server on 127.0.0.1 at a free port, with the role "SYSTEM" and the
# database edb, and a project-local ODBC configuration whose data source edb points at it. The
# server takes TLS too, with a certificate of its own for 127.0.0.1 and localhost
# (QUILLON_PG_ROOTCERT), and takes connections to the databases quillon_tls_1 to quillon_tls_3 over
# TLS alone.
# quillon_start_server exports QUILLON_DB_PASSWORD, QUILLON_DB_PORT, QUILLON_PG_SOCKET,
# QUILLON_PG_ROOTCERT, ODBCSYSINI and ODBCINI; quillon_stop_server stops the server and removes
# everything it made. Sourced on its own, it brings the package steps it needs.
[ "$(type -t quillon_pg_bindir)" = function ] || source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

quillon_as_pg() {
    if [ "$(id -u)" -eq 0 ]; then
        # From a folder the postgres user may enter: the clone may be private.
        (cd / && runuser -u postgres -- "$@")
    else
        "$@"
    fi
}

quillon_port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

quillon_start_server() {
    local bindir driver try port
    bindir=$(quillon_pg_bindir) || { echo "PostgreSQL 15 is not installed" >&2; return 1; }
    driver=$(dpkg -L odbc-postgresql | grep '/psqlodbcw\.so$' | head -n 1)
    [ -n "$driver" ] || { echo "The PostgreSQL ODBC driver is not installed" >&2; return 1; }

    QUILLON_DB_PORT=
    QUILLON_RUN_DIR=$(mktemp -d /tmp/quillon-server.XXXXXX)
    chmod 755 "$QUILLON_RUN_DIR"
    mkdir -m 700 "$QUILLON_RUN_DIR/data"
    mkdir -m 755 "$QUILLON_RUN_DIR/socket"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$QUILLON_RUN_DIR/data" "$QUILLON_RUN_DIR/socket"

    # Local superuser by socket without a password (set-up only); every TCP login needs one.
    quillon_as_pg "$bindir/initdb" -D "$QUILLON_RUN_DIR/data" -U postgres -E UTF8 --locale=C \
        --auth-local=trust --auth-host=scram-sha-256 >"$QUILLON_RUN_DIR/initdb.log" 2>&1 ||
        { cat "$QUILLON_RUN_DIR/initdb.log" >&2; return 1; }

    # A self-signed certificate that is its own root: verify-full checks it against 127.0.0.1.
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
        -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
        -keyout "$QUILLON_RUN_DIR/data/server.key" -out "$QUILLON_RUN_DIR/data/server.crt" \
        >"$QUILLON_RUN_DIR/openssl.log" 2>&1 || { cat "$QUILLON_RUN_DIR/openssl.log" >&2; return 1; }
    chmod 600 "$QUILLON_RUN_DIR/data/server.key"
    cp "$QUILLON_RUN_DIR/data/server.crt" "$QUILLON_RUN_DIR/root.crt"
    chmod 644 "$QUILLON_RUN_DIR/root.crt"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$QUILLON_RUN_DIR/data/server.key" "$QUILLON_RUN_DIR/data/server.crt"
    cat >>"$QUILLON_RUN_DIR/data/postgresql.conf" <<CONF
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
CONF
    { printf 'hostnossl quillon_tls_1,quillon_tls_2,quillon_tls_3 all 0.0.0.0/0 reject\n'; cat "$QUILLON_RUN_DIR/data/pg_hba.conf"; } \
        >"$QUILLON_RUN_DIR/pg_hba.conf"
    cat "$QUILLON_RUN_DIR/pg_hba.conf" >"$QUILLON_RUN_DIR/data/pg_hba.conf"

    for try in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % 40000))
        quillon_port_free "$port" || continue
        if quillon_as_pg "$bindir/pg_ctl" -D "$QUILLON_RUN_DIR/data" -w -t 60 \
            -l "$QUILLON_RUN_DIR/socket/server.log" \
            -o "-p $port -k $QUILLON_RUN_DIR/socket -c listen_addresses=127.0.0.1 -c max_connections=200 -c fsync=off" \
            start >/dev/null; then
            QUILLON_DB_PORT=$port
            break
        fi
    done
    [ -n "${QUILLON_DB_PORT:-}" ] || { cat "$QUILLON_RUN_DIR/socket/server.log" >&2; return 1; }
    QUILLON_PG_BINDIR=$bindir
    QUILLON_PG_SOCKET=$QUILLON_RUN_DIR/socket
    QUILLON_PG_ROOTCERT=$QUILLON_RUN_DIR/root.crt

    # A fresh password each time, with the characters that connection strings must quote.
    QUILLON_DB_PASSWORD="Qu;ll}on+$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
    # The password goes in as a psql variable, which needs no quoting. SYSTEM owns postgres too, so
    # that tests can give that first-listed database a company record.
    quillon_as_pg "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -v pw="$QUILLON_DB_PASSWORD" \
        -h "$QUILLON_PG_SOCKET" -p "$port" -U postgres -d postgres <<'SQL'
CREATE ROLE "SYSTEM" LOGIN CREATEDB PASSWORD :'pw';
CREATE DATABASE edb OWNER "SYSTEM";
ALTER DATABASE postgres OWNER TO "SYSTEM";
SQL

    cat >"$QUILLON_RUN_DIR/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$driver
INI
    cat >"$QUILLON_RUN_DIR/odbc.ini" <<INI
[edb]
Description=Quillon's accounting server
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$port
Database=edb
INI
    export QUILLON_DB_PASSWORD QUILLON_DB_PORT QUILLON_PG_SOCKET QUILLON_PG_BINDIR QUILLON_RUN_DIR
    export QUILLON_PG_ROOTCERT
    export ODBCSYSINI=$QUILLON_RUN_DIR ODBCINI=$QUILLON_RUN_DIR/odbc.ini
}

quillon_stop_server() {
    [ -n "${QUILLON_RUN_DIR:-}" ] && [ -d "$QUILLON_RUN_DIR" ] || return 0
    if [ -n "${QUILLON_PG_BINDIR:-}" ] && [ -f "$QUILLON_RUN_DIR/data/postmaster.pid" ]; then
        quillon_as_pg "$QUILLON_PG_BINDIR/pg_ctl" -D "$QUILLON_RUN_DIR/data" -m fast -w stop \
            >/dev/null 2>&1 || true
    fi
    rm -rf "$QUILLON_RUN_DIR"
    QUILLON_RUN_DIR=
}

# psql as the local superuser, for scripts that load data.
quillon_psql() {
    PGOPTIONS=--client-min-messages=warning quillon_as_pg "$QUILLON_PG_BINDIR/psql" -X -q -v ON_ERROR_STOP=1 -h "$QUILLON_PG_SOCKET" \
        -p "$QUILLON_DB_PORT" -U postgres "$@"
}

# A data file NAME made afresh with the accounting tables, owned by SYSTEM, which then loads the
# given SQL files; further arguments before them (-v name=value) go to psql. The SQL goes to psql on
# standard input: psql runs as the postgres user, who may not be able to open files in the clone.
quillon_make_data_file() {
    local name=$1 root
    shift
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    quillon_psql -d postgres -v name="$name" <<'SQL'
DROP DATABASE IF EXISTS :"name";
CREATE DATABASE :"name" OWNER "SYSTEM";
SQL
    local variables=() files=("$root/tests/fixtures/accounting_tables.sql") arg
    for arg in "$@"; do
        case "$arg" in
        -v) ;;
        *=*) variables+=(-v "$arg") ;;
        *) files+=("$arg") ;;
        esac
    done
    { printf 'SET ROLE "SYSTEM";\n'; cat "${files[@]}"; } | quillon_psql -d "$name" "${variables[@]}"
}

# Writes the password setting into a private configuration folder of its own and exports
# XDG_CONFIG_HOME so that the programs read it.
quillon_write_password_setting() {
    export XDG_CONFIG_HOME=$QUILLON_RUN_DIR/config
    mkdir -m 700 -p "$XDG_CONFIG_HOME/Quillon"
    (
        umask 077
        printf '[database]\npassword="%s"\n' \
            "$(printf '%s' "$QUILLON_DB_PASSWORD" | sed 's/[\\"]/\\&/g')" >"$XDG_CONFIG_HOME/Quillon/Quillon.ini"
    )
}
