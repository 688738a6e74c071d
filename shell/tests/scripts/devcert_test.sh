#!/usr/bin/env bash
# The development certificate's browser trust: each checkout keeps an entry of its own in the user's NSS
# database, and set-up in one checkout replaces only that checkout's entry.
#   devcert_test.sh <path of scripts/lib>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
LIB="$1"
export HOME="$tmp/home"
unset ROOT TESSARUNE_TRUST_DEVCERT
export TESSARUNE_DEV_HOST=localhost
db="sql:$HOME/.pki/nssdb"

for c in a b; do
  mkdir -p "$tmp/$c/scripts/lib"
  cp "$LIB/devcert.sh" "$LIB/env.sh" "$tmp/$c/scripts/lib/"
done
setup() { bash "$tmp/$1/scripts/lib/devcert.sh" >/dev/null || fail "devcert.sh in checkout $1 failed"; }
print() { openssl x509 -noout -fingerprint -sha256 2>/dev/null; }
cert_of() { print <"$tmp/$1/.tools/devcert/cert.pem"; }
entry_of() { certutil -d "$db" -L -n "Tessarune development (localhost, $tmp/$1)" -a 2>/dev/null | print; }
trust_of() { certutil -d "$db" -L | grep -F "Tessarune development (localhost, $tmp/$1) " | awk '{print $NF}'; }
entries() { certutil -d "$db" -L | grep -c "^Tessarune development"; }

# Two checkouts set up before, each with a certificate of the same subject, and the one entry they shared, which
# last held checkout b's certificate.
shared="Tessarune development (localhost)"
for c in a b; do
  mkdir -p "$tmp/$c/.tools/devcert"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" -keyout "$tmp/$c/.tools/devcert/key.pem" \
    -out "$tmp/$c/.tools/devcert/cert.pem" 2>/dev/null
done
mkdir -p "$HOME/.pki/nssdb" && certutil -d "$db" -N --empty-password
certutil -d "$db" -A -t "P,," -n "$shared" -i "$tmp/b/.tools/devcert/cert.pem"
old_a="$(cert_of a)"

# Set up one after the other: both stay trusted, each with a new certificate of its own; the shared entry goes
# with the certificate it held, not before.
setup a
[ "$(cert_of a)" != "$old_a" ] || fail "checkout a kept its certificate of the shared subject"
certutil -d "$db" -L -n "$shared" >/dev/null 2>&1 || fail "checkout a removed the shared entry of checkout b's certificate"
setup b
certutil -d "$db" -L -n "$shared" >/dev/null 2>&1 && fail "checkout b left the shared entry of its replaced certificate"
for c in a b; do
  [ -n "$(cert_of $c)" ] && [ "$(entry_of $c)" = "$(cert_of $c)" ] || fail "checkout $c: entry $(entry_of $c), certificate $(cert_of $c)"
  [ "$(trust_of $c)" = "P,," ] || fail "checkout $c is trusted as '$(trust_of $c)', not as one server's (P,,)"
done
[ "$(entries)" = 2 ] || fail "entries after two checkouts: $(certutil -d "$db" -L)"

# A new certificate in one checkout replaces that checkout's entry only; running set-up again changes nothing.
before_b="$(entry_of b)"
rm -rf "$tmp/a/.tools/devcert"
setup a
kept_a="$(cert_of a)"
setup a
[ "$(cert_of a)" = "$kept_a" ] || fail "set-up made checkout a's certificate anew without cause"
[ "$(entry_of a)" = "$(cert_of a)" ] || fail "checkout a's entry does not hold its new certificate"
[ "$(entry_of b)" = "$before_b" ] || fail "checkout b's entry changed when checkout a set up"
[ "$(entries)" = 2 ] || fail "entries after setting up again: $(certutil -d "$db" -L)"

finish
