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

# The save dialog: the visible windows, one id a line.
visible_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort
}

# Waits up to ten seconds for a visible window that `before` (a list of ids)
# lacks, and answers its id.
new_window() {
    local before=$1 now
    for _ in $(seq 100); do
        now=$(comm -13 <(echo "$before") <(visible_windows) | head -n1)
        [ -n "$now" ] && { echo "$now"; return 0; }
        sleep 0.1
    done
    fail "no new window"
}

# Opens the save dialog and types a path into its name, with the extension
# left out; answers the dialog's id.
type_save_path() {
    click "$save_x" "$save_y"
    local dialog
    dialog=$(find_window '^Save picture$')
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    sleep 0.3
    # Drops what the entry may have completed on its own.
    xdotool key Delete
    echo "$dialog"
}

# How many lines of the probe's output begin with the text.
lines_starting() {
    grep -c "^$1" "$work/out" || true
}

# Waits up to ten seconds for the count of lines that begin with the text.
expect_count() {
    for _ in $(seq 100); do
        [ "$(lines_starting "$1")" -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "$(lines_starting "$1") lines '$1', not $2"
}

# The count of saves stays as it is for a second.
expect_no_save() {
    local saves
    saves=$(lines_starting 'saved: ')
    sleep 1
    [ "$(lines_starting 'saved: ')" -eq "$saves" ] || fail "an early save: $(tail -n1 "$work/out")"
}

mkdir -p "$work/pictures"
type_save_path "$work/pictures/name" >/dev/null
xdotool key Return
expect_line "saved: $work/pictures/name.png"

# The name with its extension exists: the dialog comes back proposing it, and
# its confirmation asks before the file is replaced.
touch "$work/pictures/name.png"
first=$(type_save_path "$work/pictures/name")
xdotool key Return
expect_no_save
again=$(find_window '^Save picture$')
[ "$again" != "$first" ] || fail "the first save dialog stayed open"
xdotool windowfocus --sync "$again"
before=$(visible_windows)
xdotool key Return # the proposed name as it stands
confirm=$(new_window "$before")
expect_no_save
xdotool windowfocus --sync "$confirm"
xdotool key Return # replace it
expect_count "saved: $work/pictures/name.png" 2

# A dialog left open while the 0.7 s timer runs: nothing of the host runs until
# it returns, and the probe answers afterwards.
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
sleep 0.5
click "$print_x" "$print_y"
expect_line "$(state_line '' dark)"
stop_probe
echo "services: passed"
