#!/usr/bin/env bash
# The desktop's appearance and text size, on an X server (run under xvfb-run,
# the server with -noreset) with a session bus of the test's own (run under
# dbus-run-session): clivo starts dark when a stand-in settings portal says
# dark, turns light when the portal signals light, and starts light with no
# portal; the probe sets a line of text 1.5 times as large under a font
# resolution of 144 dpi. Pictures of clivo's window in both themes are left in
# OUT for a person to look at.
#
# usage: desktop_settings.sh PYTHON PROBE CLIVO OUT
set -euo pipefail
python=$1 probe=$2 clivo=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
bus=${DBUS_SESSION_BUS_ADDRESS:?run it under dbus-run-session}
source "$here/common.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
mkdir -p "$out"

portal=""
cleanup_all() {
    [ -n "$portal" ] && kill "$portal" 2>/dev/null || true
    cleanup
}
trap cleanup_all EXIT

# Runs the command every tenth of a second until it succeeds, for at most ten
# seconds; fails with the message when it never does.
within_ten_seconds() {
    local message=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$message"
}

start_portal() {
    rm -f "$work/ready"
    "$python" "$here/stand_in_portal.py" "$1" "$work/ready" &
    portal=$!
    within_ten_seconds "the stand-in portal didn't start" test -s "$work/ready"
}

stop_portal() {
    kill "$portal"
    wait "$portal" 2>/dev/null || true
    portal=""
}

start_clivo() {
    : >"$work/err"
    (cd "$work" && exec "$clivo" 2>"$work/err") &
    pid=$!
    wid=$(find_window '^Clivo$')
}

# Whether clivo's window shows the background R G B in its bottom right
# corner; its picture is then kept as OUT/NAME.
shows_background() {
    local got
    got=$("$python" "$here/window_snapshot.py" "$wid" "$work/shot.png") || return 1
    echo "$got" >"$work/shown"
    [ "$got" = "$1" ] && cp "$work/shot.png" "$out/$2"
}

expect_background() {
    within_ten_seconds "the window shows $(cat "$work/shown" 2>/dev/null) for $2, not $1" \
        shows_background "$1" "$2"
}

quit_clivo() {
    key ctrl+q
    expect_exit
    [ ! -s "$work/err" ] || fail "clivo wrote to standard error"
}

dark="28 28 30" light="255 255 255"

start_portal 1                                       # 1. the portal says dark
start_clivo
expect_background "$dark" desktop-dark.png
kill -USR1 "$portal"                                 # 2. ... then light
expect_background "$light" desktop-light.png
quit_clivo
stop_portal
start_clivo                                          # 3. no portal: GTK's light
expect_background "$light" desktop-no-portal.png
quit_clivo

# The width and height of the probe's line of text, as it printed them, into
# the variables named.
text_size() {
    export PROBE_TEXT_SIZE=1
    start_probe
    within_ten_seconds "the probe printed no text size" grep -q '^text size: ' "$work/out"
    read -r "$1" "$2" < <(grep -m1 '^text size: ' "$work/out" | cut -d' ' -f3-)
    key ctrl+q
    expect_line "close requested"
    expect_exit
}

text_size width height                               # 4. the font resolution
# Without a settings daemon GTK takes it from the X resources (the server runs
# with -noreset, so they outlast xprop's connection).
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t144\n')"
text_size width144 height144
awk -v a="$width" -v b="$width144" -v c="$height" -v d="$height144" 'BEGIN {
    exit !(a > 0 && c > 0 && (b / a - 1.5) ^ 2 < 1e-4 && (d / c - 1.5) ^ 2 < 1e-4) }' ||
    fail "text $width x $height at 96 dpi is $width144 x $height144 at 144 dpi"
echo "desktop_settings: passed"
