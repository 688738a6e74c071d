#!/usr/bin/env bash
# Makes a self-signed certificate for the development host once, and has the system's browsers accept it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dir="$TESSARUNE_CERT_DIR"
if [ ! -f "$dir/cert.pem" ] || [ ! -f "$dir/key.pem" ]; then
  mkdir -p "$dir"; chmod 700 "$dir"
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=$TESSARUNE_DEV_HOST" \
    -addext "subjectAltName=DNS:$TESSARUNE_DEV_HOST,DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
  chmod 600 "$dir/key.pem"
fi

# The user's browsers (Chromium's NSS database and each Firefox profile's) trust the certificate as that one
# server's ("P": a trusted peer), never as an authority that could vouch for other sites. TESSARUNE_TRUST_DEVCERT=0
# leaves them alone.
[ "${TESSARUNE_TRUST_DEVCERT:-1}" = 0 ] && exit 0
command -v certutil >/dev/null || exit 0
name="Tessarune development ($TESSARUNE_DEV_HOST)"
trust() {  # trust NSS-DATABASE-FOLDER
  certutil -d "sql:$1" -D -n "$name" >/dev/null 2>&1 || true
  certutil -d "sql:$1" -A -t "P,," -n "$name" -i "$dir/cert.pem"
}
nssdb="$HOME/.pki/nssdb"
if [ ! -f "$nssdb/cert9.db" ]; then
  mkdir -p "$nssdb"; chmod 700 "$nssdb"
  certutil -d "sql:$nssdb" -N --empty-password
fi
trust "$nssdb"
for profile in "$HOME"/.mozilla/firefox/*/; do
  [ -f "$profile/cert9.db" ] && trust "${profile%/}"
done
exit 0
