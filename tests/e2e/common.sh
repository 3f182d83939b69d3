# tests/e2e/common.sh: what the end-to-end scripts share, sourced by them: the
# pinned environment, a scratch folder, the script-mode dump that gives the
# views' places, and driving the probe with xdotool. The caller sets `probe`
# (its program) and, for messages and clicks, `scale`.
#
# Nothing here sleeps for a fixed time: each step waits, up to a deadline, for
# what it needs (a window, a line of the probe's output, the probe's end). The
# probe takes X events one at a time in the order they were sent, and each
# handling ends with its rebuild, so input sent after a click meets the views
# that click made.
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory \
    GTK_IM_MODULE=gtk-im-context-simple LANG=C.UTF-8
# No session bus of the caller's: a desktop's settings portal there would
# choose the theme. A test that wants a bus brings its own.
unset QUORIN_SCRIPT QUORIN_DEBUG_EVENTS DBUS_SESSION_BUS_ADDRESS

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# GTK's settings, the file chooser's bookmarks and recent files stay here.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
pid=""
scale=1
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$(basename "$0"): $*" >&2
    for f in "$work"/out "$work"/err; do
        [ -f "$f" ] && { echo "--- $(basename "$f")" >&2; cat "$f" >&2; }
    done
    exit 1
}

# The centre of the first view whose dump line holds the text, logical pixels,
# from dump lines like
#   Button "Run" [67,56 53x29]
dump=$(cd "$work" && env -u DISPLAY QUORIN_SCRIPT=dump "$probe")
centre() {
    local line
    line=$(grep -m1 -F -- "$1" <<<"$dump") || fail "no $1 in the dump"
    sed -E 's/.*\[([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+)\].*/\1 \2 \3 \4/' <<<"$line" |
        awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}

source "$(dirname "${BASH_SOURCE[0]}")/waiting.sh"

has_line() {
    grep -qxF -- "$1" "$work/out"
}

# Waits for a line of the probe's standard output.
expect_line() {
    wait_until has_line "$1" || fail "no line '$1' (scale $scale)"
}

find_window() {
    timeout "$deadline" xdotool search --sync --onlyvisible --name "$1" | head -n1 ||
        fail "no window named $1 (scale $scale)"
}

# A press and release at the point, in the window's logical pixels; the press
# carries its own position, so no pause is needed after the move.
click() {
    xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale))
    xdotool click 1
}

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$@"
}

# Starts the probe with its output in $work/out and $work/err, line-buffered so
# that each line can be waited for as it comes, and finds its window ($wid).
start_probe() {
    : >"$work/out"
    : >"$work/err"
    (cd "$work" && exec stdbuf -oL "$probe" >"$work/out" 2>"$work/err") &
    pid=$!
    wid=$(find_window '^Probe$')
}

# Waits for the probe to end; fails unless with status 0.
expect_exit() {
    local status=0
    wait_until has_ended || fail "the probe didn't end (scale $scale)"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the probe ended with status $status (scale $scale)"
}
