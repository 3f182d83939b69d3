"""Files whose names read like the shell's commands open as files, and a file
that isn't a document is refused by its name without changing anything."""
import shutil

import clivo_e2e
from clivo_e2e import expect

NAMES = ["close", "new", "template", "open", "example:homogeneous"]


def files_named_like_commands(case):
    gravel = case.fixture("gravel", "gravel.clivo")
    for name in NAMES:
        shutil.copy(gravel, case.path(name))
    _, out, _ = case.run("; ".join(f"open {name}; tree" for name in NAMES))
    bars = [clivo_e2e.status_and_name(t) for t in clivo_e2e.trees(out)]
    expect(bars == [(f"Opened {name}", name) for name in NAMES], f"the status bars read {bars}")


def not_a_document(case):
    with open(case.path("junk.txt"), "w", encoding="utf-8") as f:
        f.write("hello")
    _, out, _ = case.run("open junk.txt; tree")
    bars = [clivo_e2e.status_and_name(t) for t in clivo_e2e.trees(out)]
    expect(bars == [("Couldn't open junk.txt: it isn't JSON at line 1 column 1.", "Untitled")],
           f"the status bar reads {bars}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([files_named_like_commands, not_a_document]))
