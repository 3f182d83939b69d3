"""Without a display and without a script, clivo can't open its window: one
line on standard error, status 1, and nothing left in the home folder."""
import clivo_e2e
from clivo_e2e import expect


def no_window(case):
    status, out, err = case.run(None, status=1, stderr=None)
    lines = err.decode("utf-8").split("\n")
    expect(len(lines) == 2 and lines[1] == "" and
           lines[0].startswith("error: can't open a window: "),
           f"stderr is not one line beginning \"error: can't open a window: \": {err!r}")
    expect(out == b"", f"stdout is not empty: {out!r}")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([no_window]))
