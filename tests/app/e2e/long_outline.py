"""A region whose outline is a surveyed ground line of 40 000 corners, selected
on the Geometry tab: a frame declares no more views than for 400 corners; the
corner list still scrolls over every corner; and a field being edited keeps
its focus, its text and its Tab order while its row is scrolled away."""
import math
import re

import clivo_e2e
from clivo_e2e import expect


def long_outline(case, corners):
    """homogeneous with its region's outline a rough ground line of `corners`
    corners from x 0 to 400 m over a flat base; answers the file's name."""
    name = f"long{corners}.clivo"
    path = case.fixture("homogeneous", name)
    document = clivo_e2e.json_file(path)
    surveyed = corners - 2
    points = []
    for i in range(surveyed):
        x = 400.0 * i / (surveyed - 1)
        points.append({"x": f"{x:.3f}", "y": f"{5 + x / 20 + math.sin(i * 0.37):.3f}"})
    points += [{"x": "400", "y": "0"}, {"x": "0", "y": "0"}]
    document["regions"][0]["points"] = points
    with open(path, "w", encoding="utf-8") as f:
        clivo_e2e.json.dump(document, f)
    return name


def corner_rows(tree):
    """The corner numbers the corner list of a tree or a dump declares, in order."""
    at = next(i for i, line in enumerate(tree) if line.startswith('Text "CORNERS OF SLOPE"'))
    return [int(m.group(1)) for line in tree[at:]
            if (m := re.match(r'^Text "(\d+)"(?: \[.*\])?$', line))]


def views_do_not_grow(case):
    counts = []
    for corners in (400, 40000):
        name = long_outline(case, corners)
        case.run(f"open {name}; layout out/{corners}.json")
        counts.append(len(clivo_e2e.layout(case.path(f"out/{corners}.json"))))
    expect(counts[0] == counts[1] and counts[1] < 1000,
           f"views laid out for 400 and 40 000 corners: {counts}")


def the_list_scrolls_over_every_corner(case):
    name = long_outline(case, 40000)
    _, out, _ = case.run(f"open {name}; wheel 200 600 0 300000; dump")
    dump = out.decode("utf-8")
    # The list's stack: as high as all the rows, whatever it declares.
    heights = re.findall(r"\n {18}Scroll \[[^\]]*\]\n {20}VStack \[-?[\d.]+,-?[\d.]+ [\d.]+x([\d.]+)\]",
                         dump)
    expect(len(heights) == 2, f"{len(heights)} lists in the Geometry tab")
    pitch = float(heights[1]) / 40000
    expect(25 < pitch < 35, f"the corner list is {heights[1]} px high: {pitch} a row")
    shown = corner_rows([line.strip() for line in dump.split("\n")])
    expect(shown and abs(shown[0] - 300000 / pitch) < 20 and len(shown) < 60,
           f"scrolled by 300 000 px the list declares corners {shown[:3]} … {shown[-3:]}")


def the_focused_row_stays(case):
    name = long_outline(case, 40000)
    # Corner 1's x gets a 7 and keeps the focus while the list scrolls away;
    # Tab twice then reaches corner 2's x; scrolled back, corner 1 holds the 7.
    _, out, _ = case.run(f"open {name}; click field 4; type 7; wheel 200 600 0 300000; tree; "
                         "key tab; key tab; tree; key escape; wheel 200 600 0 -300000; tree")
    away, tabbed, back = clivo_e2e.trees(out)
    expect('TextField "" = "0.0007" focused' in away, "corner 1's field lost its focus or text")
    expect(corner_rows(away)[:2] == [1, 2] and corner_rows(away)[2] > 10000,
           f"scrolled away the list declares {corner_rows(away)[:4]}")
    expect('TextField "" = "0.010" focused' in tabbed, "Tab didn't reach corner 2's x")
    expect('TextField "" = "0.0007"' in back, "corner 1's x doesn't hold the 7")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([views_do_not_grow, the_list_scrolls_over_every_corner,
                                     the_focused_row_stays]))
