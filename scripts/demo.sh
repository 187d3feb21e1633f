#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts a throwaway PostgreSQL server with the
# sample pharmacy's data file shop2014 behind the ODBC data source edb, writes the password setting
# into a private configuration folder of the demo's own, puts the sample schemas into XSD beside
# the program, and starts the window. Without a display it runs quillon-cli for April and prints its
# report. The server stops when the window or the run ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"

quillon_install_packages
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(quillon_jobs)" --target quillon quillon-cli

trap quillon_stop_server EXIT
quillon_start_server
quillon_make_data_file shop2014 "$root/scripts/sample_shop.sql"
quillon_write_password_setting
mkdir -p "$root/build/XSD"
cp "$root"/tests/fixtures/XSD/*.xsd "$root/build/XSD/"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$root/build/quillon"
else
    echo "No display: the run of April for shop2014 by quillon-cli."
    echo
    status=0
    "$root/build/quillon-cli" shop2014 APR || status=$?
    # 1 only says that a file failed its schema, which the sample shop does on purpose.
    [ "$status" -le 1 ] || exit "$status"
fi
