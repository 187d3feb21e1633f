#!/usr/bin/env bash
# Runs a command against a throwaway PostgreSQL server behind the ODBC data source edb, as the tests
# have it, under Qt's offscreen platform, and stops the server when it ends: a few server-backed
# tests without the whole test command, e.g.
#   bash scripts/with-server.sh ctest --test-dir build -R 'SetupCheck' --output-on-failure
# It builds nothing (build first with cmake --build build).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/server.sh"
quillon_install_packages
trap quillon_stop_server EXIT
quillon_start_server
export QT_QPA_PLATFORM=offscreen
"$@"
