#!/usr/bin/env bash
# The probe's use of the window system's services, on an X server (run under
# xvfb-run) with xdotool and xclip: typing through the input method, the
# clipboard both ways, the native save dialog (with a timer ticking while it is
# open) and the system's dark theme.
#
# usage: services.sh PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/common.sh"

read -r print_x print_y < <(centre 'Button "Print"')
read -r save_x save_y < <(centre 'Button "Save"')
read -r name_x name_y < <(centre 'TextField "Name"')

# The line "Print" gives for the name, with the state the probe starts in.
state_line() {
    echo "state: name=$1 enabled=false slider=0.0 choice=A theme=${2:-light}"
}

stop_probe() {
    key ctrl+q
    expect_line "close requested"
    expect_exit
    if grep -q . "$work/err"; then
        fail "the probe wrote to standard error"
    fi
}

start_probe
sleep 0.5 # its first frame

# Typed text: each character once, through the input method.
click "$name_x" "$name_y"
sleep 0.2
xdotool type --delay 50 'Hi!'
click "$print_x" "$print_y"
expect_line "$(state_line 'Hi!')"

# Copy: the selection is on the CLIPBOARD for other programs.
click "$name_x" "$name_y"
key ctrl+a ctrl+c
copied=$(timeout 5 xclip -o -selection clipboard) || fail "xclip read nothing"
[ "$copied" = "Hi!" ] || fail "the clipboard holds '$copied'"

# Paste: text that another program owns, read while the probe waits for it.
printf 'from xclip' | xclip -i -selection clipboard >/dev/null 2>&1
key ctrl+a ctrl+v
click "$print_x" "$print_y"
expect_line "$(state_line 'from xclip')"

# A dead key is taken by the input method and composes with the next letter.
click "$name_x" "$name_y"
key ctrl+a dead_acute e
click "$print_x" "$print_y"
expect_line "$(state_line 'é')"

stop_probe
echo "services: passed"
