#!/usr/bin/env bash
# The stand-in helpers of scripts/run: a port already held is refused with a clear message, and the
# stand-in's whole process group (not only its first process) ends with the script.
#   standin_test.sh <path of scripts/lib/standin.sh>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
LIB="$1"

# --- a held port ---
coproc HOLD { exec python3 -c 'import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); sys.stdin.read()'; }
read -r port <&"${HOLD[0]}"
out="$(. "$LIB"; standin_ports_free "$port" 2>&1)" && fail "a held port $port was taken for free"
case "$out" in
  *"port $port on 127.0.0.1 is already in use"*"earlier stand-in"*) ;;
  *) fail "the message for a held port: $out" ;;
esac
kill "$HOLD_PID"; wait "$HOLD_PID" 2>/dev/null
out="$(. "$LIB"; standin_ports_free "$port" 2>&1)" || fail "a free port $port was refused: $out"

# --- the group ends with the script ---
# The stand-in's stand-in: a leader with two children that would outlive it, as npx's node does.
cat >"$tmp/standin" <<'SH'
sleep 300 &
sleep 300 &
echo "$$" >"$1.tmp" && mv "$1.tmp" "$1"
wait
SH
group_gone() { ! pgrep -g "$1" >/dev/null; }
for ending in exit TERM; do
  rm -f "$tmp/pgid"
  # The script scripts/run would be: start the stand-in, then end (the program quit) or be told to end.
  bash -c '. "$1"; start_standin bash "$2/standin" "$2/pgid"; until [ -s "$2/pgid" ]; do sleep 0.05; done
           [ "$3" = exit ] && exit 0; echo ready >"$2/ready"; wait' _ "$LIB" "$tmp" "$ending" &
  script=$!
  if [ "$ending" = TERM ]; then
    until_true test -s "$tmp/ready" || fail "$ending: the script did not start the stand-in"
    kill -TERM "$script"
  fi
  wait "$script"
  pgid="$(cat "$tmp/pgid" 2>/dev/null)"
  if [ -z "$pgid" ]; then fail "$ending: the stand-in did not start"; continue; fi
  until_true group_gone "$pgid" || { fail "$ending: left running: $(pgrep -a -g "$pgid" | tr '\n' ';')"; kill -- "-$pgid"; }
  rm -f "$tmp/ready"
done

finish
