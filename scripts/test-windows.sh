#!/usr/bin/env bash
# The Windows build's tests, under wine against a throwaway server of their own: builds the Windows
# programs, their tests and the installer (scripts/build-windows.sh), runs every test through CTest
# under wine's 64-bit loader, writes the sample month's April with the Linux and the Windows
# quillon-cli and compares the four files byte for byte, then installs the installer silently and
# lists the data files with the installed program. The server and wine's folder go on every exit.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Wine's loader reserves the Windows address range as a process starts; with the kernel placing a
# process's pieces at random, a start can now and then find part of it taken and end at once,
# without a word under WINEDEBUG=-all. Every process of this run starts with the layout fixed.
if [ -z "${QUILLON_FIXED_LAYOUT:-}" ]; then
    export QUILLON_FIXED_LAYOUT=1
    exec setarch "$(uname -m)" --addr-no-randomize bash "${BASH_SOURCE[0]}" "$@"
fi
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/server.sh"

jobs=$(quillon_jobs)
bash "$root/scripts/build-windows.sh"
quillon_install_packages
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs" --target quillon-cli

work=$(mktemp -d)
cleanup() {
    quillon_stop_server
    WINEPREFIX=$work/wine /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
quillon_start_server

# A wine folder of this run's own; the programs find the Qt, libxml2 and MinGW DLLs on WINEPATH.
prefix=$(ls -d "${QUILLON_WINDOWS_DEPS:-$root/build-windows-deps}"/prefix-* | head -n 1)
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPREFIX=$work/wine WINEDEBUG=-all WINELOADER=/usr/lib/wine/wine64
export WINEPATH="Z:$prefix/bin;Z:$runtime;Z:$pthread" QT_PLUGIN_PATH="Z:$prefix/plugins"
wine=/usr/lib/wine/wine64
# Wine shows a file's Unix mode as its access list and keeps no list of its own, and its server
# makes the files: under a private umask from here on, the settings files that the tests write are
# the user's alone, as on Windows.
umask 077
fail() {
    echo "test-windows: $*" >&2
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# A home of the run's own: wine links the prefix's Documents and AppData to folders of the home it
# starts in, and the machine user's own (a Documents/Quillon of an earlier use) must not reach a
# test.
export HOME=$work/home
mkdir -p "$HOME"
# One wine server for the whole run, rather than one that ends whenever no test happens to run.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver64 -p
"$wine" wineboot -i >/dev/null 2>&1
# One program started alone first, so that no test is among the first starts in the new folder.
"$wine" "$root/build-windows/test_base.exe" --gtest_list_tests >/dev/null
ctest --test-dir "$root/build-windows" --output-on-failure -j "$jobs" \
    ${QUILLON_TEST_REPEAT:+--repeat "until-fail:$QUILLON_TEST_REPEAT"}
# The steps below wait for the server to end on its own.
/usr/lib/wine/wineserver64 -k


# The same month from both builds, byte for byte; the Windows program folder's name has
# Cyrillic, Devanagari and Kannada letters.
quillon_make_data_file quillon_windows "$root/tests/fixtures/month/april_2014.sql" >/dev/null
quillon_write_password_setting
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Quillon"
mkdir -p "$settings"
install -m 600 "$XDG_CONFIG_HOME/Quillon/Quillon.ini" "$settings/Quillon.ini"
windows="$work/windows-отчёт-रिपोर्ट-ವರದಿ"
for side in "$work/linux" "$windows"; do
    mkdir -p "$side/XSD"
    cp "$root"/tests/fixtures/XSD/*.xsd "$side/XSD/"
done
status=0
"$root/build/quillon-cli" --folder "$work/linux" quillon_windows APR >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "the Linux run of April exited $status, not 1"
status=0
"$wine" "$root/build-windows/dist/quillon-cli.exe" --folder "$(windows_path "$windows")" \
    quillon_windows APR >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "the Windows run of April exited $status, not 1"
[ "$(ls "$windows/04" | grep -c '\.xml$')" -eq 4 ] || fail "the Windows run did not write four files"
[ -s "$windows/04/quillon-run.jsonl" ] || fail "the Windows run kept no record of itself"
for file in "$work"/linux/04/*.xml; do
    cmp "$file" "$windows/04/$(basename "$file")" ||
        fail "$(basename "$file") differs between the Linux and the Windows run"
done
# The set-up check of the Windows program passes on this set-up: the data source's own settings
# live in the host's driver manager here, and the login stands for the server's step.
status=0
"$wine" "$root/build-windows/dist/quillon-cli.exe" --folder "$(windows_path "$windows")" \
    --check-setup >"$work/setup" || status=$?
[ "$status" -eq 0 ] || fail "the set-up check exited $status: $(tr -d '\r' <"$work/setup")"
grep '^OK     Login as SYSTEM: ' "$work/setup" >/dev/null || fail "the set-up check did not log in"
# Over TLS: a data source that asks for it and a database that the server takes over TLS alone.
# The lists keep to TLS through the Windows libpq (one without it would be refused there, and the
# report would say the lists went through ODBC); the files are the Linux run's, byte for byte.
quillon_make_data_file quillon_tls_1 "$root/tests/fixtures/month/april_2014.sql" >/dev/null
{ cat "$ODBCINI"; echo "SSLmode=require"; } >"$work/odbc-tls.ini"
tls=$work/windows-tls
mkdir -p "$tls/XSD"
cp "$root"/tests/fixtures/XSD/*.xsd "$tls/XSD/"
status=0
ODBCINI=$work/odbc-tls.ini "$wine" "$root/build-windows/dist/quillon-cli.exe" --json \
    --folder "$(windows_path "$tls")" quillon_tls_1 APR >"$work/tls.json" || status=$?
[ "$status" -eq 1 ] || fail "the Windows run of April over TLS exited $status, not 1"
grep '"connection": "libpq"' "$work/tls.json" >/dev/null ||
    fail "the lists over TLS did not go through libpq: $(grep -o '"odbcBecause": "[^"]*"' "$work/tls.json")"
for file in "$work"/linux/04/*.xml; do
    cmp "$file" "$tls/04/$(basename "$file")" ||
        fail "$(basename "$file") over TLS differs from the Linux run"
done
version=$(sed -n 's/^project(Quillon VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# The portable folder, unpacked anywhere: its programs run from it, and with the schemas in the XSD
# beside them it is their program folder.
mkdir -p "$work/unpacked"
unzip -q "$root/build-windows/quillon-$version-portable.zip" -d "$work/unpacked"
portable="$work/unpacked/Quillon-$version"
cp "$root"/tests/fixtures/XSD/*.xsd "$portable/XSD/"
status=0
WINEPATH= "$wine" "$portable/quillon-cli.exe" quillon_windows APR >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "the portable quillon-cli.exe's April exited $status, not 1"
for file in "$work"/linux/04/*.xml; do
    cmp "$file" "$portable/04/$(basename "$file")" ||
        fail "$(basename "$file") of the portable folder differs from the Linux run"
done
status=0
"$wine" "$root/build-windows/dist/quillon-cli.exe" --folder "$(windows_path "$windows")" --check \
    "$(windows_path "$windows/04/Refile_pur_rtn04.xml")" >/dev/null || status=$?
[ "$status" -eq 0 ] || fail "--check of a valid file written on Windows exited $status"

# The installer, silently, and the installed program.
# Each program, the installer and the uninstaller carry the project's version, its publisher and
# the icon; the programs their manifest (long paths, the monitor's scale).
publisher=$(sed -n 's/^set(QUILLON_PUBLISHER "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
pe_properties() { # file, its name in messages
    # (grep reads to the end: one that stops at the first match would end strings early, and
    # pipefail would take that for a failure)
    strings -el -n 3 "$1" | grep -x "$version" >/dev/null || fail "$2 carries no version information"
    strings -el -n 3 "$1" | grep -x "$publisher" >/dev/null || fail "$2 does not name its publisher"
    wrestool -l "$1" | grep 'type=group_icon' >/dev/null || fail "$2 carries no icon"
}
for pe in quillon.exe quillon-cli.exe; do
    pe_properties "$root/build-windows/dist/$pe" "$pe"
    strings "$root/build-windows/dist/$pe" | grep '<longPathAware[^>]*>true' >/dev/null ||
        fail "$pe carries no manifest of long paths"
    strings "$root/build-windows/dist/$pe" | grep 'PerMonitorV2' >/dev/null ||
        fail "$pe carries no manifest of the monitor's scale"
    # without a certificate the build is unsigned
    ! osslsigncode verify -in "$root/build-windows/dist/$pe" >/dev/null 2>&1 ||
        fail "$pe is signed though no certificate was given"
done
pe_properties "$root/build-windows/quillon-$version-setup.exe" "the installer"
"$wine" "$root/build-windows/quillon-$version-setup.exe" /S
installed="$WINEPREFIX/drive_c/Program Files/Quillon"
[ -f "$installed/quillon.exe" ] && [ -f "$installed/uninstall.exe" ] ||
    fail "the installer did not install the programs"
pe_properties "$installed/uninstall.exe" "the uninstaller"
# Apps & Features: the publisher, and the size of what was installed (the registry is on disk once
# the wine server has ended).
/usr/lib/wine/wineserver64 -w
entry=$(sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Quillon\]/,/^$/p' \
    "$WINEPREFIX/system.reg")
grep -x "\"Publisher\"=\"$publisher\"" <<<"$entry" >/dev/null || fail "Apps & Features shows no publisher"
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
installed_kib=$(find "$installed" -type f ! -name uninstall.exe ! -name Quillon.files -printf '%s\n' |
    awk '{ sum += $1 } END { print int(sum / 1024) }')
[ -n "$size" ] && [ "$((16#$size))" -eq "$installed_kib" ] ||
    fail "Apps & Features shows the size ${size:+$((16#$size))} KiB, not the $installed_kib KiB installed"
[ -d "$WINEPREFIX/drive_c/ProgramData/Quillon/XSD" ] ||
    fail "the installer made no schema folder for all users"
[ ! -e "$settings/Quillon" ] || fail "the installer made a program folder in the installing user's profile"
WINEPATH= "$wine" "$installed/quillon-cli.exe" --list | tr -d '\r' | grep -qx quillon_windows ||
    fail "the installed quillon-cli.exe does not list the data file"
# The uninstaller runs from a copy of itself in the temporary folder: wait for wine to end it.
"$wine" "$installed/uninstall.exe" /S
/usr/lib/wine/wineserver64 -w
[ ! -f "$installed/quillon.exe" ] || fail "the uninstaller left the programs"

# Into a folder that another program's files share: the installation and its removal touch
# Quillon's files alone.
setup="$root/build-windows/quillon-$version-setup.exe"
shared="$WINEPREFIX/drive_c/Shared"
mkdir -p "$shared/platforms"
for other in other.exe other.dll platforms/other.dll; do echo other >"$shared/$other"; done
"$wine" "$setup" /S /D=C:\\Shared
[ -f "$shared/quillon.exe" ] && [ -f "$shared/Quillon.files" ] ||
    fail "the installer did not install into the shared folder"
# An upgrade over an older installation: a file that only the older version carried goes (the
# older list names it, before its folders).
echo stale >"$shared/platforms/qstale.dll"
sed -i '1i platforms\\qstale.dll' "$shared/Quillon.files"
"$wine" "$setup" /S /D=C:\\Shared
[ ! -e "$shared/platforms/qstale.dll" ] || fail "an upgrade left a file of the older version"
[ -f "$shared/quillon.exe" ] && [ -f "$shared/platforms/qwindows.dll" ] ||
    fail "an upgrade did not install the programs"
# While Quillon runs, neither the installer nor the uninstaller replaces its files.
quillon_psql -d quillon_windows -c 'SET ROLE "SYSTEM"' -c "alter table daybok rename to daybok_lines" \
    -c "create view daybok as select * from daybok_lines where (select pg_catalog.pg_sleep(3)) is not null" >/dev/null
WINEPATH= "$wine" "$shared/quillon-cli.exe" --folder "$(windows_path "$windows")" quillon_windows APR \
    >/dev/null 2>&1 &
running=$!
sleep 3
status=0
"$wine" "$setup" /S /D=C:\\Shared || status=$?
[ "$status" -eq 3 ] || fail "the installer went on while Quillon ran (it exited $status)"
"$wine" "$shared/uninstall.exe" /S || true
/usr/lib/wine/wineserver64 -w
[ -f "$shared/quillon.exe" ] || fail "the uninstaller removed Quillon while it ran"
wait "$running" || true
"$wine" "$shared/uninstall.exe" /S
/usr/lib/wine/wineserver64 -w
for other in other.exe other.dll platforms/other.dll; do
    [ -f "$shared/$other" ] || fail "the uninstaller removed another program's $other"
done
left=$(cd "$shared" && find . -type f ! -name 'other.*' | sort | tr '\n' ' ')
[ -z "$left" ] || fail "the uninstaller left Quillon's files: $left"

# Signed with a certificate of the run's own (its password in a file): the programs, the installer
# and the uninstaller it writes verify against it; a wrong password fails the build.
signing=$work/signing
mkdir -p "$signing"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$signing/key.pem" -out "$signing/cert.pem" \
    -days 2 -subj "/CN=Quillon test signing" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
printf 'pass word; "1"' >"$signing/password"
openssl pkcs12 -export -inkey "$signing/key.pem" -in "$signing/cert.pem" -out "$signing/sign.p12" \
    -passout "file:$signing/password"
QUILLON_WINDOWS_OUT=$signing/out QUILLON_SIGN_PKCS12=$signing/sign.p12 \
    QUILLON_SIGN_PASSWORD_FILE=$signing/password bash "$root/scripts/build-windows.sh" >/dev/null
signed_setup=$signing/out/quillon-$version-setup.exe
for pe in "$signing/out/dist/quillon.exe" "$signing/out/dist/quillon-cli.exe" "$signed_setup"; do
    osslsigncode verify -CAfile "$signing/cert.pem" -in "$pe" >/dev/null || fail "$pe is not signed"
done
"$wine" "$signed_setup" /S /D=C:\\Signed
osslsigncode verify -CAfile "$signing/cert.pem" -in "$WINEPREFIX/drive_c/Signed/uninstall.exe" >/dev/null ||
    fail "the signed installer's uninstaller is not signed"
"$wine" "$WINEPREFIX/drive_c/Signed/uninstall.exe" /S
/usr/lib/wine/wineserver64 -w
echo wrong >"$signing/wrong"
! QUILLON_WINDOWS_OUT=$signing/wrong-out QUILLON_SIGN_PKCS12=$signing/sign.p12 \
    QUILLON_SIGN_PASSWORD_FILE=$signing/wrong bash "$root/scripts/build-windows.sh" >/dev/null 2>&1 ||
    fail "a build with a wrong signing password did not fail"
[ ! -e "$signing/wrong-out/quillon-$version-setup.exe" ] || fail "a build that could not sign made an installer"
echo "test-windows: every test passed under wine; April is byte for byte the Linux one; the installer installs, upgrades and removes its own files alone; signing signs all three"
