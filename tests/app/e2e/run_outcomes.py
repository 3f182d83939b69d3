"""How a run without a factor of safety ends in the window: the dam with both
analyses switched off still solves its seepage and shows it; the water table
with both off shows its mesh and pore pressures, and its report can be
exported; and a slip-circle run whose given circle misses the ground shows its
problem with the warning that says why."""
import json
import re

import clivo_e2e
from clivo_e2e import expect

SEEPAGE = re.compile(r"^Seepage flow: 1\.55e-7 m³/s per metre run \([0-9]+\.[0-9] s\)$")
READY = re.compile(r"^Mesh and pore pressures ready: no factor of safety was asked for "
                   r"\([0-9]+\.[0-9] s\)$")


def fixture(case, example, name, **changes):
    """The example as a file in the case's folder, with some members changed."""
    path = case.fixture(example, name)
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    document.update(changes)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f)
    return name


def seepage_alone(case):
    name = fixture(case, "dam", "dam.clivo", runFem=False, runLem=False)
    _, out, _ = case.run(f'open "{name}"; key cmd+r; wait; tree; click "Soils"; tree')
    finished, offered = clivo_e2e.trees(out)
    status = clivo_e2e.status_and_name(finished)[0]
    expect(SEEPAGE.match(status), f"the status line reads {status!r}")
    texts = clivo_e2e.texts(finished)
    expect("Icon warning" not in finished, "a warning or problem is shown:\n" + "\n".join(finished))
    at = texts.index("Seepage") if "Seepage" in texts else -1
    expect(at >= 0 and texts[at + 1:at + 3] == ["1.55e-7", "m³/s/m"],
           "no seepage row in the details:\n" + "\n".join(texts))
    # The Show drop-down, opened: the soils, the pore pressure and the total head.
    options = clivo_e2e.texts(offered)
    for label in ("Pore pressure", "Total head"):
        expect(label in options, f"the drop-down doesn't offer {label}:\n" + "\n".join(options))
    expect("Shear strain" not in options, "the drop-down offers a finite-element field")


def mesh_and_pore_pressures(case):
    name = fixture(case, "table", "table.clivo", runFem=False, runLem=False)
    _, out, _ = case.run(f'open "{name}"; key cmd+r; wait; tree; click "Soils"; tree')
    finished, offered = clivo_e2e.trees(out)
    status = clivo_e2e.status_and_name(finished)[0]
    expect(READY.match(status), f"the status line reads {status!r}")
    expect("Icon warning" not in finished, "a warning or problem is shown:\n" + "\n".join(finished))
    texts = clivo_e2e.texts(finished)
    expect("Elements, nodes" in texts and "Seepage" not in texts,
           "the details are not the mesh's alone:\n" + "\n".join(texts))
    options = clivo_e2e.texts(offered)
    expect("Pore pressure" in options, "the drop-down doesn't offer the pore pressure:\n"
           + "\n".join(options))
    for label in ("Total head", "Shear strain"):
        expect(label not in options, f"the drop-down offers {label}")

    # The report of such a run: written, with no factor in it.
    _, out, _ = case.run(f'open "{name}"; key cmd+r; wait; answer out/r; key cmd+e; wait; tree')
    (exported,) = clivo_e2e.trees(out)
    status = clivo_e2e.status_and_name(exported)[0]
    expect(status == "Exported r.pdf", f"the status line reads {status!r}")
    with open(case.path("out/r.pdf"), "rb") as f:
        expect(f.read(5) == b"%PDF-", "out/r.pdf is not a PDF")


def circle_beside_the_ground(case):
    name = fixture(case, "p-circle", "beside.clivo", runFem=False, circleX="500")
    _, out, _ = case.run(f'open "{name}"; key cmd+r; wait; tree')
    (tree,) = clivo_e2e.trees(out)
    problem = ("The given circle gives no factor of safety, so nothing was analysed: check its "
               "centre and radius.")
    status = clivo_e2e.status_and_name(tree)[0]
    expect(status == "The analysis stopped: " + problem, f"the status line reads {status!r}")
    notices = [tree[i + 1] for i, line in enumerate(tree[:-1]) if line == "Icon warning"]
    expected = [f'Text "{problem}"', 'Text "Slip circles: the circle doesn\'t cut the ground."']
    expect(notices == expected, "the panel's notices are:\n" + "\n".join(notices))


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([seepage_alone, mesh_and_pore_pressures,
                                     circle_beside_the_ground]))
