"""The View menu's check marks follow the side tab and the picture's switches
as they stand at each rebuild; loading a document resets the switches."""
import re

import clivo_e2e
from clivo_e2e import expect


def checked(out):
    """The View menu's items that carry a check mark, from a `menus` listing."""
    marked, inside = [], False
    for line in out.decode("utf-8").split("\n"):
        if not line.startswith(" "):
            inside = line == 'Menu "View"'
        elif inside and (m := re.match(r'^  MenuItem "([^"]*)".* checked$', line)):
            marked.append(m.group(1))
    return marked


def view_switches(case):
    runs = [
        ("menus", ["Model", "Slip Circle"]),
        ("key cmd+2; menus", ["Results", "Slip Circle"]),
        ("key cmd+2; key cmd+1; menus", ["Model", "Slip Circle"]),
        ('menu "View" "Mesh"; menus', ["Model", "Mesh", "Slip Circle"]),
        ('menu "View" "Mesh"; menu "View" "Mesh"; menus', ["Model", "Slip Circle"]),
        ('menu "View" "Slip Circle"; menus', ["Model"]),
        ('menu "View" "Mesh"; menu "View" "Slip Circle"; menu "Examples" "Gravel Slope"; menus',
         ["Model", "Slip Circle"]),
    ]
    for script, marks in runs:
        _, out, _ = case.run(script)
        expect(checked(out) == marks, f"{script}: checked {checked(out)}, expected {marks}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([view_switches]))
