"""How a run without a factor of safety ends in the window: the dam with both
analyses switched off still solves its seepage and shows it, and a slip-circle
run whose given circle misses the ground shows its problem with the warning
that says why."""
import json
import re

import clivo_e2e
from clivo_e2e import expect

SEEPAGE = re.compile(r"^Seepage flow: 1\.55e-7 m³/s per metre run \([0-9]+\.[0-9] s\)$")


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


def circle_beside_the_ground(case):
    name = fixture(case, "p-circle", "beside.clivo", runFem=False, circleX="500")
    _, out, _ = case.run(f'open "{name}"; key cmd+r; wait; tree')
    (tree,) = clivo_e2e.trees(out)
    problem = ("The given circle gives no factor of safety, so nothing was analysed: check its "
               "centre and radius.")
    status = clivo_e2e.status_and_name(tree)[0]
    expect(status == "The analysis stopped: " + problem, f"the status line reads {status!r}")
    notices = [tree[i + 1] for i, line in enumerate(tree[:-1]) if line == "Icon warning"]
    expected = [f'Text "{problem}"', 'Text "Slip circles: The circle doesn\'t cut the ground."']
    expect(notices == expected, "the panel's notices are:\n" + "\n".join(notices))


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([seepage_alone, circle_beside_the_ground]))
