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

# Typed text: each character once, through the input method.
click "$name_x" "$name_y"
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

# The save dialog: the visible windows, one id a line.
visible_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort
}

# A visible window that `before` (a list of ids) lacks: true, with its id in
# `found`, when there is one.
found=""
shows_new_window() {
    found=$(comm -13 <(echo "$1") <(visible_windows) | head -n1)
    [ -n "$found" ]
}

# Waits for a visible window that `before` lacks, and answers its id.
new_window() {
    wait_until shows_new_window "$1" || fail "no new window"
    echo "$found"
}

# Opens the save dialog and types a path into its name, with the extension
# left out; answers the dialog's id. The dialog puts the focus in its name
# before it is shown. Its name completes itself inline once the folder is read,
# whenever that is; the folder is empty, or holds namesake.png beside
# name.png, so that no name typed here has anything to complete to.
type_save_path() {
    click "$save_x" "$save_y"
    local dialog
    dialog=$(find_window '^Save picture$')
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    echo "$dialog"
}

# How many lines of the probe's output begin with the text.
lines_starting() {
    grep -c "^$1" "$work/out" || true
}

has_count() {
    [ "$(lines_starting "$1")" -eq "$2" ]
}

# Waits for the count of lines that begin with the text.
expect_count() {
    wait_until has_count "$1" "$2" || fail "$(lines_starting "$1") lines '$1', not $2"
}

# No save since the count of saves was `saves`. Called once the probe is
# waiting on a dialog again: a save would have come before it.
expect_no_save() {
    [ "$(lines_starting 'saved: ')" -eq "$1" ] || fail "an early save: $(tail -n1 "$work/out")"
}

# A save dialog other than the one whose id is given: true, with its id in
# `found`.
shows_another_dialog() {
    found=$(xdotool search --onlyvisible --name '^Save picture$' 2>/dev/null |
        grep -vxF -- "$1" | head -n1)
    [ -n "$found" ]
}

mkdir -p "$work/pictures"
type_save_path "$work/pictures/name" >/dev/null
xdotool key Return
expect_line "saved: $work/pictures/name.png"

# The name with its extension exists: the dialog comes back proposing it, and
# its confirmation asks before the file is replaced.
touch "$work/pictures/name.png" "$work/pictures/namesake.png"
saves=$(lines_starting 'saved: ')
first=$(type_save_path "$work/pictures/name")
xdotool key Return
wait_until shows_another_dialog "$first" || fail "the save dialog didn't come back"
again=$found
expect_no_save "$saves"
xdotool windowfocus --sync "$again"
before=$(visible_windows)
xdotool key Return # the proposed name as it stands
confirm=$(new_window "$before")
expect_no_save "$saves"
xdotool windowfocus --sync "$confirm"
xdotool key Return # replace it
expect_count "saved: $work/pictures/name.png" 2

# A dialog left open while the 0.7 s timer runs: nothing of the host runs until
# it returns, and the probe answers afterwards. The dialog stays open past the
# timer's time on purpose: that time passing is what this step tests.
type_save_path "$work/pictures/later" >/dev/null
sleep 2
xdotool key Escape
expect_line "saved: (none)"
click "$print_x" "$print_y"
expect_count 'state: ' 4
stop_probe

# The system prefers dark: the probe, which follows the system, starts dark.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' \
    >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
start_probe
click "$print_x" "$print_y"
expect_line "$(state_line '' dark)"
stop_probe
echo "services: passed"
