"""The confirm bar: quitting an unedited document ends the program at once."""
import clivo_e2e
from clivo_e2e import expect


def quit_unedited(case):
    _, out, _ = case.run("quit; tree")
    expect(out == b"", f"a tree was printed after quit:\n{out.decode('utf-8')}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([quit_unedited]))
