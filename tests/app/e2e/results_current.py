"""Results are current while the document equals the one analysed: an edit
after a run shows the picture of the model and the results panel's note, and
an undo back to the analysed document brings the results back. The results
panel, scrolled down, shows its top again for another document's results."""
import clivo_e2e
from clivo_e2e import expect

STALE = "The model has changed since it was analysed."


def picture(tree):
    """The picture's line: the last Canvas of the tree but one, under the canvas
    of what follows the pointer."""
    return [line for line in tree if line.startswith("Canvas")][-2]


def edit_then_undo(case):
    _, out, _ = case.run('menu "Examples" "Homogeneous Slope"; key cmd+r; wait; tree; '
                         'click "Model"; click "Soils"; click field 1; type 7; key escape; '
                         'click "Results"; tree; key cmd+z; tree')
    analysed, edited, undone = clivo_e2e.trees(out)
    expect(STALE not in clivo_e2e.texts(analysed), "stale right after the run")
    expect(STALE in clivo_e2e.texts(edited), "no note of a changed model after the edit")
    expect(picture(edited) != picture(analysed), "the picture still shows the results")
    expect(STALE not in clivo_e2e.texts(undone), "still stale after the undo")
    expect(picture(undone) == picture(analysed),
           f"after the undo the picture is {picture(undone)}, not {picture(analysed)}")


def first_card_text(views):
    """The first Text inside the results panel's Scroll."""
    at = next(i for i, v in enumerate(views) if v["kind"] == "Scroll")
    scroll = views[at]
    text = next(v for v in views[at + 1:] if v["kind"] == "Text")
    return scroll, text


def panel_top_after_opening(case):
    case.run('menu "Examples" "Homogeneous Slope"; key cmd+r; wait; layout out/top.json; '
             'wheel 200 500 0 2000; layout out/down.json; menu "Examples" "Gravel Slope"; '
             'key cmd+r; wait; layout out/other.json')
    scroll, top = first_card_text(clivo_e2e.layout(case.path("out/top.json")))
    _, down = first_card_text(clivo_e2e.layout(case.path("out/down.json")))
    _, other = first_card_text(clivo_e2e.layout(case.path("out/other.json")))
    expect(top["height"] > 0 and top["y"] < scroll["y"] + 20, f"the first card's title at {top}")
    expect(down["height"] == 0, f"the wheel left the first card's title in view: {down}")
    expect(other == top, f"after another example's run the first card's title is at {other}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([edit_then_undo, panel_top_after_opening]))
