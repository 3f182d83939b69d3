"""The confirm bar: a command that would replace an edited document waits for
the answer to "Save the changes to …?"; each answer, the last request winning,
and quitting with and without changes. An undo back to the saved state is no
longer an edit."""
import clivo_e2e
from clivo_e2e import expect

# An edit of the Soils tab's first field, the soil's name: "Fill" becomes "Fill7".
EDIT = 'click "Soils"; click field 1; type 7; key escape'
BAR = ["Icon warning", 'Text "Save the changes to Untitled?"', 'Button "Don\'t Save"',
       'Button "Cancel"', 'Button "Save"']


def has_bar(tree):
    return all(line in tree for line in BAR)


def one_tree(out):
    trees = clivo_e2e.trees(out)
    expect(len(trees) == 1, f"{len(trees)} trees printed")
    return trees[0]


def bar_after_an_edit(case):
    _, out, _ = case.run(f"{EDIT}; tree; menu \"File\" \"New\"; tree")
    edited, asked = clivo_e2e.trees(out)
    expect(clivo_e2e.status_and_name(edited)[1] == "Untitled — edited",
           f"after the edit the name reads {clivo_e2e.status_and_name(edited)[1]!r}")
    expect(not has_bar(edited), "a bar before the command")
    expect(has_bar(asked), "no bar after File › New:\n" + "\n".join(asked))


def cancel_keeps_the_edit(case):
    _, out, _ = case.run(f'{EDIT}; menu "File" "New"; click "Cancel"; tree')
    tree = one_tree(out)
    expect(not any("Save the changes to" in line for line in tree), "the bar stays")
    expect(clivo_e2e.status_and_name(tree)[1] == "Untitled — edited",
           f"the name reads {clivo_e2e.status_and_name(tree)[1]!r}")


def escape_is_cancel(case):
    _, out, _ = case.run(f'{EDIT}; menu "File" "New"; key escape; tree; click "Results"; '
                         'menu "File" "New"; key escape; tree')
    model_side, results_side = clivo_e2e.trees(out)
    for tree in (model_side, results_side):
        expect(not has_bar(tree), "Escape left the bar:\n" + "\n".join(tree))
        expect(clivo_e2e.status_and_name(tree)[1] == "Untitled — edited",
               f"the name reads {clivo_e2e.status_and_name(tree)[1]!r}")


def last_request_wins(case):
    _, out, _ = case.run(f'{EDIT}; menu "Examples" "Gravel Slope"; menu "File" "New"; '
                         'click "Don\'t Save"; tree')
    tree = one_tree(out)
    expect(clivo_e2e.status_and_name(tree) == ("New slope", "Untitled"),
           f"the status bar reads {clivo_e2e.status_and_name(tree)}")


def save_cancelled_then_saved(case):
    _, out, _ = case.run(f'{EDIT}; menu "File" "New"; answer cancel; click "Save"; tree; '
                         'answer out/x; click "Save"; tree')
    kept, done = clivo_e2e.trees(out)
    expect(has_bar(kept), "the bar went with a cancelled save")
    expect(clivo_e2e.status_and_name(kept)[1] == "Untitled — edited",
           f"after the cancel the name reads {clivo_e2e.status_and_name(kept)[1]!r}")
    expect(clivo_e2e.status_and_name(done) == ("New slope", "Untitled"),
           f"after the save the status bar reads {clivo_e2e.status_and_name(done)}")
    saved = clivo_e2e.json_file(case.path("out/x.clivo"))
    expect(saved["soils"][0]["name"] == "Fill7", "out/x.clivo doesn't hold the edit")


def undo_back_to_the_saved_state(case):
    _, out, _ = case.run(f"{EDIT}; key cmd+z; tree; key cmd+shift+z; tree")
    bars = [clivo_e2e.status_and_name(t) for t in clivo_e2e.trees(out)]
    expect(bars == [("Undone", "Untitled"), ("Redone", "Untitled — edited")],
           f"the status bars read {bars}")


def redo_from_the_menu_in_a_field(case):
    # Ctrl+Shift+Z is the menu item's own shortcut: chosen by name while a field
    # has the focus, the item redoes the model change, not the field's text.
    _, out, _ = case.run(f'{EDIT}; key cmd+z; click field 1; '
                         'menu "Edit" "Redo Model Change"; tree')
    tree = one_tree(out)
    expect(clivo_e2e.status_and_name(tree) == ("Redone", "Untitled — edited"),
           f"the status bar reads {clivo_e2e.status_and_name(tree)}")
    expect('TextField "" = "Fill7" focused' in tree, "the field doesn't show the redone name")


def quit_unedited(case):
    _, out, _ = case.run("quit; tree")
    expect(out == b"", f"a tree was printed after quit:\n{out.decode('utf-8')}")


def quit_edited(case):
    _, out, _ = case.run(f'{EDIT}; quit; tree; click "Don\'t Save"; tree')
    expect(has_bar(one_tree(out)), "no bar after quit")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([bar_after_an_edit, cancel_keeps_the_edit, escape_is_cancel,
                                     last_request_wins,
                                     save_cancelled_then_saved, undo_back_to_the_saved_state,
                                     redo_from_the_menu_in_a_field,
                                     quit_unedited, quit_edited]))
