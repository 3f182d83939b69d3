"""The first frame: the menu bar, the toolbar's picker, the model panel's tabs,
the status bar on the template section, no confirm bar; and the layout of the side column and the
picture in the 1360 × 860 window."""
import clivo_e2e
from clivo_e2e import expect


def first_tree(case):
    _, out, _ = case.run("tree")
    trees = clivo_e2e.trees(out)
    expect(len(trees) == 1, f"{len(trees)} trees printed")
    tree = trees[0]
    expect(tree[0] == "MenuBar (drawn) File Edit Analysis View Examples Published Help",
           f"the first line is {tree[0]!r}")
    for line in ('Text "Ready"', 'Text "1 region · 1 soil"', 'Text "Untitled"'):
        expect(line in tree, f"no line {line}")
    picker = tree.index("Picker")
    expect(tree[picker + 1:picker + 3] == ['Text "Model"', 'Text "Results"'],
           f"the picker holds {tree[picker + 1:picker + 3]}")
    tabs = ["Geometry", "Soils", "Water", "Loads", "Support", "Analysis"]
    shown = clivo_e2e.texts(tree)
    expect(any(shown[i:i + 6] == tabs for i in range(len(shown))),
           "no tabs of the model panel:\n" + "\n".join(tree))
    expect(clivo_e2e.status_and_name(tree) == ("Ready", "Untitled"),
           f"the status bar reads {clivo_e2e.status_and_name(tree)}")
    expect(not any("Save the changes to" in line for line in tree), "a confirm bar is shown")


def first_layout(case):
    case.run("layout out/l.json")
    views = clivo_e2e.layout(case.path("out/l.json"))
    picker = next(v for v in views if v["kind"] == "Picker")
    side = [v for v in views if v["kind"] == "VStack" and v["width"] == 470.0 and v["x"] == 0.0]
    expect(side, "no VStack 470 wide at x 0")  # the side column, then the panel within it
    expect(side[0]["y"] >= picker["y"] + picker["height"], f"the side column is at {side[0]}")
    canvas = clivo_e2e.largest(views, "Canvas")
    expect(canvas["x"] + canvas["width"] == 1360.0, f"the picture is at {canvas}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([first_tree, first_layout]))
