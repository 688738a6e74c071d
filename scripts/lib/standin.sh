# The local stand-in for scripts/run: refuses ports already held, and runs the stand-in in a process
# group of its own (npx starts node, which starts more), which ends as a whole with the calling script.

# standin_ports_free PORT...: fails with a clear message when one of the ports is held on loopback.
standin_ports_free() {
  local port holder
  for port in "$@"; do
    if ! node -e 'require("net").createServer().once("error", () => process.exit(1)).listen(+process.argv[1], "127.0.0.1", () => process.exit(0))' "$port"; then
      echo "scripts/run: port $port on 127.0.0.1 is already in use, so the stand-in cannot start." >&2
      holder="$(ss -Hltnp "sport = :$port" 2>/dev/null | grep -o 'users:(.*)' || true)"
      if [ -n "$holder" ]; then echo "  held by: $holder" >&2; fi
      echo "  Most likely an earlier stand-in still runs: end it, then start scripts/run again." >&2
      return 1
    fi
  done
}

# start_standin COMMAND...: runs COMMAND as the leader of a new process group; sets STANDIN_PID. The
# whole group is ended when the calling script exits, also on Ctrl-C or a termination signal.
start_standin() {
  setsid "$@" &
  STANDIN_PID=$!
  trap stop_standin EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP
}

stop_standin() {
  [ -n "${STANDIN_PID:-}" ] || return 0
  kill -TERM -- "-$STANDIN_PID" 2>/dev/null || kill -TERM "$STANDIN_PID" 2>/dev/null || true
  wait "$STANDIN_PID" 2>/dev/null || true
  STANDIN_PID=
}
