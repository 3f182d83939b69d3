#!/usr/bin/env python3
"""The report's HTML page as a browser reads it.

usage: report_in_browser.py CLIVO_TOOL CHROMIUM SCREENSHOT.png

clivo-tool writes the report of the comparison-of-methods example, and headless
Chromium loads it and dumps the document it built: one picture per figure
block, each a PNG data URL, the first 1800 x 1040 pixels, and the factors of
safety as the report's table gives them. Then a hostile document: the same
example saved as `a&b<c>".clivo`, titled with a script and with a soil named to
end an attribute. Had either text reached the page as markup, the script or the
onerror handler would have set the page's title to "pwned". Last, a screenshot of
the first page, written to SCREENSHOT.png for a person to look at.

Chromium's complaints about D-Bus on its standard error stream are expected.
"""
import base64
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

BROWSER_SECONDS = 60


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_tool(tool, args, env):
    done = subprocess.run([tool] + args, env=env, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        fail("clivo-tool %s exited %d: %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def browse(chromium, work, page, action):
    """Chromium's answer for the page, in a fresh profile folder, with `action`
    one of --dump-dom or --screenshot=FILE (with the window size)."""
    profile = tempfile.mkdtemp(dir=work, prefix="profile-")
    args = [chromium, "--headless", "--no-sandbox", "--disable-gpu",
            "--disable-background-networking", "--no-first-run",
            "--user-data-dir=" + profile] + action + ["file://" + page]
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=BROWSER_SECONDS)
    except subprocess.TimeoutExpired:
        fail("chromium took longer than %d s over %s" % (BROWSER_SECONDS, page))
    if done.returncode != 0:
        fail("chromium exited %d over %s: %s" % (done.returncode, page, done.stderr[-2000:]))
    return done.stdout


def figure_count(tool, document_args, env):
    lines = run_tool(tool, ["report-blocks"] + document_args, env).splitlines()
    return sum(1 for line in lines if line.startswith("figure "))


def check_pictures(dom, figures, what):
    sources = re.findall(r'<img\b[^>]*\bsrc="([^"]*)"', dom)
    if dom.count("<img") != figures or len(sources) != figures:
        fail("%s: %d <img and %d sources for %d figure blocks"
             % (what, dom.count("<img"), len(sources), figures))
    for src in sources:
        if not src.startswith("data:image/png;base64,iVBORw0KGgo"):
            fail("%s: a picture is no PNG data URL: %s" % (what, src[:60]))
    return sources


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail("the first figure is no PNG")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    tool, chromium, screenshot = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="clivo-report-browser-")
    try:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"))

        # The example's page.
        page = os.path.join(work, "out", "r.html")
        os.makedirs(os.path.dirname(page))
        run_tool(tool, ["report", "--example", "p-circle", "--html", page], env)
        figures = figure_count(tool, ["--example", "p-circle"], env)
        if figures < 1:
            fail("the report has no figure blocks")
        dom = browse(chromium, work, page, ["--dump-dom"])
        sources = check_pictures(dom, figures, "p-circle")
        first = base64.b64decode(sources[0].split(",", 1)[1])
        if png_size(first) != (1800, 1040):
            fail("the first figure is %d x %d, not 1800 x 1040" % png_size(first))
        # The published factors of the comparison, as the report's table states them.
        for method, factor in [("Bishop's simplified method", "2.081"),
                               ("Spencer's method", "2.075"),
                               ("Ordinary method of slices", "1.927")]:
            cells = "<td>%s</td><td>%s</td>" % (method, factor)
            if cells not in dom:
                fail("the page has no row " + cells)
        if "<title>Slope stability: Untitled</title>" not in dom:
            fail("the example's page has the wrong title element")

        # The hostile document.
        doc = json.loads(run_tool(tool, ["example", "p-circle"], env))
        doc["title"] = "<script>document.title='pwned'</script>"
        doc["soils"][0]["name"] = "\"><img src=x onerror=\"document.title='pwned'\">"
        folder = tempfile.mkdtemp(dir=work, prefix="hostile-")
        hostile = os.path.join(folder, "a&b<c>\".clivo")
        with open(hostile, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=2)
        hostile_page = os.path.join(work, "h.html")
        run_tool(tool, ["report", hostile, "--html", hostile_page], env)
        hostile_figures = figure_count(tool, [hostile], env)
        dom = browse(chromium, work, hostile_page, ["--dump-dom"])
        titles = re.findall(r"<title>.*?</title>", dom, re.S)
        expected = "<title>Slope stability: a&amp;b&lt;c&gt;\".clivo</title>"
        if titles != [expected]:
            fail("the hostile page's title elements are %r, not [%r]" % (titles, expected))
        if "<script" in dom:
            fail("the hostile page holds a <script element")
        check_pictures(dom, hostile_figures, "hostile")

        # The screenshot of the example's page.
        shot = os.path.join(work, "shot.png")
        browse(chromium, work, page, ["--window-size=1000,4000", "--screenshot=" + shot])
        with open(shot, "rb") as f:
            if png_size(f.read(24)) != (1000, 4000):
                fail("the screenshot is not 1000 x 4000")
        shutil.copyfile(shot, screenshot)
        print("ok: %d figures; screenshot in %s" % (figures, screenshot))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
