#!/usr/bin/env bash
# Cross-builds Quillon for 64-bit Windows from Debian's own packages and sources: installs the
# MinGW-w64 tools, fetches the Debian sources of Qt, libxml2, GoogleTest, OpenSSL and PostgreSQL
# (for libpq, with OpenSSL's TLS), builds them for Windows into a prefix that is reused while the
# source versions stay the same,
# then builds Quillon with packaging/windows/mingw-w64-x86_64.cmake, with its tests; gathers the
# programs with the DLLs and Qt plugins they load into build-windows/dist and makes the NSIS
# installer from them. Runs as root or as a user with sudo for the package steps.
#
# Signing: with QUILLON_SIGN_PKCS12 set (and QUILLON_SIGN_PASSWORD_FILE, QUILLON_SIGN_TIMESTAMP_URL
# as scripts/sign-windows.sh says), the programs, the installer and its uninstaller are signed;
# without it they are built unsigned. QUILLON_WINDOWS_OUT puts what is shipped (dist, the
# installer, the portable folder) into another folder than the build's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"

jobs=$(quillon_jobs)
deps=${QUILLON_WINDOWS_DEPS:-$root/build-windows-deps}
winbuild=$root/build-windows
out=${QUILLON_WINDOWS_OUT:-$winbuild}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

quillon_install_packages "${QUILLON_WINDOWS_PACKAGES[@]}"
mkdir -p "$deps/src"

# The sources, from the same archive as the machine's packages: a deb-src line of the build's own,
# removed again whatever happens. PostgreSQL's (for libpq) is the version of the machine's own
# libpq, since the archive keeps the sources of the versions it serves.
sources_file=/etc/apt/sources.list.d/quillon-build-src.sources
postgresql=postgresql-15=$(dpkg-query -W -f='${source:Version}' libpq5)
fetch_sources() {
    ls "$deps"/src/qt6-base_*.dsc "$deps"/src/libxml2_*.dsc "$deps"/src/googletest_*.dsc \
        "$deps"/src/postgresql-15_*.dsc "$deps"/src/openssl_*.dsc >/dev/null 2>&1 && return 0
    trap '"${sudo[@]}" rm -f "$sources_file"' EXIT
    sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types: deb$/Types: deb-src/' | "${sudo[@]}" tee "$sources_file" >/dev/null
    "${sudo[@]}" apt-get update -qq
    (cd "$deps/src" &&
        apt-get source -qq --download-only qt6-base libxml2 googletest "$postgresql" openssl)
    "${sudo[@]}" rm -f "$sources_file"
    "${sudo[@]}" apt-get update -qq
    trap - EXIT
}
fetch_sources

version_of() { # the Debian version of a source package fetched
    basename "$(ls "$deps"/src/"$1"_*.dsc | head -n 1)" .dsc | sed "s/^$1_//"
}
key="qt$(version_of qt6-base)-xml$(version_of libxml2)-gtest$(version_of googletest)"
prefix=$deps/prefix-$key
export QUILLON_WINDOWS_PREFIX=$prefix
toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake

unpack() { # source package, folder
    [ -d "$deps/$2" ] || (cd "$deps" && dpkg-source -x src/"$1"_*.dsc "$2" >/dev/null)
}

# Configures, builds and installs one of the sources into the prefix: folder, build folder, options.
cross_build() {
    local source=$1 build=$2
    shift 2
    cmake -G Ninja -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$build" -j "$jobs"
    cmake --install "$build" >/dev/null
}

if [ ! -f "$prefix/.complete" ]; then
    echo "Building Qt, libxml2 and GoogleTest for Windows into $prefix"
    rm -rf "$prefix" "$deps"/build-*
    unpack qt6-base qtbase
    unpack libxml2 libxml2
    unpack googletest googletest
    # Only what Quillon needs of Qt; the host's Qt tools (moc, rcc, uic) serve the cross build.
    cross_build "$deps/qtbase" "$deps/build-qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DFEATURE_sql_odbc=ON -DFEATURE_sql_sqlite=OFF \
        -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF \
        -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_vulkan=OFF
    cross_build "$deps/libxml2" "$deps/build-xml2" -DBUILD_SHARED_LIBS=ON \
        -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF \
        -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
        -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
    cross_build "$deps/googletest" "$deps/build-gtest"
    touch "$prefix/.complete"
fi

# OpenSSL, for libpq's TLS: the list connections use TLS exactly as the data source asks. Into the
# same prefix, with a mark of its own so that another OpenSSL version does not rebuild Qt.
openssl_mark="$prefix/.openssl-$(version_of openssl)"
if [ ! -f "$openssl_mark" ]; then
    echo "Building OpenSSL for Windows into $prefix"
    rm -rf "$deps/openssl" "$prefix"/.openssl-*
    unpack openssl openssl
    (cd "$deps/openssl" &&
        ./Configure mingw64 --cross-compile-prefix=x86_64-w64-mingw32- --prefix="$prefix" \
            --libdir=lib shared no-tests >/dev/null &&
        make -j "$jobs" >/dev/null &&
        make install_sw >/dev/null)
    touch "$openssl_mark"
fi

# libpq alone of PostgreSQL, into the same prefix, with a mark of its own so that another
# PostgreSQL version does not rebuild Qt; built again with another OpenSSL. Windows' own DLLs and
# OpenSSL's are needed beside it.
libpq_mark="$prefix/.libpq-$(version_of postgresql-15)-openssl-$(version_of openssl)"
if [ ! -f "$libpq_mark" ]; then
    echo "Building libpq for Windows into $prefix"
    rm -rf "$deps/postgresql" "$prefix"/.libpq-*
    unpack postgresql-15 postgresql
    (cd "$deps/postgresql" &&
        ./configure --host=x86_64-w64-mingw32 --prefix="$prefix" --without-readline \
            --without-zlib --without-icu --with-ssl=openssl --without-llvm \
            CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" >/dev/null &&
        make -C src/interfaces/libpq -j "$jobs" >/dev/null &&
        make -C src/interfaces/libpq install >/dev/null &&
        make -C src/include install >/dev/null)
    touch "$libpq_mark"
fi

# The programs and their tests, which scripts/test-windows.sh runs under wine.
cmake -G Ninja -S "$root" -B "$winbuild" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=ON >/dev/null
cmake --build "$winbuild" -j "$jobs"
sign=()
[ -z "${QUILLON_SIGN_PKCS12:-}" ] || sign=(bash "$root/scripts/sign-windows.sh")

# The programs with what they load: the Qt and libxml2 DLLs, the MinGW runtime, the Qt plugins.
dist=$out/dist
version=$(sed -n 's/^project(Quillon VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# Nothing of an earlier build stays to be taken for this one's, should a step below fail.
rm -rf "$dist" "$out/quillon-$version-setup.exe" "$out/quillon-$version-portable.zip"
mkdir -p "$dist/platforms" "$dist/sqldrivers" "$dist/styles"
cp "$winbuild"/quillon.exe "$winbuild"/quillon-cli.exe "$dist/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport Qt6Sql; do
    cp "$prefix/bin/$dll.dll" "$dist/"
done
cp "$prefix"/bin/libxml2*.dll "$prefix/bin/libpq.dll" "$prefix"/bin/libssl-*.dll \
    "$prefix"/bin/libcrypto-*.dll "$dist/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$dist/"
done
cp "$prefix/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$prefix/plugins/sqldrivers/qsqlodbc.dll" "$dist/sqldrivers/"
cp "$prefix"/plugins/styles/*.dll "$dist/styles/" 2>/dev/null || true
# Shipped without their symbols (the build folder keeps the programs whole for debugging).
find "$dist" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
[ ${#sign[@]} -eq 0 ] || "${sign[@]}" "$dist/quillon.exe" "$dist/quillon-cli.exe"

# The licences of what the installer carries, from the sources it was built from.
licences=$out/licences
rm -rf "$licences"
mkdir -p "$licences"
cp "$deps"/qtbase/LICENSES/LGPL-3.0-only.txt "$deps"/qtbase/LICENSES/GPL-3.0-only.txt "$licences/"
cp "$deps/qtbase/debian/copyright" "$licences/Qt-copyright.txt"
cp "$deps/libxml2/Copyright" "$licences/libxml2-copyright.txt"
cp "$deps/postgresql/COPYRIGHT" "$licences/PostgreSQL-libpq-copyright.txt"
cp "$deps/openssl/LICENSE.txt" "$licences/OpenSSL-LICENSE.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/MinGW-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licences/MinGW-w64-copyright.txt"
cp "$root/LICENSE" "$licences/Quillon-LICENSE.txt"

# What the installer carries, as it lies below the installation folder. It installs exactly these
# files and removes exactly these (on an upgrade, the older version's, as its list names them),
# never by a wildcard: the folder may hold another program's files.
package=$out/package
rm -rf "$package"
mkdir -p "$package/licences" "$package/docs"
cp -r "$dist"/. "$package/"
cp "$licences"/* "$package/licences/"
cp "$root"/docs/*.md "$package/docs/"
files=$out/Quillon.files
{
    (cd "$package" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    # the folders after what they hold, the deepest first, each ended by a backslash
    (cd "$package" && find . -mindepth 1 -type d | sed 's|^\./||; s|$|/|' | LC_ALL=C sort -r)
} | sed 's|/|\\|g' >"$files"
nsh=$out/install-files.nsh
: >"$nsh"
while IFS= read -r folder; do
    below=${folder#.}
    below=${below#/}
    printf 'SetOutPath "$INSTDIR%s"\n' "${below:+\\${below//\//\\}}" >>"$nsh"
    find "$package/$below" -maxdepth 1 -type f | LC_ALL=C sort | while IFS= read -r file; do
        printf 'File "%s"\n' "$file" >>"$nsh"
    done
done < <(cd "$package" && find . -type d | LC_ALL=C sort)
# Apps & Features' size: what the installation holds of its own, whatever else shares its folder.
size=$(find "$package" -type f -printf '%s\n' | awk '{ sum += $1 } END { print int(sum / 1024) }')
makensis -V2 -DPROJECT="$winbuild/installer.nsh" -DINSTALL_FILES="$nsh" -DFILE_LIST="$files" \
    -DSIZE_KIB="$size" -DOUTFILE="$out/quillon-$version-setup.exe" \
    ${sign:+-DSIGN="bash \"$root/scripts/sign-windows.sh\""} "$root/packaging/windows/quillon.nsi"
# The portable folder, for a PC where nothing may be installed: the programs with what they load, a
# writable XSD beside them (which makes their folder the program folder), the licences and the
# README.
portable=$out/portable/Quillon-$version
rm -rf "$out/portable" "$out/quillon-$version-portable.zip"
mkdir -p "$portable/XSD"
cp -r "$package"/. "$portable/"
cp "$root/README.md" "$portable/README.md"
(cd "$out/portable" && zip -qr "$out/quillon-$version-portable.zip" "Quillon-$version")
echo "Windows programs in $dist, the installer $out/quillon-$version-setup.exe, the portable" \
    "folder $out/quillon-$version-portable.zip"
