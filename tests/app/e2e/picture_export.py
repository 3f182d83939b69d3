"""File › Export Picture… after a Gravel Slope run: the PNG's size whatever the
window's, the status after an export, a cancel and a failed write, and the
picture of current results against that of a model edited after the run."""
import clivo_e2e
from clivo_e2e import expect

RUN = 'menu "Examples" "Gravel Slope"; key cmd+r; wait'
EXPORT = 'menu "File" "Export Picture…"'
EDIT = 'key cmd+1; click "Soils"; click field 1; type 7; key escape; key cmd+2'


def status(out):
    return clivo_e2e.status_and_name(clivo_e2e.trees(out)[-1])[0]


def exported_at_any_window_size(case):
    for size, name in (("", "pic"), ("size 800 600; ", "small")):
        _, out, _ = case.run(f"{RUN}; {size}answer out/{name}; {EXPORT}; tree")
        expect(status(out) == f"Exported {name}.png", f"the status reads {status(out)!r}")
        size_read = clivo_e2e.png_size(case.path(f"out/{name}.png"))
        expect(size_read == (2400, 1520), f"out/{name}.png is {size_read}")


def cancel_and_failure(case):
    _, out, _ = case.run(f"{RUN}; tree; answer cancel; {EXPORT}; tree")
    before, after = clivo_e2e.trees(out)
    expect(status(out) == clivo_e2e.status_and_name(before)[0],
           f"a cancel changed the status to {status(out)!r}")
    _, out, _ = case.run(f"{RUN}; answer nodir/pic; {EXPORT}; tree")
    expect(status(out) == "Couldn't export pic.png: its folder doesn't exist.",
           f"the status reads {status(out)!r}")


def results_against_a_stale_model(case):
    case.run(f"{RUN}; answer out/results; {EXPORT}; {EDIT}; answer out/stale; {EXPORT}")
    with open(case.path("out/results.png"), "rb") as f:
        results = f.read()
    with open(case.path("out/stale.png"), "rb") as f:
        stale = f.read()
    expect(results != stale, "the picture of stale results is that of current ones")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([exported_at_any_window_size, cancel_and_failure,
                                     results_against_a_stale_model]))
