# Installs the Debian packages that the build, the tests and the demo need and that are missing.
# PostgreSQL 15 comes preinstalled on these machines; installing it by name would upgrade it, so it
# is only installed where its initdb is missing.

QUILLON_PACKAGES=(
    cmake g++ make pkg-config libpq-dev
    qt6-base-dev libqt6sql6-odbc
    unixodbc unixodbc-dev odbc-postgresql
    libxml2-dev libxml2-utils
    libgtest-dev
    xvfb xauth poppler-utils fonts-dejavu-core fonts-liberation2 time bc clang-format
    dpkg-dev desktop-file-utils lintian appstream man-db openssl
)

# How many jobs the builds and test runs use: QUILLON_JOBS, else every core.
quillon_jobs() {
    local jobs=${QUILLON_JOBS:-$(nproc)}
    [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "QUILLON_JOBS must be a whole number above 0, not '$jobs'" >&2; return 1; }
    printf '%s\n' "$jobs"
}

quillon_pg_bindir() {
    local dir
    for dir in "$(pg_config --bindir 2>/dev/null)" /usr/lib/postgresql/15/bin; do
        if [ -n "$dir" ] && [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
            printf '%s\n' "$dir"
            return 0
        fi
    done
    return 1
}

# The Windows build's tools: the MinGW-w64 cross compiler, wine to run and test what it builds,
# NSIS for the installer, zip for the portable folder, Ninja, dpkg-source to unpack the sources
# it builds, rsvg-convert and icoutils to draw the icon (and read it back), osslsigncode to sign.
QUILLON_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis ninja-build dpkg-dev
    qt6-base-dev qt6-base-dev-tools cmake xz-utils libpq5 bzip2 zip unzip
    librsvg2-bin icoutils osslsigncode
)

# Installs what is missing of the given packages (by default QUILLON_PACKAGES).
quillon_install_packages() {
    local missing=() pkg wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${QUILLON_PACKAGES[@]}")
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ $# -gt 0 ] || quillon_pg_bindir >/dev/null || missing+=(postgresql-15)
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
