# Waiting in the test scripts, sourced by them: every wait polls against a deadline, and a deadline
# grows with the machine's load, so that a busy machine is not taken for a broken program.

# A base number of seconds, times the number of runnable tasks per processor when above one.
scaled_deadline() {
  local base=$1 load processors
  read -r load _ </proc/loadavg
  processors=$(nproc)
  awk -v base="$base" -v load="$load" -v n="$processors" \
    'BEGIN { f = load / n; if (f < 1) f = 1; printf "%d\n", base * f + 0.999 }'
}

# wait_for WHAT BASE_SECONDS COMMAND...: runs COMMAND until it succeeds; fails, naming WHAT, once
# the deadline has passed.
wait_for() {
  wait_while_up "" "$@"
}

# wait_while_up PID WHAT BASE_SECONDS COMMAND...: the same, failing at once if process PID ends
# first (no PID: none is watched).
wait_while_up() {
  local pid=$1 what=$2 base=$3
  shift 3
  local deadline end
  deadline=$(scaled_deadline "$base")
  end=$((SECONDS + deadline))
  until "$@" >/dev/null 2>&1; do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended while waiting for $what"
      return 1
    fi
    if [ "$SECONDS" -ge "$end" ]; then
      echo "gave up after ${deadline}s waiting for $what"
      return 1
    fi
    sleep 0.1
  done
}
