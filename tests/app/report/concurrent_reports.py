#!/usr/bin/env python3
"""Two HTML reports written at the same time never embed each other's figures.

usage: concurrent_reports.py CLIVO_TOOL WORK_FOLDER [ROUNDS]

Two examples, with the slip circles alone to keep each report to two figures,
are analysed once (`clivo-tool analyse`) and their reports written alone from
those results: the references. Then, ROUNDS times (50 unless given),
two `clivo-tool report ... --html` processes write the two reports at once,
sharing one home and data folder, as two programs of one user would; each page's
figures must be exactly those of its own reference. No data folder may be made
and nothing but the pages may be left in the work folder: the figures are made
in memory.
"""
import json
import os
import shutil
import subprocess
import sys

EXAMPLES = ("homogeneous", "p-circle")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def figures(path):
    """The page's figure lines, which embed the pictures."""
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line.startswith("<figure>")]


def main():
    tool, work = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    shutil.rmtree(work, ignore_errors=True)
    home = os.path.join(work, "home")
    out = os.path.join(work, "out")
    os.makedirs(home)
    os.makedirs(out)
    env = dict(os.environ, HOME=home)
    env.pop("XDG_DATA_HOME", None)

    def document(example):
        return os.path.join(work, example + ".clivo")

    def report(example, page):
        return [tool, "report", document(example), "--results",
                os.path.join(work, example + ".json"), "--html", page]

    references = {}
    for example in EXAMPLES:
        made = subprocess.run([tool, "example", example], env=env, capture_output=True,
                              timeout=600)
        if made.returncode != 0:
            fail(f"clivo-tool example {example} exited {made.returncode}")
        doc = json.loads(made.stdout)
        doc["runFem"] = False
        with open(document(example), "w", encoding="utf-8") as f:
            json.dump(doc, f)
        with open(os.path.join(work, example + ".json"), "w", encoding="utf-8") as f:
            done = subprocess.run([tool, "analyse", document(example)], env=env, stdout=f,
                                  stderr=subprocess.DEVNULL, timeout=600)
        if done.returncode != 0:
            fail(f"clivo-tool analyse of {example} exited {done.returncode}")
        page = os.path.join(work, example + "-reference.html")
        done = subprocess.run(report(example, page), env=env, capture_output=True, text=True,
                              timeout=600)
        if done.returncode != 0:
            fail(f"the reference report of {example} exited {done.returncode}: {done.stderr}")
        references[example] = figures(page)
        if len(references[example]) < 2:
            fail(f"the report of {example} has {len(references[example])} figures")
    if references[EXAMPLES[0]] == references[EXAMPLES[1]]:
        fail("the two examples' figures are the same: the test can't tell them apart")

    for n in range(rounds):
        pages = {example: os.path.join(out, example + ".html") for example in EXAMPLES}
        running = [subprocess.Popen(report(example, pages[example]), env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                   for example in EXAMPLES]
        for example, process in zip(EXAMPLES, running):
            _, errors = process.communicate(timeout=600)
            if process.returncode != 0:
                fail(f"round {n + 1}: the report of {example} exited {process.returncode}: "
                     f"{errors.decode('utf-8', 'replace')}")
        for example in EXAMPLES:
            if figures(pages[example]) != references[example]:
                fail(f"round {n + 1}: the report of {example} does not hold its own figures")
        left = sorted(os.listdir(out))
        if left != sorted(os.path.basename(p) for p in pages.values()):
            fail(f"round {n + 1}: the output folder holds {left}")
    if os.listdir(home):
        fail(f"the home folder holds {os.listdir(home)}: the figures went through files")
    print(f"{rounds} rounds: each report held its own figures")


if __name__ == "__main__":
    main()
