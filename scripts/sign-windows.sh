#!/usr/bin/env bash
# Signs Windows programs in place with osslsigncode (Authenticode, SHA-256), with the certificate
# and key of the PKCS#12 file QUILLON_SIGN_PKCS12; its password is read from the file
# QUILLON_SIGN_PASSWORD_FILE (never from the command line, where other users could read it), and
# QUILLON_SIGN_TIMESTAMP_URL, where set, names an RFC 3161 time-stamping server, so that the
# signature stays valid after the certificate expires. build-windows.sh calls it for the programs
# and the installer, and makensis for the uninstaller it writes into the installer.
set -euo pipefail
[ -n "${QUILLON_SIGN_PKCS12:-}" ] || { echo "sign-windows: QUILLON_SIGN_PKCS12 is not set" >&2; exit 2; }
[ -r "$QUILLON_SIGN_PKCS12" ] ||
    { echo "sign-windows: cannot read the certificate $QUILLON_SIGN_PKCS12" >&2; exit 2; }
options=(-pkcs12 "$QUILLON_SIGN_PKCS12" -h sha256 -n Quillon)
if [ -n "${QUILLON_SIGN_PASSWORD_FILE:-}" ]; then
    [ -r "$QUILLON_SIGN_PASSWORD_FILE" ] ||
        { echo "sign-windows: cannot read the password file $QUILLON_SIGN_PASSWORD_FILE" >&2; exit 2; }
    options+=(-readpass "$QUILLON_SIGN_PASSWORD_FILE")
fi
[ -z "${QUILLON_SIGN_TIMESTAMP_URL:-}" ] || options+=(-ts "$QUILLON_SIGN_TIMESTAMP_URL")
for file in "$@"; do
    # osslsigncode writes a new file (never over one): signed beside the file, then put in its place
    folder=$(mktemp -d "$file.signing.XXXXXX")
    if ! osslsigncode sign "${options[@]}" -in "$file" -out "$folder/signed" >/dev/null; then
        rm -rf "$folder"
        echo "sign-windows: could not sign $file" >&2
        exit 1
    fi
    chmod --reference="$file" "$folder/signed"
    mv -f "$folder/signed" "$file"
    rmdir "$folder"
done
