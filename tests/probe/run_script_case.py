#!/usr/bin/env python3
"""Runs one case of a script table and checks what it gave.

usage: run_script_case.py PROGRAM CASES NAME WORK

The case runs the program (the probe, or another application of the tests
such as the panel harness) with the case's arguments in a fresh folder
WORK/NAME (holding an empty out/), with DISPLAY and WAYLAND_DISPLAY unset and
the case's environment on top of this one's (where FONTCONFIG_FILE pins the
fonts). Exits 0 when every expectation holds; else prints what differed and
exits 1.

A point in the script may be written @Kind:N (for example @Svg:3): the N-th
view of that kind in the layout, depth first, counted from 1. Before the run,
the commands before the one that holds it run alone, with the same program,
arguments and environment, followed by `layout` into a scratch file; the
point's name is replaced by the centre of that view, as two numbers. A view
that is missing, or has no width or height, fails the case.

The table (CASES) is a list of cases, each opened by "case NAME" and followed
by its lines, one key and its text each; "#" starts a comment line. In texts,
\\n, \\t, \\\\ and \\xHH stand for a line feed, a tab, a backslash and a byte.

  script TEXT           QUORIN_SCRIPT (absent: the variable is unset)
  args TEXT             the program's arguments, split as a shell splits words
                        (no shell runs); {here} stands for the folder that holds
                        the table, for the fixtures kept beside it
  env NAME=TEXT         another variable
  fifo PATH             a named pipe made at PATH in the case's folder before
                        the run, with no reader
  status N              the exit status (required)
  stderr TEXT           standard error is exactly this one line
  stderr-begins TEXT    standard error is one line, beginning with the text
                        (without either key standard error must be empty)
  stdout-empty          nothing on standard output
  stdout-begins TEXT    standard output begins with the text
  stdout-ends TEXT      standard output ends with the text and a line feed
  stdout-contains TEXT  standard output holds the text
  stdout-lacks TEXT     standard output doesn't hold the text
  stdout-line TEXT      a line of standard output, without its indentation, is the text
  stdout-match REGEX    the pattern (no escapes of the table's own) matches standard
                        output, with re.MULTILINE
  stdout-count N REGEX  exactly N lines of standard output match the pattern
  file-line PATH N TEXT line N (from 1) of the file is exactly the text
  file-begins PATH TEXT the file's bytes begin with the text
  file-match PATH REGEX a line of the file matches the pattern
  file-count PATH N REGEX exactly N lines of the file match the pattern
  file-png PATH W H     the file is a PNG of W x H pixels, by its IHDR
  file-pixel PATH X Y R G B
                        the PNG's pixel at (X, Y) has that colour; a negative X
                        or Y counts from the right or bottom edge (-1 the last).
                        (decoded in plain Python: a few seconds for a whole window)
"""
import os
import json
import re
import shlex
import shutil
import struct
import subprocess
import sys
import zlib

KEYS_WITH_TEXT = {
    "script", "args", "env", "fifo", "status", "stderr", "stderr-begins", "stdout-begins",
    "stdout-ends", "stdout-contains", "stdout-lacks", "stdout-line", "stdout-match",
    "stdout-count", "file-line", "file-begins", "file-png", "file-pixel", "file-match",
    "file-count",
}
# Keys whose pattern keeps its backslashes for the regular expression.
PATTERN_KEYS = {"stdout-match", "stdout-count", "file-match", "file-count"}
POINT = re.compile(rb"@([A-Za-z]+):([0-9]+)")
SCRATCH_LAYOUT = "point-layout.json"
KEYS_ALONE = {"stdout-empty"}


def unescape(text):
    """The text's bytes with the table's escapes replaced."""
    out = bytearray()
    i = 0
    raw = text.encode("utf-8")
    while i < len(raw):
        c = raw[i:i + 1]
        if c != b"\\" or i + 1 == len(raw):
            out += c
            i += 1
            continue
        e = raw[i + 1:i + 2]
        if e == b"n":
            out += b"\n"
            i += 2
        elif e == b"t":
            out += b"\t"
            i += 2
        elif e == b"\\":
            out += b"\\"
            i += 2
        elif e == b"x":
            out.append(int(raw[i + 2:i + 4], 16))
            i += 4
        else:
            raise SystemExit(f"unknown escape \\{e.decode()} in {text!r}")
    return bytes(out)


def read_case(path, name):
    expectations = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, _, text = line.partition(" ")
            if key == "case":
                current = text.strip()
                continue
            if current != name:
                continue
            if key not in KEYS_WITH_TEXT and key not in KEYS_ALONE:
                raise SystemExit(f"{path}:{number}: unknown key {key!r}")
            expectations.append((key, text))
    if not expectations:
        raise SystemExit(f"no case {name!r} in {path}")
    return expectations


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def png_pixel(data, x, y):
    """The (R, G, B) of the pixel of an 8-bit RGB or RGBA PNG without
    interlacing, or None for any other file."""
    size = png_size(data)
    if size is None:
        return None
    width, height = size
    depth, colour, interlace = data[24], data[25], data[28]
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        return None
    channels = 4 if colour == 6 else 3
    idat = bytearray()
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(bytes(idat))
    x, y = x % width, y % height
    stride = width * channels
    previous = bytearray(stride)
    for row in range(y + 1):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        previous = line
    return tuple(previous[x * channels:x * channels + 3])


def matching_lines(data, pattern):
    """How many lines of the bytes the pattern matches somewhere."""
    regex = re.compile(pattern)
    return sum(1 for line in data.split(b"\n") if regex.search(line))


def run_program(command, folder, env):
    return subprocess.run(command, cwd=folder, env=env, capture_output=True, timeout=240)


def view_centre(command, folder, env, before, kind, n):
    """The centre of the n-th view of the kind after the commands `before`, or
    the text of what went wrong."""
    layout_env = dict(env)
    layout_env[b"QUORIN_SCRIPT"] = b";".join(before + [b"layout " + SCRATCH_LAYOUT.encode()])
    scratch = os.path.join(folder, SCRATCH_LAYOUT)
    if os.path.exists(scratch):
        os.remove(scratch)
    run = run_program(command, folder, layout_env)
    if run.returncode != 0:
        return None, f"the commands before @{kind}:{n} gave status {run.returncode}"
    with open(scratch, encoding="utf-8") as f:
        views = [v for v in json.load(f) if v["kind"] == kind]
    if n < 1 or n > len(views):
        return None, f"@{kind}:{n}: the layout holds {len(views)} view(s) of that kind"
    v = views[n - 1]
    if v["width"] == 0 or v["height"] == 0:
        return None, f"@{kind}:{n} is {v['width']} x {v['height']}: nothing to point at"
    return (v["x"] + v["width"] / 2, v["y"] + v["height"] / 2), None


def resolve_points(script, command, folder, env):
    """The script with every @Kind:N replaced by its view's centre, or the text of
    what went wrong. Commands are cut as the interpreter cuts them."""
    commands = [c.strip() for c in re.split(rb"[;\n]", script)]
    commands = [c for c in commands if c]
    for i, c in enumerate(commands):
        while (m := POINT.search(c)) is not None:
            kind, n = m.group(1).decode(), int(m.group(2))
            centre, problem = view_centre(command, folder, env, commands[:i], kind, n)
            if problem:
                return None, problem
            c = c[:m.start()] + f"{centre[0]!r} {centre[1]!r}".encode() + c[m.end():]
        commands[i] = c
    return b";".join(commands), None


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    probe, cases, name, work = sys.argv[1:]
    expectations = read_case(cases, name)

    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "out"))

    env = dict(os.environb)
    for var in (b"DISPLAY", b"WAYLAND_DISPLAY", b"QUORIN_SCRIPT", b"PROBE_URL"):
        env.pop(var, None)
    status = None
    command = [os.path.abspath(probe)]
    for key, text in expectations:
        if key == "script":
            env[b"QUORIN_SCRIPT"] = unescape(text)
        elif key == "args":
            here = shlex.quote(os.path.dirname(os.path.abspath(cases)))
            command += shlex.split(text.replace("{here}", here))
        elif key == "env":
            var, _, value = text.partition("=")
            env[var.encode()] = unescape(value)
        elif key == "fifo":
            os.mkfifo(os.path.join(folder, text))
        elif key == "status":
            status = int(text)
    if status is None:
        raise SystemExit(f"case {name!r} gives no status")

    if b"QUORIN_SCRIPT" in env and POINT.search(env[b"QUORIN_SCRIPT"]):
        script, problem = resolve_points(env[b"QUORIN_SCRIPT"], command, folder, env)
        if problem:
            print(f"case {name}: {problem}")
            return 1
        env[b"QUORIN_SCRIPT"] = script

    run = run_program(command, folder, env)
    out, err = run.stdout, run.stderr
    failures = []
    if run.returncode != status:
        failures.append(f"status {run.returncode}, expected {status}")

    stderr_checked = False
    for key, text in expectations:
        # A pattern keeps its backslashes for the regular expression.
        value = text.encode() if key in PATTERN_KEYS else unescape(text)
        if key == "stderr":
            stderr_checked = True
            if err != value + b"\n":
                failures.append(f"stderr is not the line {value!r}")
        elif key == "stderr-begins":
            stderr_checked = True
            if not err.startswith(value) or err.count(b"\n") != 1 or not err.endswith(b"\n"):
                failures.append(f"stderr is not one line beginning {value!r}")
        elif key == "stdout-empty":
            if out:
                failures.append("stdout is not empty")
        elif key == "stdout-begins":
            if not out.startswith(value):
                failures.append(f"stdout doesn't begin with {value!r}")
        elif key == "stdout-ends":
            if not out.endswith(value + b"\n"):
                failures.append(f"stdout doesn't end with the line {value!r}")
        elif key == "stdout-contains":
            if value not in out:
                failures.append(f"stdout doesn't hold {value!r}")
        elif key == "stdout-lacks":
            if value in out:
                failures.append(f"stdout holds {value!r}")
        elif key == "stdout-line":
            if value not in [line.lstrip(b" ") for line in out.split(b"\n")]:
                failures.append(f"no line of stdout is {value!r}")
        elif key == "stdout-match":
            if not re.search(value, out, re.MULTILINE):
                failures.append(f"stdout doesn't match {value!r}")
        elif key == "stdout-count":
            number, _, pattern = value.partition(b" ")
            if matching_lines(out, pattern) != int(number):
                failures.append(f"stdout has {matching_lines(out, pattern)} lines matching "
                                f"{pattern!r}, expected {int(number)}")
        elif key.startswith("file-"):
            path, _, rest = text.partition(" ")
            try:
                with open(os.path.join(folder, path), "rb") as f:
                    data = f.read()
            except OSError as e:
                failures.append(f"{path}: {e.strerror}")
                continue
            if key == "file-line":
                number, _, line = rest.partition(" ")
                lines = data.split(b"\n")
                n = int(number)
                if n > len(lines) or lines[n - 1] != unescape(line):
                    failures.append(f"{path}: line {n} is not {unescape(line)!r}")
            elif key == "file-match":
                if matching_lines(data, rest.encode()) == 0:
                    failures.append(f"{path}: no line matches {rest!r}")
            elif key == "file-count":
                number, _, pattern = rest.partition(" ")
                found = matching_lines(data, pattern.encode())
                if found != int(number):
                    failures.append(f"{path}: {found} lines match {pattern!r}, expected {number}")
            elif key == "file-begins":
                if not data.startswith(unescape(rest)):
                    failures.append(f"{path} doesn't begin with {unescape(rest)!r}")
            elif key == "file-pixel":
                x, y, r, g, b = (int(v) for v in rest.split())
                if png_pixel(data, x, y) != (r, g, b):
                    failures.append(f"{path}: pixel ({x}, {y}) is {png_pixel(data, x, y)}, "
                                    f"expected {(r, g, b)}")
            elif key == "file-png":
                w, h = (int(v) for v in rest.split())
                if png_size(data) != (w, h):
                    failures.append(f"{path}: PNG size {png_size(data)}, expected {(w, h)}")
    if not stderr_checked and err:
        failures.append("stderr is not empty")

    if failures:
        print(f"case {name}: " + "; ".join(failures))
        print("---- stdout ----")
        print(out.decode("utf-8", "replace"), end="")
        print("---- stderr ----")
        print(err.decode("utf-8", "replace"), end="")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
