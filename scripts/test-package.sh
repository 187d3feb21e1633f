#!/usr/bin/env bash
# The package test. Builds the Debian package, installs it with apt-get as a shop's machine gets
# it, checks its desktop entry and that it carries no schema, runs the installed quillon-cli
# against a throwaway PostgreSQL server (the data files, then April of the sample shop with the
# sample schemas in a folder for all users), and purges the package again with what its own
# installation pulled in, and nothing else. Runs as root (or with sudo for the package steps).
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
cmake --build "$build" -j "$(quillon_jobs)"
rm -f "$build"/quillon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quillon_*.deb)
echo "Built $deb"

packages() { dpkg-query -W -f='${Package}\n' | sort; }
work=$(mktemp -d)
# What the package's own installation pulled in, known right after it: packages that something
# else installs meanwhile are not this test's to remove.
pulled=$work/pulled
cleanup() {
    quillon_stop_server
    if dpkg-query -W -f='${Status}' quillon 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq quillon >/dev/null
    fi
    if [ -s "$pulled" ]; then
        # shellcheck disable=SC2046
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq $(cat "$pulled") >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Debian's own checks of the package, clean of errors and warnings.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
    { grep -v "root privileges" "$work/lintian"; fail "lintian finds errors or warnings"; }

packages >"$work/before"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
packages | comm -13 "$work/before" - | grep -vx quillon >"$pulled" || true
[ -x /usr/bin/quillon ] && [ -x /usr/bin/quillon-cli ] || fail "the programs are not in /usr/bin"
desktop-file-validate /usr/share/applications/quillon.desktop || fail "the desktop entry"
[ -f /usr/share/icons/hicolor/scalable/apps/quillon.svg ] || fail "the icon"
[ -f /usr/share/doc/quillon/README.md ] || fail "the README"
appstreamcli validate --no-net /usr/share/metainfo/org.quillon.Quillon.metainfo.xml >/dev/null ||
    fail "the AppStream metadata"
for page in quillon quillon-cli; do
    MANWIDTH=80 man -P cat "$page" 2>/dev/null | grep -q -- "--folder" || fail "the manual page $page"
done
if dpkg -L quillon | grep -q '\.xsd$'; then fail "the package carries a schema"; fi

quillon_start_server
quillon_make_data_file shop2014 "$root/scripts/sample_shop.sql"
quillon_write_password_setting
# The user's data and documents folders, and the folders for all users, private to this test
# (given to the program alone: apt's triggers read the same variables).
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$work/documents" >"$XDG_CONFIG_HOME/user-dirs.dirs"
data=$work/documents/Quillon
quillon-cli() { XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/shared command quillon-cli "$@"; }

quillon-cli --list >"$work/list" || fail "quillon-cli --list"
grep -qx shop2014 "$work/list" || fail "shop2014 is not listed"
[ -d "$data/XSD" ] || fail "the documents folder's Quillon was not made on first use"
[ ! -e "$work/data/Quillon" ] || fail "a folder was made in the data folder"

status=0
quillon-cli shop2014 APR >"$work/unready" 2>&1 || status=$?
[ "$status" -eq 3 ] && grep -q "so the files cannot be checked" "$work/unready" ||
    fail "a run without schemas was not refused (status $status)"
quillon-cli --check-setup >"$work/setup" && fail "the set-up check passed without schemas"
grep -q '^FAULT  Schema eval_pur.xsd: ' "$work/setup" || fail "the set-up check did not name the schema"
man -l /usr/share/man/man1/quillon-cli.1.gz 2>/dev/null | grep -q 'EXIT STATUS' ||
    fail "the installed manual page of quillon-cli has no EXIT STATUS"

# The schemas for all users, as an administrator puts them into /usr/local/share/quillon/XSD.
mkdir -p "$work/shared/quillon/XSD"
cp "$root"/tests/fixtures/XSD/*.xsd "$work/shared/quillon/XSD/"
status=0
quillon-cli --json shop2014 APR >"$work/april.json" || status=$?
# The sample shop fails its schemas on purpose: 1.
[ "$status" -eq 1 ] || fail "the run of April (status $status)"
for file in Refile_pur04.xml Refile_pur_rtn04.xml Refile_sal04.xml Refile_sal_returns04.xml; do
    [ -f "$data/04/$file" ] || fail "$file was not written into the data folder"
done
grep -q '"lbl_TaxAmt": "410.01"' "$work/april.json" || fail "the summary of April"
grep -q "\"schemas\": \"$work/shared/quillon/XSD\"" "$work/april.json" ||
    fail "the run did not read the schemas for all users"

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq quillon >/dev/null
[ ! -e /usr/bin/quillon-cli ] || fail "the purge left quillon-cli"
if [ -s "$pulled" ]; then
    # shellcheck disable=SC2046
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq $(cat "$pulled") >/dev/null
fi
: >"$pulled"
packages | cmp -s "$work/before" - || fail "the packages differ from before the installation"
echo "The package installs, runs and is purged again."
