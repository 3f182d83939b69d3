"""The guide window from the menus, in one run of clivo: its topic list and
pages, a link and a row that switch the page, menu items that switch it while
it is open, the guide closed and opened again, and the pictures it writes into
the data folder, which the start page then shows."""
import os

import clivo_e2e
from clivo_e2e import expect

# Opening the guide writes its pictures under $XDG_DATA_HOME (home/.local/share).
ALLOWED = (".local",)
GUIDE = 'window "Clivo Guide"; tree'
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app",
                        "guide", "pictures")
ROWS = ["Getting started", "Tutorial: a first slope", "Tutorial: a canal, full and emptied",
        "Drawing the ground", "Soils", "Water", "Loads and earthquakes", "Reinforcement",
        "The mesh", "Reading the results", "Methods and limits", "Published comparisons",
        "The examples"]
PAGES = [
    'Markdown "Clivo" links ["Reading the results", "A first slope", "Drawing the ground"]',
    'Markdown "Tutorial: a first slope" links ["A canal, full and emptied"]',
    'Markdown "The mesh" links ["Reading the results"]',
    'Markdown "The examples" links []',
    'Markdown "Published comparisons" links []',
    'Markdown "Methods and limits" links ["The mesh", "Water", "Published comparisons"]',
]
SCRIPT = "; ".join([
    'menu "Help" "Clivo Guide"', "wait", GUIDE,
    'click "A first slope"', "tree",
    'click "The mesh"', "tree",
    'window main', 'menu "Help" "About the Examples"', GUIDE, "window main", "dump",
    'window main', 'menu "Published" "About These Comparisons"', GUIDE,
    "close window", 'menu "Help" "Methods and Limits"', GUIDE,
    'window main', 'menu "Help" "Clivo Guide"', 'window "Clivo Guide"', "snapshot out/guide.png",
])


def printed(out):
    """What the run printed, cut where a line starts at the margin: the guide's
    trees (from their Window line) and the main window's dump (from its menu
    bar's line), each as its lines without indentation."""
    parts = []
    for line in out.decode("utf-8").split("\n"):
        if line and not line.startswith(" "):
            if line.startswith(('Window "', "MenuBar ")):
                parts.append([])
        if parts and line.strip():
            parts[-1].append(line.strip())
    return parts


def guide_from_the_menus(case):
    _, out, _ = case.run(SCRIPT, allowed=ALLOWED)
    parts = printed(out)
    expect(len(parts) == 7, f"{len(parts)} trees printed:\n" + out.decode("utf-8"))
    dump = parts.pop(4)
    for tree, page in zip(parts, PAGES):
        expect(tree[0] == 'Window "Clivo Guide"', f"a tree of {tree[0]!r}")
        expect(clivo_e2e.texts(tree) == ROWS, f"the topic list reads {clivo_e2e.texts(tree)}")
        shown = [line for line in tree if line.startswith("Markdown ")]
        expect(shown == [page], f"the guide shows {shown}, not {page!r}")
    # A menu item while the guide is open switches its page in the same window.
    windows = [line for line in dump if line.startswith("Window ")]
    expect(windows == ["Window Clivo Guide 980x720"], f"the main window's dump lists {windows}")

    folder = os.path.join(case.home, ".local", "share", "Clivo", "guide")
    names = sorted(os.listdir(PICTURES))
    expect(len(names) == 14 and sorted(os.listdir(folder)) == names,
           f"the data folder holds {sorted(os.listdir(folder))}")
    for name in names:
        with open(os.path.join(folder, name), "rb") as written, \
                open(os.path.join(PICTURES, name), "rb") as carried:
            expect(written.read() == carried.read(), f"{name} differs from the carried picture")
    size = clivo_e2e.png_size(case.path("out/guide.png"))
    expect(size == (1960, 1440), f"the guide's snapshot is {size}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([guide_from_the_menus]))
