"""Stop while the run goes: "Stopped" at once, the run's own end when its late
results arrive, and an idle Stop that changes nothing. A stopped re-run of the
model whose results are shown keeps them; the results of a run started on one
document never show on another opened before they arrived; Run and Stop over and
over end idle."""
import clivo_e2e
from clivo_e2e import expect

RERUN_STOPPED = ("The re-run was stopped; the results of the earlier run of the same model "
                 "are kept.")


def statuses(out):
    return [clivo_e2e.status_and_name(t)[0] for t in clivo_e2e.trees(out)]


def results_texts(tree):
    """The texts of the tree without the status bar's three."""
    return clivo_e2e.texts(tree)[:-3]


def stopped_run(case):
    _, out, _ = case.run('menu "Examples" "Homogeneous Slope"; key cmd+r; menu "Analysis" "Stop"; '
                         'tree; wait; tree; menu "Analysis" "Stop"; tree')
    expect(statuses(out) == ["Stopped", "The analysis was stopped.", "The analysis was stopped."],
           f"the statuses read {statuses(out)}")


def stopped_rerun_keeps_the_results(case):
    _, out, _ = case.run('menu "Examples" "Homogeneous Slope"; key cmd+r; wait; tree; '
                         'key cmd+r; menu "Analysis" "Stop"; tree; wait; tree')
    finished, stopped, arrived = clivo_e2e.trees(out)
    shown = statuses(out)
    expect(shown[0].startswith("Factor of safety: finite elements 1.3"), f"first run: {shown[0]}")
    expect(shown[1:] == ["Stopped", RERUN_STOPPED], f"the statuses read {shown}")
    expect("FINITE ELEMENTS" in results_texts(finished), "no factor cards after the first run")
    expect(results_texts(arrived) == results_texts(finished),
           "the results side changed:\n" + "\n".join(arrived))


def results_stay_with_their_document(case):
    case.fixture("homogeneous", "a.clivo")
    case.fixture("gravel", "b.clivo")
    _, out, _ = case.run('open a.clivo; key cmd+r; open b.clivo; wait; tree; click "Results"; tree')
    opened, results = clivo_e2e.trees(out)
    expect(clivo_e2e.status_and_name(opened) == ("Opened b.clivo", "b.clivo"),
           f"after a's results arrived the status bar reads {clivo_e2e.status_and_name(opened)}")
    texts = results_texts(results)
    expect("The model hasn't been analysed yet." in texts, "b's results side:\n" + "\n".join(texts))
    expect("FINITE ELEMENTS" not in texts, "a's factors show with b open")


def four_runs_and_stops(case):
    cycle = 'key cmd+r; menu "Analysis" "Stop"'
    _, out, _ = case.run(f'menu "Examples" "Homogeneous Slope"; {cycle}; {cycle}; {cycle}; '
                         f'{cycle}; wait; tree')
    tree = clivo_e2e.trees(out)[0]
    expect(statuses(out) == ["The analysis was stopped."], f"the statuses read {statuses(out)}")
    expect("Analysing\u2026" not in results_texts(tree), "a run still shows as going")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([stopped_run, stopped_rerun_keeps_the_results,
                                     results_stay_with_their_document, four_runs_and_stops]))
