"""The menu bar as the host lists it: exactly menus.txt, whose Examples and
Published menus hold the catalogue's titles in the order clivo-tool lists
them."""
import os
import re

import clivo_e2e
from clivo_e2e import expect

LISTING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menus.txt")


def menu_items(listing, title):
    """The labels of the items of the top-level menu `title`."""
    labels, inside = [], False
    for line in listing.split("\n"):
        if not line.startswith(" "):
            inside = line == f'Menu "{title}"'
        elif inside and (m := re.match(r'^  MenuItem "([^"]*)"', line)):
            labels.append(m.group(1))
    return labels


def catalogue(case):
    """The titles that clivo-tool examples lists under each heading."""
    sections, current = {}, None
    for line in case.tool_output("examples").decode("utf-8").split("\n"):
        if line and not line.startswith(" "):
            current = sections.setdefault(line, [])
        elif line.strip():
            current.append(re.split(r"\s{2,}", line.strip(), maxsplit=1)[1])
    return sections


def menus(case):
    _, out, _ = case.run("menus")
    with open(LISTING, encoding="utf-8") as f:
        expected = f.read()
    expect(out.decode("utf-8") == expected, "the listing differs from menus.txt:\n" +
           out.decode("utf-8"))
    titles = catalogue(case)
    expect(len(titles["Examples"]) == 17 and len(titles["Published"]) == 11,
           f"the catalogue lists {len(titles['Examples'])} and {len(titles['Published'])}")
    expect(menu_items(expected, "Examples") == titles["Examples"],
           "the Examples menu isn't the catalogue's worked examples in order")
    expect(menu_items(expected, "Published") == titles["Published"] + ["About These Comparisons"],
           "the Published menu isn't the catalogue's comparisons in order")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([menus]))
