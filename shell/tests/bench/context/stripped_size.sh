#!/bin/sh
# Usage: stripped_size.sh PROGRAM...
# For each program: its size once stripped, the size of the embedded web-client blob (the
# section ".tessarune.files"), and the stripped size without that blob.
set -eu
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
for prog in "$@"; do
  strip -o "$tmp" "$prog"
  total=$(stat -c %s "$tmp")
  table=$(size -A -d "$tmp" | awk '$1 == ".tessarune.files" { s += $2 } END { print s + 0 }')
  rest=$((total - table))
  printf '%s: stripped %d bytes, file table %d bytes, without the table %d bytes (%.2f MB)\n' \
    "$(basename "$prog")" "$total" "$table" "$rest" "$(echo "$rest" | awk '{ print $1 / 1000000 }')"
done
