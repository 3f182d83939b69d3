# tests/e2e/waiting.sh: how the window scripts wait, sourced by them (through
# common.sh, or directly): a step waits, up to a deadline, for what it needs,
# never for a fixed time. The caller keeps the process it started in `pid`.

# How long a step may wait for what it needs, seconds: long enough for a
# machine loaded by other builds and tests, well inside the test's time-out.
deadline=30

# Runs the command until it succeeds, polling, for at most $deadline seconds;
# false when it never did.
wait_until() {
    local end=$((SECONDS + deadline))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

has_ended() {
    ! kill -0 "$pid" 2>/dev/null
}
