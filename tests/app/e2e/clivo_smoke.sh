#!/usr/bin/env bash
# clivo in a real window on an X server (run under xvfb-run), driven with
# xdotool: the main window at its size and at its smallest (with script-mode
# layouts at that size, whose side column stays clear of the status bar),
# Ctrl+Q, a document named on the command line, Ctrl+S replacing that file
# through a rename, an edit that makes Ctrl+Q ask first, answered with Don't
# Save, and a file named on the command line that doesn't exist, which the
# program names on its standard error stream. The centres clicked come from
# script-mode dumps of the same document after the same steps. Then the
# usage-statistics request: none without a URL, an install to a loopback
# server, and a server that never answers, which Ctrl+Q does not wait for.
#
# No step sleeps for a fixed time: each waits, up to a deadline, for what it
# needs (a window, a file replaced, a request, the program's end, a line of its
# event log). The program takes X events one at a time in the order they were
# sent, and each handling ends with its rebuild, so input sent after a click
# meets the views that click made.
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
pid="" server=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "clivo_smoke: $*" >&2
    [ -f "$work/err" ] && { echo "--- err" >&2; cat "$work/err" >&2; }
    exit 1
}

# deadline, wait_until and has_ended, as the probe's window scripts wait.
source "$(dirname "$0")/../../e2e/waiting.sh"

# Starts clivo with its standard error in $work/err, where the event loop also
# logs each window event it takes (QUORIN_DEBUG_EVENTS).
start() {
    : >"$work/err"
    (cd "$work" && QUORIN_DEBUG_EVENTS= exec "$clivo" "$@" 2>"$work/err") &
    pid=$!
}

find_window() {
    timeout "$deadline" xdotool search --sync --onlyvisible --name "$1" | head -n1 ||
        fail "no window named $1"
}

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$1"
}

# Waits for the program to end, and checks its status.
expect_end() {
    wait_until has_ended || fail "clivo didn't end"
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

# A press and release at the point; the press carries its own position, so no
# pause is needed after the move.
click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    xdotool click 1
}

pointer_moves() {
    grep -c '^event: PointerMoved ' "$work/err" || true
}

# Moves the pointer to the point and waits until the program has taken that
# move: everything sent before it has been handled by then. False when the
# program ended first.
move_after_the_rest() {
    local before
    before=$(pointer_moves)
    xdotool mousemove --window "$wid" "$1" "$2"
    wait_until moved_or_ended "$before" && ! has_ended
}

moved_or_ended() {
    [ "$(pointer_moves)" -gt "$1" ] || has_ended
}

# The file's inode differs from the one given: it was replaced.
replaced() {
    [ "$(stat -c %i "$1")" != "$2" ]
}

same_document() {
    python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2])))' \
        "$1" "$2"
}

geometry() {
    xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

is_geometry() {
    [ "$(geometry)" = "$1" ]
}

start                                                # 1. the main window
wid=$(find_window '^Clivo$')
size=$(geometry)
[ "$size" = "1360x860" ] || fail "the window is $size"
xdotool windowsize "$wid" 300 200                    # its smallest size
wait_until is_geometry 800x680 || fail "asked for 300x200, the window is $(geometry)"
# At that size no tab of either side reaches into the status bar, and a long
# status message keeps to its own room.
long="$work/a-file-whose-name-goes-on-and-on-and-on-and-on-and-on-and-on-and-on.clivo"
for steps in 'click "Geometry"' 'click "Soils"' 'click "Water"' 'click "Loads"' \
    'click "Support"' 'click "Analysis"' 'menu "Examples" "Nailed Cut"; click "Support"' \
    'menu "Examples" "Earth Dam with Seepage"; click "Geometry"' "key cmd+2; open $long"; do
    (cd "$work" && env -u DISPLAY QUORIN_SCRIPT="size 800 680; $steps; layout least.json" \
        "$clivo" >/dev/null 2>&1) || fail "the script $steps failed"
    python3 "$(dirname "$0")/no_overlap.py" "$work/least.json" 800 >"$work/overlaps" ||
        fail "at 800x680 after $steps: $(cat "$work/overlaps")"
done
key ctrl+q                                           # 2. Ctrl+Q
expect_end 0
[ ! -e "$XDG_DATA_HOME/Clivo" ] || fail "a start without a statistics URL made a Clivo folder"

"$tool" example dam >"$work/dam.clivo"               # 3. a document to open
cp "$work/dam.clivo" "$work/dam-original.clivo"
start dam.clivo
wid=$(find_window '^Clivo — dam\.clivo$')
inode=$(stat -c %i "$work/dam.clivo")
key ctrl+s                                           # 4. saved through a rename
wait_until replaced "$work/dam.clivo" "$inode" || fail "Ctrl+S didn't replace dam.clivo"
same_document "$work/dam.clivo" "$work/dam-original.clivo" ||
    fail "the saved dam.clivo is not the same document"
cp "$work/dam.clivo" "$work/dam-saved.clivo"

edit='click "Soils"; click field 1; type 9'          # 5. an edit, then Ctrl+Q
read -r soils_x soils_y < <(centre 'Text "Soils"' "$(dump_after 'tree')")
read -r field_x field_y < <(centre 'TextField ' "$(dump_after 'click "Soils"')")
read -r dont_x dont_y < <(centre "Button \"Don't Save\"" "$(dump_after "$edit; key cmd+q")")
click "$soils_x" "$soils_y"
click "$field_x" "$field_y"
key 9
key ctrl+q
move_after_the_rest "$dont_x" "$dont_y" || fail "Ctrl+Q after an edit ended the program"
click "$dont_x" "$dont_y"                            # 6. Don't Save
expect_end 0
cmp -s "$work/dam.clivo" "$work/dam-saved.clivo" || fail "Don't Save changed dam.clivo"
[ -z "$(ls -A "$HOME")" ] || fail "the runs left $(ls -A "$HOME") in the home folder"

start missing.clivo                                  # 7. a file that doesn't exist
wid=$(find_window '^Clivo$')
key ctrl+q
expect_end 0
grep -qxF "Couldn't open missing.clivo: it doesn't exist." "$work/err" ||
    fail "standard error doesn't say that missing.clivo doesn't exist"

# A loopback server on a free port: writes the port to $work/port, then each
# request line to $work/requests; "silent" accepts and never answers, and
# writes "held" to $work/requests once it holds a connection.
serve() {
    rm -f "$work/port" "$work/requests"
    python3 - "$work" "$1" <<'PY' &
import http.server, os, socket, sys, time
work, mode = sys.argv[1], sys.argv[2]
def note(text):
    with open(os.path.join(work, "requests"), "a") as f:
        f.write(text + "\n")
if mode == "silent":
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(4)
    open(os.path.join(work, "port"), "w").write(str(s.getsockname()[1]))
    held = s.accept()
    note("held")
    time.sleep(60)
else:
    class H(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            note(self.requestline)
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()
        def log_message(self, *a):
            pass
    h = http.server.HTTPServer(("127.0.0.1", 0), H)
    open(os.path.join(work, "port"), "w").write(str(h.server_address[1]))
    h.serve_forever()
PY
    server=$!
    wait_until test -s "$work/port" || fail "the loopback server didn't start"
    export CLIVO_STATS_URL="http://127.0.0.1:$(cat "$work/port")/v1/ping" NO_PROXY=127.0.0.1
}

wait_for_line() {
    wait_until test -s "$work/requests" || fail "the loopback server got no request"
}

# The state file records the version once the answer has come back.
reported() {
    grep -q '"reported":"0.2.0"' "$stats" 2>/dev/null
}

stats="$XDG_DATA_HOME/Clivo/stats.json"
arch=$(uname -m | tr 'A-Z' 'a-z')
case "$arch" in amd64 | x64 | x86_64) arch=x86_64 ;; aarch64 | arm64) arch=arm64 ;; esac
serve answering                                      # 8. an install request
start
wid=$(find_window '^Clivo$')
wait_for_line
wait_until reported || fail "stats.json holds $(cat "$stats")"
grep -qE "^GET /v1/ping\?app=clivo&type=install&id=[0-9a-f-]{36}&v=0\.2\.0&os=linux&arch=$arch HTTP/1\.1$" \
    "$work/requests" || fail "the request was $(cat "$work/requests")"
[ "$(wc -l <"$work/requests")" -eq 1 ] || fail "requests: $(cat "$work/requests")"
key ctrl+q
expect_end 0
kill "$server"
wait "$server" 2>/dev/null || true

rm -rf "$XDG_DATA_HOME/Clivo"                        # 9. a server that never answers
serve silent
start
wid=$(find_window '^Clivo$')
wait_for_line
key ctrl+q
expect_end 0
grep -q '"reported":""' "$stats" || fail "stats.json holds $(cat "$stats")"
kill "$server"
wait "$server" 2>/dev/null || true
echo "clivo_smoke: passed"
