# Shared by the script checks: a scratch folder, failures counted and reported, and waiting for a condition.
set -uo pipefail
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Waits up to 20 s for a condition (a command) to hold.
until_true() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

finish() {
  [ "$failures" = 0 ] && echo "ok"
  exit $((failures > 0))
}
