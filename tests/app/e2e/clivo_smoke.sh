#!/usr/bin/env bash
# clivo in a real window on an X server (run under xvfb-run), driven with
# xdotool: the main window at its size, Ctrl+Q, a document named on the command
# line, and Ctrl+S replacing that file through a rename.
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
key ctrl+q
expect_end 0
[ -z "$(ls -A "$HOME")" ] || fail "the runs left $(ls -A "$HOME") in the home folder"
echo "clivo_smoke: passed"
