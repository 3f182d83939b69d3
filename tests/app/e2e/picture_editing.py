"""Editing the first frame's slope in the picture: a corner added with a double
click and removed with a right click, a corner dragged, new regions drawn and
closed with a double click or Enter, drawing stopped with Escape, a corner
removed with Delete, and zooming and panning that leave the document alone."""
import clivo_e2e
from clivo_e2e import expect

EXTENT = [0.0, 0.0, 50.0, 15.0]  # the template's region 1


class Picture:
    """The window points of the first frame, from one `layout` run."""

    def __init__(self, case):
        case.run("layout out/first.json")
        self.views = clivo_e2e.layout(case.path("out/first.json"))
        draw = [v for v in self.views if v["kind"] == "Svg"][2]
        self.draw = (draw["x"] + draw["width"] / 2, draw["y"] + draw["height"] / 2)

    def at(self, x, y):
        px, py = clivo_e2e.picture_point(self.views, EXTENT, x, y)
        return f"{px:.4f} {py:.4f}"

    def draw_button(self):
        return f"{self.draw[0]:.4f} {self.draw[1]:.4f}"


def bars(out):
    return [clivo_e2e.status_and_name(t) for t in clivo_e2e.trees(out)]


def summary(out):
    return clivo_e2e.texts(clivo_e2e.trees(out)[-1])[-2]


def saved_corners(case, name):
    saved = clivo_e2e.json_file(case.path(f"out/{name}"))
    return [(float(p["x"]), float(p["y"])) for p in saved["regions"][0]["points"]]


def save(name):
    return f'; answer out/{name}; menu "File" "Save As…"'


def corners_added_and_removed(case):
    pic = Picture(case)
    _, out, _ = case.run(f"doubleclick {pic.at(7.5, 15)}; tree" + save("added.clivo"))
    expect(bars(out)[0] == ("Corner added", "Untitled — edited"), f"added: {bars(out)}")
    corners = saved_corners(case, "added.clivo")
    expect(corners == [(0, 0), (50, 0), (50, 5), (35, 5), (15, 15), (7.5, 15), (0, 15)],
           f"saved {corners}")

    _, out, _ = case.run(f"doubleclick {pic.at(7.5, 15)}; key cmd+z; tree")
    expect(bars(out)[0] == ("Undone", "Untitled"), f"undone: {bars(out)}")

    _, out, _ = case.run(f"rightclick {pic.at(35, 5)}; tree" + save("removed.clivo"))
    expect(bars(out)[0][0] == "Corner removed", f"removed: {bars(out)}")
    expect(len(saved_corners(case, "removed.clivo")) == 5, "the corner is still saved")

    _, out, _ = case.run(f"drag {pic.at(15, 15)} 30 0; tree; key cmd+z; tree")
    expect(bars(out)[0][1] == "Untitled — edited", f"dragged: {bars(out)}")
    expect(bars(out)[1] == ("Undone", "Untitled"), f"drag undone: {bars(out)}")


def regions_drawn(case):
    pic = Picture(case)
    _, out, _ = case.run(f"hover {pic.draw_button()}; wait 0.7; dump")
    last = [line for line in out.decode("utf-8").split("\n") if line.strip()][-1].strip()
    expect(last == "Tooltip Draw a region: click its corners in the picture",
           f"the third Svg is not the draw button: {last!r}")

    corners = f"click {pic.at(5, 20)}; click {pic.at(10, 20)}"
    _, out, _ = case.run(f"click {pic.draw_button()}; {corners}; doubleclick {pic.at(7.5, 23)}; tree")
    expect(bars(out)[0][0] == "Region 2 added", f"double click: {bars(out)}")
    expect(summary(out) == "2 regions · 1 soil", f"double click: {summary(out)}")

    _, out, _ = case.run(f"click {pic.draw_button()}; {corners}; click {pic.at(7.5, 23)}; "
                         "key enter; tree")
    expect(bars(out)[0][0] == "Region 2 added", f"Enter: {bars(out)}")

    _, out, _ = case.run(f"click {pic.draw_button()}; click {pic.at(5, 20)}; key escape; "
                         f"click {pic.at(10, 20)}; click {pic.at(7.5, 23)}; "
                         f"click {pic.at(5, 25)}; tree")
    expect(bars(out)[0] == ("Ready", "Untitled"), f"Escape: {bars(out)}")
    expect(summary(out) == "1 region · 1 soil", f"Escape: {summary(out)}")


def keys_and_navigation(case):
    pic = Picture(case)
    _, out, _ = case.run(f"click {pic.at(35, 5)}; key delete; tree" + save("deleted.clivo"))
    expect(bars(out)[0][1] == "Untitled — edited", f"Delete: {bars(out)}")
    expect(summary(out) == "1 region · 1 soil", f"Delete: {summary(out)}")
    expect(len(saved_corners(case, "deleted.clivo")) == 5, "Delete removed no corner")

    _, out, _ = case.run(f"wheel {pic.at(25, 7)} 0 120; tree; key cmd+2; drag {pic.at(25, 7)} "
                         "40 20; tree")
    expect([b[1] for b in bars(out)] == ["Untitled", "Untitled"], f"navigated: {bars(out)}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([corners_added_and_removed, regions_drawn,
                                     keys_and_navigation]))
