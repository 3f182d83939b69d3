"""Opening and saving that fail, as the program says it: a file named on the
command line that doesn't exist (in the status line and on standard error), a
document cut short (where it stops being JSON), and a save past a 1 MB
file-size limit, which must not end the program: the save is refused, the
document stays edited and the old file stays as it was."""
import json
import resource

import clivo_e2e
from clivo_e2e import expect

EDIT = 'click "Soils"; click field 1; type 7; key escape'


def one_bar(out):
    trees = clivo_e2e.trees(out)
    expect(len(trees) == 1, f"{len(trees)} trees printed")
    return clivo_e2e.status_and_name(trees[0])


def missing_file_named_on_the_command_line(case):
    line = "Couldn't open missing.clivo: it doesn't exist."
    _, out, _ = case.run("open missing.clivo; tree", args=["missing.clivo"],
                         stderr=(line + "\n").encode())
    bar = one_bar(out)
    expect(bar == (line, "Untitled"), f"the status bar reads {bar}")


def document_cut_short(case):
    gravel = case.fixture("gravel", "gravel.clivo")
    with open(gravel, encoding="utf-8") as f:
        text = f.read()
    cut = text[:text.index('"name"') + 10]  # inside the first soil's name
    with open(case.path("cut.clivo"), "w", encoding="utf-8") as f:
        f.write(cut)
    line = cut.count("\n") + 1
    column = len(cut.split("\n")[-1]) + 1
    _, out, _ = case.run("open cut.clivo; tree")
    bar = one_bar(out)
    expected = f"Couldn't open cut.clivo: it isn't JSON at line {line} column {column}."
    expect(bar == (expected, "Untitled"), f"the status bar reads {bar}, not {expected!r}")


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))


def save_past_the_file_size_limit(case):
    gravel = case.fixture("gravel", "gravel.clivo")
    with open(gravel, encoding="utf-8") as f:
        document = json.load(f)
    document["title"] = "t" * (1 << 20)  # the saved file will pass the limit
    with open(case.path("big.clivo"), "w", encoding="utf-8") as f:
        json.dump(document, f)
    with open(case.path("big.clivo"), "rb") as f:
        before = f.read()
    # The limit's signal, left at the system's default by subprocess, would end
    # the program unsaved.
    _, out, _ = case.run(f"open big.clivo; {EDIT}; key cmd+s; tree", preexec=limit_file_size)
    bar = one_bar(out)
    expect(bar == ("Couldn't save big.clivo: the file would be larger than the system allows.",
                   "big.clivo — edited"), f"the status bar reads {bar}")
    with open(case.path("big.clivo"), "rb") as f:
        expect(f.read() == before, "big.clivo changed")
    hidden = [n for n in case.names() if n.startswith(".")]
    expect(not hidden, f"the save left {hidden}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([missing_file_named_on_the_command_line, document_cut_short,
                                     save_past_the_file_size_limit]))
