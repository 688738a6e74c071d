#!/usr/bin/env bash
# Makes a self-signed certificate for the development host once, and has the system's browsers accept it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dir="$TESSARUNE_CERT_DIR"
# The subject names the checkout: browsers' NSS databases group certificates by subject, so checkouts must not
# share one. A certificate made before that is made anew.
checkout="$(printf '%s' "$ROOT" | sha256sum | cut -c1-16)"
fingerprint() { openssl x509 -noout -fingerprint -sha256 2>/dev/null; }
replaced=""
if [ -f "$dir/cert.pem" ] && ! openssl x509 -noout -subject -in "$dir/cert.pem" | grep -q "OU = $checkout"; then
  replaced="$(fingerprint <"$dir/cert.pem")"
  rm -f "$dir/cert.pem"
fi
if [ ! -f "$dir/cert.pem" ] || [ ! -f "$dir/key.pem" ]; then
  mkdir -p "$dir"; chmod 700 "$dir"
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=$TESSARUNE_DEV_HOST/O=Tessarune development/OU=$checkout" \
    -addext "subjectAltName=DNS:$TESSARUNE_DEV_HOST,DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
  chmod 600 "$dir/key.pem"
fi

# The user's browsers (Chromium's NSS database and each Firefox profile's) trust the certificate as that one
# server's ("P": a trusted peer), never as an authority that could vouch for other sites. TESSARUNE_TRUST_DEVCERT=0
# leaves them alone.
[ "${TESSARUNE_TRUST_DEVCERT:-1}" = 0 ] && exit 0
command -v certutil >/dev/null || exit 0
# Each checkout has an entry of its own, named after its folder, so the stand-ins of all checkouts stay trusted;
# set-up replaces only this checkout's entry, and the one entry all checkouts once shared only when it holds the
# certificate this checkout just replaced.
name="Tessarune development ($TESSARUNE_DEV_HOST, $ROOT)"
shared="Tessarune development ($TESSARUNE_DEV_HOST)"
trust() {  # trust NSS-DATABASE-FOLDER
  local db="sql:$1"
  certutil -d "$db" -D -n "$name" >/dev/null 2>&1 || true
  if [ -n "$replaced" ] && [ "$(certutil -d "$db" -L -n "$shared" -a 2>/dev/null | fingerprint)" = "$replaced" ]; then
    certutil -d "$db" -D -n "$shared" >/dev/null 2>&1 || true
  fi
  certutil -d "$db" -A -t "P,," -n "$name" -i "$dir/cert.pem"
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
