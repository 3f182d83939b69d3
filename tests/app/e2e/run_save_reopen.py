"""A whole run of the gravel slope from the menus and keys: its status line,
the window's snapshot, Save As… into a new file, then the file opened again in
a second run and saved back without a dialog."""
import re

import clivo_e2e
from clivo_e2e import expect

FINISHED = re.compile(r"^Factor of safety: finite elements ([0-9]\.[0-9]{2}), "
                      r"Bishop 1\.68 \([0-9]+\.[0-9] s\)$")


def run_save_reopen(case):
    _, out, _ = case.run('menu "Examples" "Gravel Slope"; tree; key cmd+r; tree; wait; tree; '
                         'snapshot out/gravel.png; answer out/gravel; menu "File" "Save As…"; tree')
    trees = clivo_e2e.trees(out)
    expect(len(trees) == 4, f"{len(trees)} trees printed")
    bars = [clivo_e2e.status_and_name(t) for t in trees]
    expect(bars[0] == ("Gravel Slope", "Untitled"), f"after the load: {bars[0]}")
    expect(bars[1] == ("Analysing…", "Untitled"), f"while running: {bars[1]}")
    # The results panel's progress block: its own "Analysing…" and the first message.
    running = clivo_e2e.texts(trees[1])
    expect(running.count("Analysing…") == 2 and "Starting" in running,
           "no progress block while running:\n" + "\n".join(trees[1]))
    finished = FINISHED.match(bars[2][0])
    expect(finished and abs(float(finished.group(1)) - 1.68) <= 0.10,
           f"after the run: {bars[2]}")
    expect(bars[2][1] == "Untitled", f"after the run: {bars[2]}")
    expect(bars[3] == ("Saved gravel.clivo", "gravel.clivo"), f"after Save As…: {bars[3]}")

    expect(clivo_e2e.png_size(case.path("out/gravel.png")) == (2720, 1720),
           f"the snapshot is {clivo_e2e.png_size(case.path('out/gravel.png'))}")
    saved = clivo_e2e.json_file(case.path("out/gravel.clivo"))
    expect(saved == clivo_e2e.json_loads(case.tool_output("example", "gravel")),
           "out/gravel.clivo is not the gravel example")

    # The dialog queue is empty at Ctrl+S: "Saved" shows that no dialog was asked.
    _, out, _ = case.run('answer out/gravel.clivo; menu "File" "Open…"; tree; key cmd+s; tree')
    bars = [clivo_e2e.status_and_name(t) for t in clivo_e2e.trees(out)]
    expect(bars == [("Opened gravel.clivo", "gravel.clivo"), ("Saved gravel.clivo", "gravel.clivo")],
           f"the second run reads {bars}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([run_save_reopen]))
