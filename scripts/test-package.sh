#!/usr/bin/env bash
# The package test. Builds the Debian package, installs it with apt-get as a shop's machine gets
# it, checks its desktop entry and that it carries no schema, runs the installed quillon-cli
# against a throwaway PostgreSQL server (the data files, then April of the sample shop with the
# sample schemas put into the user's data folder), and purges the package again: the machine's
# packages are left as they were. Runs as root (or with sudo for the package steps).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"

quillon_install_packages
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if dpkg-query -W -f='${Status}' quillon 2>/dev/null | grep -q 'install ok installed'; then
    echo "quillon is installed already; this test would remove it" >&2
    exit 1
fi

build=$root/build-package
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quillon_*.deb)
echo "Built $deb"

packages() { dpkg-query -W -f='${Package}\n' | sort; }
before=$(mktemp)
packages >"$before"
work=$(mktemp -d)
cleanup() {
    quillon_stop_server
    if dpkg-query -W -f='${Status}' quillon 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq quillon >/dev/null
    fi
    # Whatever the installation pulled in goes with it.
    local added
    added=$(packages | comm -13 "$before" -)
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq $added >/dev/null
    fi
    rm -rf "$work" "$before"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
[ -x /usr/bin/quillon ] && [ -x /usr/bin/quillon-cli ] || fail "the programs are not in /usr/bin"
desktop-file-validate /usr/share/applications/quillon.desktop || fail "the desktop entry"
[ -f /usr/share/icons/hicolor/scalable/apps/quillon.svg ] || fail "the icon"
[ -f /usr/share/doc/quillon/README.md ] || fail "the README"
if dpkg -L quillon | grep -q '\.xsd$'; then fail "the package carries a schema"; fi

quillon_start_server
quillon_make_data_file shop2014 "$root/scripts/sample_shop.sql"
quillon_write_password_setting
# The user's data folder, private to this test.
export XDG_DATA_HOME=$work/data
data=$XDG_DATA_HOME/Quillon/Quillon

quillon-cli --list >"$work/list" || fail "quillon-cli --list"
grep -qx shop2014 "$work/list" || fail "shop2014 is not listed"
[ -d "$data/XSD" ] || fail "the data folder was not made on first use"

status=0
quillon-cli shop2014 APR >"$work/unready" 2>&1 || status=$?
[ "$status" -eq 4 ] && grep -q "Load XSD failed" "$work/unready" ||
    fail "a run without schemas (status $status)"

cp "$root"/tests/fixtures/XSD/*.xsd "$data/XSD/"
status=0
quillon-cli --json shop2014 APR >"$work/april.json" || status=$?
# The sample shop fails its schemas on purpose: 1.
[ "$status" -eq 1 ] || fail "the run of April (status $status)"
for file in Refile_pur04.xml Refile_pur_rtn04.xml Refile_sal04.xml Refile_sal_returns04.xml; do
    [ -f "$data/04/$file" ] || fail "$file was not written into the data folder"
done
grep -q '"lbl_TaxAmt": "410.01"' "$work/april.json" || fail "the summary of April"

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq quillon >/dev/null
[ ! -e /usr/bin/quillon-cli ] || fail "the purge left quillon-cli"
packages | cmp -s "$before" - || fail "the packages differ from before"
echo "The package installs, runs and is purged again."
