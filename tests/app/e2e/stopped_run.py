"""Stop while the run goes: "Stopped" at once, the run's own end when its late
results arrive, and an idle Stop that changes nothing."""
import clivo_e2e
from clivo_e2e import expect


def stopped_run(case):
    _, out, _ = case.run('menu "Examples" "Homogeneous Slope"; key cmd+r; menu "Analysis" "Stop"; '
                         'tree; wait; tree; menu "Analysis" "Stop"; tree')
    statuses = [clivo_e2e.status_and_name(t)[0] for t in clivo_e2e.trees(out)]
    expect(statuses == ["Stopped", "The analysis stopped: Stopped.",
                        "The analysis stopped: Stopped."], f"the statuses read {statuses}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([stopped_run]))
