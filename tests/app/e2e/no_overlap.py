"""Checks a layout file of clivo's main window: the side column's views stay
above the status bar, and the status bar's views inside the window and clear
of each other.

usage: python3 no_overlap.py LAYOUT.json WIDTH
Exits 1 with the views that break it.
"""
import json
import sys


def bottom(v):
    return v["y"] + v["height"]


def right(v):
    return v["x"] + v["width"]


def main():
    views = json.load(open(sys.argv[1], encoding="utf-8"))
    width = float(sys.argv[2])
    # The window's VStack holds the toolbar, the work area and the status bar
    # at depth 3; the work area's first child is the side column.
    rows = [v for v in views if v["depth"] == 3 and v["kind"] == "HStack"]
    status = rows[-1]
    at = views.index(status)
    column_at = next(i for i, v in enumerate(views)
                     if v["depth"] == 4 and v["kind"] == "VStack" and v["x"] == 0)
    problems = []
    for v in views[column_at:]:
        if v is not views[column_at] and v["depth"] <= 4:
            break
        if v["height"] > 0 and bottom(v) > status["y"] + 0.05:
            problems.append(f"{v['kind']} at y {v['y']}-{bottom(v)} reaches the status bar "
                            f"at {status['y']}")
    bar = [v for v in views[at + 1:] if v["depth"] == 4]
    for v in bar:
        if right(v) > width + 0.05:
            problems.append(f"the status bar's {v['kind']} ends at x {right(v)}, past {width}")
    for a, b in zip(bar, bar[1:]):
        if right(a) > b["x"] + 0.05:
            problems.append(f"the status bar's {a['kind']} runs into its {b['kind']}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
