#!/usr/bin/env bash
# The desktop's appearance and text size, on an X server (run under xvfb-run,
# the server with -noreset) with a session bus of the test's own (run under
# dbus-run-session): clivo starts dark when a stand-in settings portal says
# dark, turns light when the portal signals light, and starts light with no
# portal. The font resolution grows the whole window: under 144 dpi in the X
# resources the probe opens 1.5 times as large and lays its text out at the
# same logical size; under 120 dpi from a settings daemon (xsettingsd, as a
# desktop announces it) clivo opens at 1.25 times its logical size, with its
# smallest size too, and clicks at 1.25 times the views' logical places edit a
# field; a change to 144 dpi while it runs rescales the window, whose views are
# then reached at 1.5 times their places; on a desktop that doubles windows
# and states the doubled resolution beside the unscaled one, clivo opens at
# twice its size, not four times; and where its size at the text scale is more
# than the screen holds, it opens at the screen's size. Pictures of clivo's
# window in both themes and at 120 and 144 dpi are left in OUT for a person to
# look at.
#
# usage: desktop_settings.sh PYTHON PROBE CLIVO XSETTINGSD OUT
set -euo pipefail
python=$1 probe=$2 clivo=$3 xsettingsd=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
bus=${DBUS_SESSION_BUS_ADDRESS:?run it under dbus-run-session}
source "$here/common.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
mkdir -p "$out"

portal="" settings=""
cleanup_all() {
    [ -n "$portal" ] && kill "$portal" 2>/dev/null || true
    [ -n "$settings" ] && kill "$settings" 2>/dev/null || true
    cleanup
}
trap cleanup_all EXIT

# Runs the command until it succeeds, up to the shared deadline (wait_until);
# fails with the message when it never does.
within_deadline() {
    local message=$1
    shift
    wait_until "$@" || fail "$message"
}

start_portal() {
    rm -f "$work/ready"
    "$python" "$here/stand_in_portal.py" "$1" "$work/ready" &
    portal=$!
    within_deadline "the stand-in portal didn't start" test -s "$work/ready"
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
    within_deadline "the window shows $(cat "$work/shown" 2>/dev/null) for $2, not $1" \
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

# The width and height of the probe's line of text, as it printed them, and
# its window's size, into the variables named.
text_size() {
    export PROBE_TEXT_SIZE=1
    start_probe
    within_deadline "the probe printed no text size" grep -q '^text size: ' "$work/out"
    read -r "$1" "$2" < <(grep -m1 '^text size: ' "$work/out" | cut -d' ' -f3-)
    printf -v "$3" '%s' "$(geometry)"
    key ctrl+q
    expect_line "close requested"
    expect_exit
}

geometry() {
    xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

is_geometry() {
    [ "$(geometry)" = "$1" ]
}

expect_geometry() {
    wait_until is_geometry "$1" || fail "the window is $(geometry), not $1 ($2)"
}

text_size width height size                          # 4. the font resolution
[ "$size" = 1360x860 ] || fail "the probe's window is $size at 96 dpi"
# Without a settings daemon GTK takes it from the X resources (the server runs
# with -noreset, so they outlast xprop's connection).
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t144\n')"
text_size width144 height144 size144
[ "$size144" = 2040x1290 ] || fail "the probe's window is $size144 at 144 dpi"
[ "$width144 $height144" = "$width $height" ] ||
    fail "text $width x $height at 96 dpi is $width144 x $height144 at 144 dpi"

# The settings daemon with the settings given, one a line; running already, it
# takes them anew.
settings() {
    printf '%s\n' "$@" >"$work/xsettings"
    if [ -z "$settings" ]; then
        "$xsettingsd" -c "$work/xsettings" 2>"$work/xsettings.err" &
        settings=$!
        within_deadline "xsettingsd took no selection" \
            grep -q '^xsettingsd: Took ownership' "$work/xsettings.err"
    else
        kill -HUP "$settings"
    fi
}

# The centre of the view in a script-mode dump of clivo after the steps,
# logical pixels, times the scale and rounded: the physical pixel to click.
place() {
    local dump line
    dump=$(cd "$work" && env -u DISPLAY QUORIN_SCRIPT="$2; dump" "$clivo") ||
        fail "the script $2 failed"
    line=$(grep -m1 -E "^ *$1.* \[" <<<"$dump") || fail "no $1 in the dump after $2"
    sed -E 's/.*\[([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+)\].*/\1 \2 \3 \4/' <<<"$line" |
        awk -v s="$3" '{ printf "%d %d\n", ($1 + $3 / 2) * s + 0.5, ($2 + $4 / 2) * s + 0.5 }'
}

click_at() {
    xdotool mousemove --window "$wid" "$1" "$2"
    xdotool click 1
}

pointer_moves() {
    grep -c '^event: PointerMoved ' "$work/err" || true
}

moved_or_ended() {
    [ "$(pointer_moves)" -gt "$1" ] || has_ended
}

# Moves the pointer to the point and waits until clivo has taken the move, so
# that everything sent before it was handled; false when clivo ended first.
move_after_the_rest() {
    local before
    before=$(pointer_moves)
    xdotool mousemove --window "$wid" "$1" "$2"
    wait_until moved_or_ended "$before" && ! has_ended
}

edit='click "Soils"; click field 1; type 9'
settings "Xft/DPI 122880"                            # 5. 120 dpi from the daemon
QUORIN_DEBUG_EVENTS= start_clivo
expect_geometry 1700x1075 "1360 x 860 at 120 dpi"
expect_background "$light" desktop-120dpi.png
read -r soils_x soils_y < <(place 'Text "Soils"' 'tree' 1.25)
read -r field_x field_y < <(place 'TextField ' 'click "Soils"' 1.25)
click_at "$soils_x" "$soils_y"
click_at "$field_x" "$field_y"
key 9
settings "Xft/DPI 147456"                            # 6. 144 dpi while it runs
expect_geometry 2040x1290 "1360 x 860 after the change to 144 dpi"
expect_background "$light" desktop-144dpi.png
xdotool windowsize "$wid" 300 200                    # its smallest size, 800 x 680
expect_geometry 1200x1020 "the smallest size at 144 dpi"
read -r dont_x dont_y < <(place "Button \"Don't Save\"" "size 800 680; $edit; key cmd+q" 1.5)
key ctrl+q
move_after_the_rest "$dont_x" "$dont_y" ||
    fail "Ctrl+Q ended clivo: the clicks at 120 dpi edited no field"
click_at "$dont_x" "$dont_y"
wait_until has_ended || fail "Don't Save at 144 dpi didn't end clivo"
wait "$pid" || fail "clivo ended with status $?"
pid=""

settings "Gdk/WindowScalingFactor 2" "Xft/DPI 196608" "Gdk/UnscaledDPI 98304"
start_clivo                                          # 7. a desktop that doubles windows
expect_geometry 2720x1720 "1360 x 860 on a doubled screen at 96 dpi"
quit_clivo

settings "Xft/DPI 294912"                            # 8. 288 dpi: more than the screen
start_clivo
expect_geometry 2800x1800 "1360 x 860 at 288 dpi on a screen of 2800 x 1800"
quit_clivo
echo "desktop_settings: passed"
