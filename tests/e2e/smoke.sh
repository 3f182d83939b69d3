#!/usr/bin/env bash
# The probe in a real window on an X server (run under xvfb-run): driven with
# xdotool's synthetic input, once at scale 1 and once under GDK_SCALE=2. The
# buttons' centres come from a script-mode dump of the same window size, so
# the clicks land where the laid-out tree puts the buttons.
#
# usage: smoke.sh PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/common.sh"

read -r run_x run_y < <(centre 'Button "Run"')
read -r guide_x guide_y < <(centre 'Button "Guide"')

# Whether the line came at least twice: a first press and a repeat.
repeated() {
    [ "$(grep -cxF -- "$1" "$work/out")" -ge 2 ]
}

run_probe() {
    scale=$1
    start_probe                                      # 1. the window
    local size
    size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
    [ "$size" = "$((1360 * scale))x$((860 * scale))" ] ||
        fail "the window is $size at scale $scale"
    click "$run_x" "$run_y"                          # 2. Run
    expect_line "result: 6"
    key a                                            # 3. keys
    expect_line 'key: "a"'
    key F5
    expect_line 'key: "f5"'
    key ctrl+f
    expect_line "menu: find"
    xdotool keydown b                                # a held key repeats:
    wait_until repeated 'key: "b"' || fail "a held b didn't repeat (scale $scale)"
    xdotool keyup b                                  # held until it has
    click "$guide_x" "$guide_y"                      # 4. a second window
    find_window '^Guide$' >/dev/null
    key ctrl+q                                       # 5. quit
    expect_line "close requested"
    expect_exit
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
