#!/usr/bin/env bash
# clivo in a real window on an X server (run under xvfb-run), driven with
# xdotool: the main window at its size, Ctrl+Q, a document named on the command
# line, Ctrl+S replacing that file through a rename, and an edit that makes
# Ctrl+Q ask first, answered with Don't Save. The centres clicked come from
# script-mode dumps of the same document after the same steps.
#
# usage: clivo_smoke.sh CLIVO CLIVO_TOOL
set -euo pipefail
clivo=$1
tool=$2
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory \
    GTK_IM_MODULE=gtk-im-context-simple LANG=C.UTF-8
unset QUORIN_SCRIPT QUORIN_DEBUG_EVENTS CLIVO_DATA CLIVO_STATS_URL

work=$(mktemp -d)
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "clivo_smoke: $*" >&2
    [ -f "$work/err" ] && { echo "--- err" >&2; cat "$work/err" >&2; }
    exit 1
}

start() {
    : >"$work/err"
    (cd "$work" && exec "$clivo" "$@" 2>"$work/err") &
    pid=$!
}

find_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n1 ||
        fail "no window named $1"
}

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$1"
}

# Waits up to ten seconds for the program to end, and checks its status.
expect_end() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq "$1" ] || fail "clivo ended with status $status, expected $1"
}

# The centre of the first view of the dump whose line begins with the text
# (after its indentation), logical pixels, from lines like
#   Text "Soils" [87,85 71x25]
centre() {
    local line
    line=$(grep -m1 -E "^ *$1.* \[" <<<"$2") || fail "no $1 in the dump"
    sed -E 's/.*\[([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+)\].*/\1 \2 \3 \4/' <<<"$line" |
        awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}

dump_after() {
    (cd "$work" && env -u DISPLAY QUORIN_SCRIPT="open dam.clivo; $1; dump" "$clivo")
}

click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

same_document() {
    python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2])))' \
        "$1" "$2"
}

start                                                # 1. the main window
wid=$(find_window '^Clivo$')
size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
[ "$size" = "1360x860" ] || fail "the window is $size"
sleep 0.5
key ctrl+q                                           # 2. Ctrl+Q
expect_end 0

"$tool" example dam >"$work/dam.clivo"               # 3. a document to open
cp "$work/dam.clivo" "$work/dam-original.clivo"
start dam.clivo
wid=$(find_window '^Clivo — dam\.clivo$')
sleep 0.5
inode=$(stat -c %i "$work/dam.clivo")
key ctrl+s                                           # 4. saved through a rename
for _ in $(seq 100); do
    [ "$(stat -c %i "$work/dam.clivo")" != "$inode" ] && break
    sleep 0.1
done
[ "$(stat -c %i "$work/dam.clivo")" != "$inode" ] || fail "Ctrl+S didn't replace dam.clivo"
same_document "$work/dam.clivo" "$work/dam-original.clivo" ||
    fail "the saved dam.clivo is not the same document"
cp "$work/dam.clivo" "$work/dam-saved.clivo"

edit='click "Soils"; click field 1; type 9'          # 5. an edit, then Ctrl+Q
read -r soils_x soils_y < <(centre 'Text "Soils"' "$(dump_after 'tree')")
read -r field_x field_y < <(centre 'TextField ' "$(dump_after 'click "Soils"')")
read -r dont_x dont_y < <(centre "Button \"Don't Save\"" "$(dump_after "$edit; key cmd+q")")
click "$soils_x" "$soils_y"
sleep 0.3
click "$field_x" "$field_y"
sleep 0.3
key 9
sleep 0.3
key ctrl+q
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Ctrl+Q after an edit ended the program"
click "$dont_x" "$dont_y"                            # 6. Don't Save
expect_end 0
cmp -s "$work/dam.clivo" "$work/dam-saved.clivo" || fail "Don't Save changed dam.clivo"
[ -z "$(ls -A "$HOME")" ] || fail "the runs left $(ls -A "$HOME") in the home folder"
echo "clivo_smoke: passed"
