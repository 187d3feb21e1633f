#!/usr/bin/env bash
# The test command. Installs what is missing, checks the house style (.clang-format), builds, starts
# a throwaway PostgreSQL server behind the ODBC data source edb, runs every test through CTest under
# Qt's offscreen platform, then builds and runs them once more with AddressSanitizer and
# UndefinedBehaviorSanitizer. The server is stopped on every exit.
# `--repeat N` runs every test of the first pass up to N times, stopping a test at its first
# failure: a way to find a test that fails at random (CI never retries one).
set -euo pipefail
repeat=()
if [ "${1:-}" = "--repeat" ]; then
    [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--repeat N]" >&2; exit 2; }
    repeat=(--repeat "until-fail:$2")
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"
source "$root/scripts/lib/skipped.sh"

jobs=$(quillon_jobs)
quillon_install_packages

# The house style first: a file that differs from .clang-format fails the tests.
find "$root"/{app,base,bench,cli,db,month,returns,run,tests,validation} \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

build() { # folder, extra cmake options
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

build "$root/build"

trap quillon_stop_server EXIT
quillon_start_server

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" "${repeat[@]}"
quillon_skipped_summary "$root/build"

build "$root/build-sanitize" -DQUILLON_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/lsan-suppressions.txt":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
quillon_skipped_summary "$root/build-sanitize"
