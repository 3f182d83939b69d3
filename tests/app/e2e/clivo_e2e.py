"""What the application's script tests share: running clivo in a case's own
folder, and reading what it printed and wrote.

A test file is a list of cases run by main(): each case is a function taking a
Case, which makes a fresh working folder (with an empty out/ and a home folder
inside it) that the case's runs share. Case.run starts clivo with QUORIN_SCRIPT
and answers (status, stdout, stderr); after every run the home folder must
hold nothing but the names the case allows, so no run leaves a data folder
behind unless the case says so.

usage: python3 TEST.py CLIVO CLIVO_TOOL WORK
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys

# Variables a case never inherits: no display, no data folder, no statistics.
UNSET = ("DISPLAY", "WAYLAND_DISPLAY", "QUORIN_SCRIPT", "CLIVO_DATA", "CLIVO_STATS_URL")


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Case:
    def __init__(self, name, clivo, tool, work):
        self.name = name
        self.clivo = clivo
        self.tool = tool
        self.folder = os.path.join(work, name)
        shutil.rmtree(self.folder, ignore_errors=True)
        self.home = os.path.join(self.folder, "home")
        for sub in ("out", "home"):
            os.makedirs(os.path.join(self.folder, sub))

    def path(self, name):
        return os.path.join(self.folder, name)

    def names(self):
        """The names in the working folder, hidden ones included."""
        return sorted(os.listdir(self.folder))

    def environment(self, extra):
        env = dict(os.environ)
        for name in UNSET:
            env.pop(name, None)
        env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": self.path("cache"),
            "XDG_CONFIG_HOME": self.path("config"),
            "NO_PROXY": "127.0.0.1",
            "LANG": "C.UTF-8",
        })
        env.update(extra or {})
        return env

    def run(self, script, args=(), env=None, allowed=(), status=0, stderr=b"", preexec=None):
        """Runs clivo with the script (None: QUORIN_SCRIPT unset) and answers
        (status, stdout, stderr). Checks the status and standard error when they
        are given (None: not checked), and the home folder after the run.
        `preexec` runs in the child before clivo starts (a resource limit)."""
        environment = self.environment(env)
        if script is not None:
            environment["QUORIN_SCRIPT"] = script
        run = subprocess.run([self.clivo, *args], cwd=self.folder, env=environment,
                             capture_output=True, timeout=240, preexec_fn=preexec)
        result = (run.returncode, run.stdout, run.stderr)
        left = sorted(set(os.listdir(self.home)) - set(allowed))
        expect(not left, f"the run left {left} in the home folder")
        if status is not None:
            expect(run.returncode == status,
                   f"status {run.returncode}, expected {status}\n" + shown(result))
        if stderr is not None:
            expect(run.stderr == stderr, f"stderr is not {stderr!r}\n" + shown(result))
        return result

    def fixture(self, example, name):
        """`clivo-tool example EXAMPLE > NAME` in the working folder."""
        with open(self.path(name), "wb") as f:
            subprocess.run([self.tool, "example", example], stdout=f, check=True)
        return self.path(name)

    def tool_output(self, *args):
        return subprocess.run([self.tool, *args], capture_output=True, check=True).stdout


def shown(result):
    status, out, err = result
    return (f"---- status {status}; stdout ----\n" + out.decode("utf-8", "replace") +
            "---- stderr ----\n" + err.decode("utf-8", "replace"))


# ---- The tree dumps ----

def trees(out):
    """The dumps of the tree in standard output, each as its lines without
    indentation: a dump runs from its menu bar's line to the next one."""
    dumps = []
    for line in out.decode("utf-8").split("\n"):
        if line.startswith("MenuBar "):
            dumps.append([])
        if dumps and line.strip():
            dumps[-1].append(line.strip())
    return dumps


def texts(tree):
    """The texts of the tree's Text views, in order."""
    found = []
    for line in tree:
        m = re.match(r'^Text "((?:[^"\\]|\\.)*)"', line)
        if m:
            found.append(m.group(1))
    return found


def status_and_name(tree):
    """The status bar's first and last texts: the status and the document's name
    (the last two texts of the tree are the summary and the name)."""
    t = texts(tree)
    return t[-3], t[-1]


# ---- Files ----

def png_size(path):
    with open(path, "rb") as f:
        data = f.read(24)
    expect(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is not a PNG")
    return struct.unpack(">II", data[16:24])


def json_file(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def json_loads(data):
    return json.loads(data.decode("utf-8"))


def layout(path):
    return json_file(path)


def largest(views, kind):
    of_kind = [v for v in views if v["kind"] == kind]
    expect(of_kind, f"no {kind} in the layout")
    return max(of_kind, key=lambda v: v["width"] * v["height"])


# ---- Points in the picture ----

def model_extent(document):
    """[xmin, ymin, xmax, ymax] of the regions of a document read from its JSON
    whose corners all read as numbers, three at least; [0, 0, 40, 20] for none."""
    xs, ys = [], []
    for region in document.get("regions", []):
        try:
            points = [(float(p["x"]), float(p["y"])) for p in region["points"]]
        except (KeyError, ValueError):
            continue
        if len(points) >= 3:
            xs += [x for x, _ in points]
            ys += [y for _, y in points]
    if not xs:
        return [0.0, 0.0, 40.0, 20.0]
    return [min(xs), min(ys), max(xs), max(ys)]


def picture_point(views, extent, x, y):
    """The window point that shows the model point (x, y) in the picture (the
    largest Canvas of a layout), under the fit that every load requests."""
    canvas = largest(views, "Canvas")
    w, h = canvas["width"], canvas["height"]
    xmin, ymin, xmax, ymax = extent
    scale = min(max(w - 130, 50) / max(xmax - xmin, 1e-6),
                max(h - 150, 50) / max(ymax - ymin, 1e-6))
    cx, cy = (xmin + xmax) / 2, (ymin + ymax) / 2 + 10 / scale
    return (canvas["x"] + (x - cx) * scale + w / 2, canvas["y"] + h / 2 - (y - cy) * scale)


# ---- The runner ----

def main(cases):
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    clivo, tool, work = (os.path.abspath(a) for a in sys.argv[1:])
    failed = 0
    for case in cases:
        try:
            case(Case(case.__name__, clivo, tool, work))
        except Failure as e:
            failed += 1
            print(f"case {case.__name__}: {e}")
    return 1 if failed else 0
