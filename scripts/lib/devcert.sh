#!/usr/bin/env bash
# Makes a self-signed certificate for the development host once.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dir="$TESSARUNE_CERT_DIR"
[ -f "$dir/cert.pem" ] && [ -f "$dir/key.pem" ] && exit 0
mkdir -p "$dir"; chmod 700 "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=$TESSARUNE_DEV_HOST" \
  -addext "subjectAltName=DNS:$TESSARUNE_DEV_HOST,DNS:localhost,IP:127.0.0.1" \
  -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
chmod 600 "$dir/key.pem"
