#!/usr/bin/env bash
# The probe in a real window on an X server (run under xvfb-run): driven with
# xdotool's synthetic input, once at scale 1 and once under GDK_SCALE=2. The
# buttons' centres come from a script-mode dump of the same window size, so
# the clicks land where the laid-out tree puts the buttons.
#
# usage: smoke.sh PROBE
set -euo pipefail
probe=$1
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory \
    GTK_IM_MODULE=gtk-im-context-simple LANG=C.UTF-8
unset QUORIN_SCRIPT QUORIN_DEBUG_EVENTS

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: $*" >&2
    for f in "$work"/out "$work"/err; do
        [ -f "$f" ] && { echo "--- $(basename "$f")" >&2; cat "$f" >&2; }
    done
    exit 1
}

# The centre of a button, logical pixels, from lines like
#   Button "Run" [67,56 53x29]
dump=$(cd "$work" && env -u DISPLAY QUORIN_SCRIPT=dump "$probe")
centre() {
    local line
    line=$(grep -m1 -F "Button \"$1\" [" <<<"$dump") || fail "no button \"$1\" in the dump"
    sed -E 's/.*\[([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+)\].*/\1 \2 \3 \4/' <<<"$line" |
        awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}
read -r run_x run_y < <(centre Run)
read -r guide_x guide_y < <(centre Guide)

# Waits up to ten seconds for a line of the probe's standard output.
expect_line() {
    for _ in $(seq 100); do
        grep -qxF -- "$1" "$work/out" && return 0
        sleep 0.1
    done
    fail "no line '$1' (scale $scale)"
}

find_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n1 ||
        fail "no window named $1 (scale $scale)"
}

click() {
    xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale))
    sleep 0.2
    xdotool click 1
}

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$1"
}

run_probe() {
    scale=$1
    : >"$work/out"
    : >"$work/err"
    # Line-buffered, so that each line can be waited for as it comes.
    (cd "$work" && exec stdbuf -oL "$probe" >"$work/out" 2>"$work/err") &
    pid=$!

    wid=$(find_window '^Probe$')                     # 1. the window
    local size
    size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
    [ "$size" = "$((1360 * scale))x$((860 * scale))" ] ||
        fail "the window is $size at scale $scale"
    sleep 0.5                                        # its first frame
    click "$run_x" "$run_y"                          # 2. Run
    expect_line "result: 6"
    key a                                            # 3. keys
    expect_line 'key: "a"'
    key F5
    expect_line 'key: "f5"'
    key ctrl+f
    expect_line "menu: find"
    xdotool keydown b                                # a held key repeats
    sleep 1
    xdotool keyup b
    expect_line 'key: "b"'
    click "$guide_x" "$guide_y"                      # 4. a second window
    find_window '^Guide$' >/dev/null
    key ctrl+q                                       # 5. quit
    expect_line "close requested"
    local status=0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the probe ended with status $status (scale $scale)"
}

QUORIN_DEBUG_EVENTS= run_probe 1
grep -q '^event: KeyInput ' "$work/err" || fail "no key events on standard error"
grep -q '^event: KeyInput { window: 1, named: none, unmodified: "b", .* repeat: true }$' \
    "$work/err" || fail "no repetition of a held key"
GDK_SCALE=2 run_probe 2
if grep -q '^event: ' "$work/err"; then
    fail "event lines without QUORIN_DEBUG_EVENTS"
fi
echo "smoke: passed"
