"""File › New Slope…: the window and its fields, Create with typed values (the
saved section's corners), the toggles and a zero depth, Create on an edited
document through the confirm bar, the values kept between openings, Create
refused while a field isn't a number or holds one the template would change,
or while the section's corners as stored would leave a face that the finite
elements hold as the ground's side or lie out of the run's reach, no corner repeated, Create
kept in its place when the line shows, and Escape closing the window."""
import re

import clivo_e2e
from clivo_e2e import expect

OPEN = 'key cmd+shift+n; window "New Slope"'
# Height 20 and slope 3 typed over the defaults.
TYPED = 'click field 1; key cmd+a; type 20; click field 2; key cmd+a; type 3'
EDIT = 'click "Soils"; click field 1; type 7; key escape'
WINDOW_LINE = "Window New Slope 400x380"


def lines(out):
    return [line.strip() for line in out.decode("utf-8").split("\n") if line.strip()]


def in_order(tree, wanted):
    """Whether the wanted lines appear in the tree in that order."""
    at = 0
    for line in tree:
        if at < len(wanted) and line == wanted[at]:
            at += 1
    return at == len(wanted)


def fields_shown(height, slope):
    return ['Text "Height of the slope"', f'TextField "" = "{height}"', 'Text "m"',
            'Text "Slope: horizontal for 1 vertical"', f'TextField "" = "{slope}"',
            'Text "Width of the crest"', 'TextField "" = "15"', 'Text "m"',
            'Text "Depth of ground below the toe"', 'TextField "" = "5"', 'Text "m"',
            'Text "Width beyond the toe"', 'TextField "" = "15"', 'Text "m"',
            'Toggle "A different soil below the toe" = false',
            'Toggle "The slope faces left" = false',
            'Text "With no depth below the toe, the slope stands on a firm base at toe level."',
            'Button "Create"']


def saved_regions(case, name):
    return clivo_e2e.json_file(case.path(f"out/{name}.clivo"))["regions"]


def corners(region):
    return [(float(p["x"]), float(p["y"])) for p in region["points"]]


def field(number, typed):
    return f"click field {number}; key cmd+a; type {typed}"


def expect_refused(case, what, typing, said):
    """Create after the typing keeps the window open with the line, and the
    document as it was."""
    _, out, _ = case.run(f'{OPEN}; {typing}; click "Create"; tree; window main; dump; tree')
    shown = lines(out)
    expect(WINDOW_LINE in shown, f"{what}: Create closed the window")
    expect(f'Text "{said}"' in shown, f"{what}: the window reads:\n" + out.decode("utf-8"))
    status = clivo_e2e.status_and_name(clivo_e2e.trees(out)[-1])
    expect(status == ("Ready", "Untitled"), f"{what}: the status bar reads {status}")


def window_and_fields(case):
    _, out, _ = case.run("key cmd+shift+n; dump")
    expect(lines(out)[-1] == WINDOW_LINE, f"the dump ends with {lines(out)[-1]!r}")
    _, out, _ = case.run(f"{OPEN}; tree")
    expect(in_order(lines(out), fields_shown(10, 2)),
           "the window reads:\n" + out.decode("utf-8"))


def create_saves_the_typed_section(case):
    _, out, _ = case.run(f'{OPEN}; {TYPED}; click "Create"; window main; dump; tree; tree; '
                         f'answer out/t; menu "File" "Save As…"; {OPEN}; tree')
    shown = lines(out)
    # A window's own tree lists no windows, and it has no menu bar line: it
    # reads as the end of the main window's dump before it.
    expect(WINDOW_LINE not in shown, "the window is still open after Create")
    tree = clivo_e2e.trees(out)[1]
    expect(clivo_e2e.status_and_name(tree) == ("New slope", "Untitled"),
           f"the status bar reads {clivo_e2e.status_and_name(tree)}")
    regions = saved_regions(case, "t")
    expect(corners(regions[0]) == [(0, 0), (90, 0), (90, 5), (75, 5), (15, 25), (0, 25)],
           f"region 1 has the corners {corners(regions[0])}")
    expect(in_order(shown, fields_shown(20, 3)), "the reopened window lost the typed values")


def create_closes_the_window(case):
    _, out, _ = case.run(f'{OPEN}; click "Create"; window main; dump')
    expect(WINDOW_LINE not in lines(out), "the window is still open after Create")


def toggles_and_depth(case):
    _, out, _ = case.run(f'{OPEN}; click "A different soil below the toe"; click "Create"; '
                         'window main; tree')
    expect("2 regions · 2 soils" in clivo_e2e.texts(clivo_e2e.trees(out)[-1]),
           "no \"2 regions · 2 soils\" after the toggle")
    case.run(f'{OPEN}; click field 4; key cmd+a; type 0; click "Create"; window main; '
             'answer out/d; menu "File" "Save As…"')
    regions = saved_regions(case, "d")
    expect(len(regions) == 1 and len(regions[0]["points"]) == 4,
           f"a zero depth gives {[corners(r) for r in regions]}")


def create_on_an_edited_document(case):
    _, out, _ = case.run(f'{EDIT}; {OPEN}; {TYPED}; click "Create"; window main; tree; dump; '
                         f'click "Cancel"; tree; tree; {OPEN}; tree')
    asked, _, cancelled, _ = clivo_e2e.trees(out)
    expect('Text "Save the changes to Untitled?"' in asked, "no confirm bar after Create")
    expect(WINDOW_LINE not in lines(out), "the window stays open beside the confirm bar")
    expect(clivo_e2e.status_and_name(cancelled)[1] == "Untitled — edited",
           f"after Cancel the name reads {clivo_e2e.status_and_name(cancelled)[1]!r}")
    expect(in_order(lines(out), fields_shown(20, 3)), "Cancel lost the typed values")
    _, out, _ = case.run(f'{EDIT}; {OPEN}; click "Create"; window main; '
                         'click "Don\'t Save"; tree')
    expect(clivo_e2e.status_and_name(clivo_e2e.trees(out)[-1]) == ("New slope", "Untitled"),
           "Don't Save did not load the section")


def close_keeps_the_values(case):
    _, out, _ = case.run(f'{OPEN}; {TYPED}; close window; window main; dump; {OPEN}; tree')
    shown = lines(out)
    expect(WINDOW_LINE not in shown, "the window is still open after its close")
    expect(in_order(shown, fields_shown(20, 3)), "the close lost the typed values")


def refused_field_keeps_the_window(case):
    """A field that isn't a number, or holds one the template would change,
    keeps the window open with a line that names it, and the document as it was."""
    unreadable = "isn't a number: write it in digits, with a point for decimals, as 12.5."
    for typed, number, said in (("abc", 1, f"The height of the slope {unreadable}"),
                                ("12,5", 1, f"The height of the slope {unreadable}"),
                                ("", 5, f"The width beyond the toe {unreadable}"),
                                ("-5", 1, "The height of the slope must be at least 0.1 m."),
                                ("0.09", 1, "The height of the slope must be at least 0.1 m."),
                                ("-0.5", 2, "The slope can't be negative."),
                                ("0", 3, "The width of the crest must be at least 0.1 m."),
                                ("-1", 4, "The depth below the toe can't be negative."),
                                ("-3", 5, "The width beyond the toe can't be negative.")):
        typing = f"type {typed}" if typed else "key backspace"
        expect_refused(case, repr(typed), f"click field {number}; key cmd+a; {typing}", said)
    _, out, _ = case.run(f"{OPEN}; tree")
    expect(not any("isn't a number" in line for line in lines(out)),
           "the line shows while every field reads")
    # The least numbers the template keeps are taken as they stand.
    case.run(f'{OPEN}; click field 1; key cmd+a; type 0.1; click field 2; key cmd+a; type 0; '
             'click field 3; key cmd+a; type 0.1; click "Create"; window main; '
             'answer out/least; menu "File" "Save As…"')
    regions = saved_regions(case, "least")
    expect(corners(regions[0]) == [(0, 0), (15.1, 0), (15.1, 5), (0.1, 5), (0.1, 5.1), (0, 5.1)],
           f"the least numbers give {corners(regions[0])}")


VERTICAL = ("A vertical face needs ground beyond its toe: give a depth below the toe and a "
            "width beyond it.")
MIRRORED = 'click "The slope faces left"'


def vertical_face_needs_ground_beyond(case):
    """A vertical face with no ground beyond its toe would be the ground's
    outermost side, held as a cut, so Create keeps the window open; with ground
    beyond the toe the face stands inside the section and is built, either way
    the slope faces. So is a face whose toe is the section's end and whose run
    lies within a millionth of the section's width, which the finite elements
    would hold wholly; one whose run is more is built and stands free. The check
    comes after every field reads and is in bounds."""
    crest = field(3, 200)
    for what, typing, said in (
            ("slope 0, depth 0", f"{field(2, 0)}; {field(4, 0)}", VERTICAL),
            ("crest 200, slope 1e-5, depth 0: a run of 0.0001 in 200.0001 m",
             f"{crest}; {field(2, '1e-5')}; {field(4, 0)}", VERTICAL),
            ("mirrored, crest 200, slope 1e-5, depth 0",
             f"{MIRRORED}; {crest}; {field(2, '1e-5')}; {field(4, 0)}", VERTICAL),
            ("crest 200, slope 1e-5, width beyond 0: the face over a vertical side",
             f"{crest}; {field(2, '1e-5')}; {field(5, 0)}", VERTICAL),
            ("crest 100, slope 1e-5, depth 0: a run of 0.0001 in 100.0001 m",
             f"{field(3, 100)}; {field(2, '1e-5')}; {field(4, 0)}", VERTICAL),
            ("mirrored, crest 100, slope 1e-5, depth 0",
             f"{MIRRORED}; {field(3, 100)}; {field(2, '1e-5')}; {field(4, 0)}", VERTICAL),
            ("slope -0, depth 0", f"{field(2, '-0')}; {field(4, 0)}", VERTICAL),
            ("slope 0.0, width beyond 0", f"{field(2, '0.0')}; {field(5, 0)}", VERTICAL),
            ("mirrored, slope 0, depth 0", f"{MIRRORED}; {field(2, 0)}; {field(4, 0)}", VERTICAL),
            ("mirrored, slope 0, width beyond 0", f"{MIRRORED}; {field(2, 0)}; {field(5, 0)}",
             VERTICAL),
            ("slope 0, depth 0, a crest of 0", f"{field(2, 0)}; {field(4, 0)}; {field(3, 0)}",
             "The width of the crest must be at least 0.1 m.")):
        expect_refused(case, what, typing, said)
    # Ground beyond the toe (the default depth 5 and width 15) puts the face at
    # x = 15 of a 30 m section; a slope just off vertical needs none.
    for name, slope, typing, wanted in (
            ("vertical", "0", "", [(0, 0), (30, 0), (30, 5), (15, 5), (15, 15), (0, 15)]),
            ("mirrored", "0", MIRRORED, [(30, 0), (0, 0), (0, 5), (15, 5), (15, 15), (30, 15)]),
            ("steep", "0.001", field(4, 0), [(0, 0), (15.01, 0), (15, 10), (0, 10)]),
            # A run of 0.0001 in a section of 100 m is no longer within its
            # millionth, nor is a run of 0.001 in 200.001 m.
            ("run-beyond", "1e-5", f"{field(3, '99.9999')}; {field(4, 0)}",
             [(0, 0), (100, 0), (99.9999, 10), (0, 10)]),
            ("run-beyond-left", "1e-5", f"{MIRRORED}; {field(3, '99.9999')}; {field(4, 0)}",
             [(100, 0), (0, 0), (0.0001, 10), (100, 10)]),
            ("crest-200", "1e-4", f"{crest}; {field(4, 0)}",
             [(0, 0), (200.001, 0), (200, 10), (0, 10)])):
        steps = [OPEN, typing, field(2, slope), 'click "Create"',
                 f'window main; answer out/{name}; menu "File" "Save As…"']
        case.run("; ".join(step for step in steps if step))
        regions = saved_regions(case, name)
        expect(len(regions) == 1 and corners(regions[0]) == wanted,
               f"{name} gives {[corners(r) for r in regions]}")

    # Crest 15 and slope 1e-5 with no depth: a run of 0.0001 in 15.0001 m stands
    # free along the whole face, as a face of run 0.1 (finite elements 0.348);
    # held along its lowest 1.5 m, it stood at 0.412.
    _, out, _ = case.run(f'{OPEN}; {field(2, "1e-5")}; {field(4, 0)}; click "Create"; '
                         'window main; key cmd+r; wait; tree')
    (tree,) = clivo_e2e.trees(out)
    status = clivo_e2e.status_and_name(tree)[0]
    found = re.match(r"^Factor of safety: finite elements (\d+\.\d+),", status)
    expect(found and abs(float(found.group(1)) - 0.348) <= 0.05 * 0.348,
           f"the status line reads {status!r}")


def outline_as_stored(case):
    """The section is judged by its corners as the template stores them, to 4
    decimals: a run of the face or a width beyond the toe that rounds away is
    none, so the vertical face is refused as if 0 had been typed, either way the
    slope faces; a depth that rounds away is built as no depth; no section is
    built out of the run's reach, and none with a repeated corner."""
    far = "The ground would be more than 1000 km wide or high: give smaller sizes."
    rows = []
    for facing in ("", f"{MIRRORED}; "):
        # A run of the face that rounds away, with no depth: the block of slope 0.
        for slope in ("1e-6", "1e-9", "1e-300", "5e-324"):
            rows.append((f"{facing}slope {slope}, depth 0",
                         f"{facing}{field(2, slope)}; {field(4, 0)}", VERTICAL))
        # A width beyond the toe that rounds away, under a vertical face.
        for width in ("1e-9", "4e-5"):
            rows.append((f"{facing}slope 0, width beyond {width}",
                         f"{facing}{field(2, 0)}; {field(5, width)}", VERTICAL))
    rows += [
        ("a depth that rounds away under a vertical face", f"{field(2, 0)}; {field(4, '1e-9')}",
         VERTICAL),
        ("a height of 10000 km", field(1, "1e7"), far),
        ("a crest of 1e20 m, which swallows the face's run", field(3, "1e20"), far),
        ("a run of 1e300 for a height of 1e10: a product past the floats",
         f"{field(1, '1e10')}; {field(2, '1e300')}", far),
        ("facing left, a width beyond of 1e20 m, which swallows the crest",
         f"{MIRRORED}; {field(5, '1e20')}", far),
    ]
    for what, typing, said in rows:
        expect_refused(case, what, typing, said)

    # Built: a depth that rounds away is no depth, either way the slope faces and
    # with a foundation soil asked for; a depth written 0.0001 is kept; the
    # least run that stays off vertical.
    for name, typing, wanted in (
            ("shallow", field(4, "1e-9"), [[(0, 0), (35, 0), (15, 10), (0, 10)]]),
            ("shallow-left", f"{MIRRORED}; {field(4, '1e-9')}",
             [[(35, 0), (0, 0), (20, 10), (35, 10)]]),
            ("shallow-foundation", f'click "A different soil below the toe"; {field(4, "4e-5")}',
             [[(0, 0), (35, 0), (15, 10), (0, 10)]]),
            ("thin", field(4, "5e-5"),
             [[(0, 0), (50, 0), (50, 0.0001), (35, 0.0001), (15, 10), (0, 10)]]),
            ("steepest", f"{field(2, '1e-5')}; {field(4, 0)}",
             [[(0, 0), (15.0001, 0), (15, 10), (0, 10)]]),
            # With no width beyond the toe (or one that rounds away) under a face
            # that isn't vertical, the face runs down to the side: the toe's
            # corner is listed once.
            ("no-width", field(5, 0), [[(0, 0), (35, 0), (35, 5), (15, 15), (0, 15)]]),
            ("no-width-left", f"{MIRRORED}; {field(5, '1e-9')}",
             [[(35, 0), (0, 0), (0, 5), (20, 15), (35, 15)]]),
            ("no-width-foundation", f'click "A different soil below the toe"; {field(5, 0)}',
             [[(0, 5), (35, 5), (15, 15), (0, 15)], [(0, 0), (35, 0), (35, 5), (0, 5)]])):
        case.run(f'{OPEN}; {typing}; click "Create"; window main; answer out/{name}; '
                 'menu "File" "Save As…"')
        regions = saved_regions(case, name)
        expect([corners(r) for r in regions] == wanted,
               f"{name} gives {[corners(r) for r in regions]}")

    # The section of a depth that rounds away is analysed as it stands.
    _, out, _ = case.run(f'{OPEN}; {field(4, "1e-9")}; click "Create"; window main; key cmd+r; '
                         'wait; tree')
    (tree,) = clivo_e2e.trees(out)
    status = clivo_e2e.status_and_name(tree)[0]
    expect(re.match(r"^Factor of safety: finite elements 1\.37, Bishop 1\.38 \(", status),
           f"the status line reads {status!r}")
    expect("Icon warning" not in tree, "a warning or problem is shown:\n" + "\n".join(tree))


def create_stays_put(case):
    """The line under the fields has its room while it is empty, so Create is
    where it was when a line of one or two rows shows, and the window's views
    stay inside it."""
    case.run(f'{OPEN}; layout out/none.json; {field(2, "-1")}; layout out/one.json; '
             f'{field(2, "x")}; layout out/two.json')
    frames, line_heights = {}, {}
    for name in ("none", "one", "two"):
        views = clivo_e2e.layout(case.path(f"out/{name}.json"))
        (button,) = [v for v in views if v["kind"] == "Button"]
        frames[name] = button
        # The room is a ZStack; the line, when there is one, its second Text.
        at = next(i for i, v in enumerate(views) if v["kind"] == "ZStack")
        line_heights[name] = [v["height"] for v in views[at + 2:at + 3] if v["depth"] == 4]
        for v in views:
            expect(v["x"] >= 0 and v["y"] >= 0 and v["x"] + v["width"] <= 400.05 and
                   v["y"] + v["height"] <= 380.05, f"{name}: {v} leaves the window")
        texts = [v for v in views if v["kind"] == "Text"]
        expect(all(v["y"] + v["height"] <= button["y"] for v in texts),
               f"{name}: a text reaches Create at {button}")
    expect(not line_heights["none"] and 0 < line_heights["one"][0] < line_heights["two"][0],
           f"the lines are not of none, one and two rows: {line_heights}")
    expect(frames["none"] == frames["one"] == frames["two"], f"Create moves: {frames}")


def escape_closes_the_window(case):
    _, out, _ = case.run(f'{OPEN}; {TYPED}; key escape; key escape; window main; dump; {OPEN}; '
                         'tree')
    shown = lines(out)
    expect(shown.count(WINDOW_LINE) == 0, "Escape left the window open")
    expect(in_order(shown, fields_shown(20, 3)), "Escape lost the typed values")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([window_and_fields, create_saves_the_typed_section,
                                     create_closes_the_window, toggles_and_depth,
                                     create_on_an_edited_document, close_keeps_the_values,
                                     refused_field_keeps_the_window,
                                     vertical_face_needs_ground_beyond, outline_as_stored,
                                     create_stays_put, escape_closes_the_window]))
