#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts a throwaway PostgreSQL server with a
# sample data file behind the ODBC data source edb, writes the password setting into a private
# configuration folder of the demo's own, and starts the window. Without a display the window runs
# under a virtual X server for a short while. The server stops when the program ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"

quillon_install_packages
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target quillon

trap quillon_stop_server EXIT
quillon_start_server
quillon_psql -d postgres -c 'CREATE DATABASE shop2014 OWNER "SYSTEM"'
quillon_psql -d shop2014 -f "$root/tests/fixtures/accounting_tables.sql"
quillon_psql -d shop2014 -f "$root/tests/fixtures/sample_shop.sql"

# The demo's own settings file, readable by its owner only.
export XDG_CONFIG_HOME=$QUILLON_RUN_DIR/config
mkdir -m 700 -p "$XDG_CONFIG_HOME/Quillon"
settings=$XDG_CONFIG_HOME/Quillon/Quillon.ini
(
    umask 077
    printf '[database]\npassword="%s"\n' "$(printf '%s' "$QUILLON_DB_PASSWORD" | sed 's/[\\"]/\\&/g')" \
        >"$settings"
)

if [ -n "${DISPLAY:-}" ]; then
    "$root/build/quillon"
else
    echo "No display: the window runs under a virtual X server for 10 seconds."
    status=0
    timeout 10 xvfb-run -a "$root/build/quillon" || status=$?
    [ "$status" -eq 124 ] || { echo "The program ended with status $status" >&2; exit "$status"; }
    echo "The window started against the sample data file shop2014 and was closed."
fi
