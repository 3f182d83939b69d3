"""The report export command through the program: File > Export Report as PDF…
(cmd+e) and as HTML… after a run write the files that the save dialog's
answers name, on a background task that a `wait` delivers; while it runs the
window answers and the status says it exports, and an edit made meanwhile
doesn't reach the file; before a run the command asks no dialog and says so;
a cancelled dialog leaves the run's status. Each case runs p-circle (a few
seconds). No export leaves anything in the home folder: the HTML page's
pictures are made in memory."""
import os
import re
import shutil
import subprocess

import clivo_e2e
from clivo_e2e import expect

OPEN = 'menu "Published" "A 1977 comparison of methods: One Circle, Three Methods"; '
# Renames the soil "Soil" to "Soil7" and comes back to the Results side.
EDIT = 'key cmd+1; click "Soils"; click field 1; type 7; key escape; key cmd+2'


def status(tree):
    return clivo_e2e.status_and_name(tree)[0]


def tool(name, *args):
    """The output of a poppler or qpdf tool, or None when it is not installed."""
    if not shutil.which(name):
        return None
    run = subprocess.run([name, *args], capture_output=True)
    expect(run.returncode == 0, f"{name} {args} failed: {run.stderr!r}")
    return run.stdout.decode("utf-8")


def check_pdf(path):
    if tool("qpdf", "--check", path) is None:
        print("qpdf not installed: the PDF's structure is not checked")
    info = tool("pdfinfo", path)
    if info is not None:
        fields = dict(re.split(r":\s+", line, maxsplit=1) for line in info.split("\n")
                      if ":" in line)
        expect(fields.get("Page size") == "595.28 x 841.89 pts (A4)", info)
        expect(fields.get("Title") == "Slope stability: Untitled", info)
        expect(fields.get("Creator") == "Quorin", info)
        pages = int(fields["Pages"])
        text = tool("pdftotext", "-layout", path, "-")
        sheets = text.split("\f")
        for number in range(1, pages + 1):
            sheet = sheets[number - 1]
            expect("Clivo 0.2.0 · Untitled" in sheet, f"page {number} has no footer")
            expect(sheet.rstrip().endswith(str(number)), f"page {number} has no number")
        for factor in ("2.081", "2.075", "1.927"):
            expect(factor in text, f"no factor {factor} in the report")
        fonts = tool("pdffonts", path).split("\n")[2:]
        names = [line.split()[0] for line in fonts if line.strip()]
        # The title's font first, then the subtitle's and the first table
        # heading row's; the figures may add more after them.
        expect(names[:3] == ["SWNNNN+Inter-Bold", "SXNNNN+Inter-Regular",
                             "SYNNNN+Inter-SemiBold"], f"fonts {names}")
        for line in fonts:
            if line.strip():
                expect("CID Type 0C (OT)" in line and line.split()[-5:-2] == ["yes"] * 3,
                       f"font line {line}")


def pdf_and_html_after_a_run(case):
    _, out, _ = case.run(OPEN + 'key cmd+r; wait; answer out/r; key cmd+e; wait; tree; '
                         'answer out/h; menu "File" "Export Report as HTML…"; wait; tree')
    pdf, html = clivo_e2e.trees(out)
    expect(status(pdf) == "Exported r.pdf", f"status {status(pdf)!r}")
    expect(status(html) == "Exported h.html", f"status {status(html)!r}")
    with open(case.path("out/r.pdf"), "rb") as f:
        expect(f.read(5) == b"%PDF-", "out/r.pdf is not a PDF")
    with open(case.path("out/h.html"), "rb") as f:
        expect(f.read().endswith(b"</body></html>\n"), "out/h.html is not a whole page")
    check_pdf(case.path("out/r.pdf"))


def before_a_run_no_dialog(case):
    _, out, _ = case.run('answer out/x; key cmd+e; tree; ' + OPEN +
                         'key cmd+r; wait; key cmd+e; wait; tree')
    before, after = clivo_e2e.trees(out)
    expect(status(before) == "Run the analysis first", f"status {status(before)!r}")
    # The first export asked no dialog, so the answer waited for the second.
    expect(status(after) == "Exported x.pdf", f"status {status(after)!r}")
    expect(os.path.exists(case.path("out/x.pdf")), "no out/x.pdf")


def cancelled_keeps_the_status(case):
    _, out, _ = case.run(OPEN + 'key cmd+r; wait; tree; answer cancel; key cmd+e; tree')
    ran, cancelled = clivo_e2e.trees(out)
    expect(status(ran).startswith("Factor of safety: "), f"status {status(ran)!r}")
    expect(status(cancelled) == status(ran), f"status {status(cancelled)!r}")
    expect(os.listdir(case.path("out")) == [], "the cancelled export wrote a file")


def the_window_answers_while_the_task_writes_the_document_as_it_was(case):
    # The task's result arrives at the wait: until then the window answers,
    # and the soil renamed meanwhile is not the one in the page.
    _, out, _ = case.run(OPEN + 'key cmd+r; wait; answer out/h; menu "File" "Export Report as '
                         'HTML…"; tree; ' + EDIT + '; tree; wait; tree')
    during, edited, after = clivo_e2e.trees(out)
    expect(status(during) == "Exporting h.html\u2026", f"status {status(during)!r}")
    expect(status(edited).startswith("Exporting h.html"), f"status {status(edited)!r}")
    expect(status(after) == "Exported h.html", f"status {status(after)!r}")
    with open(case.path("out/h.html"), encoding="utf-8") as f:
        page = f.read()
    expect("<tr><td>Soil</td><td>18.85</td>" in page, "the page has no row of the soil \"Soil\"")
    expect("Soil7" not in page, "the page holds the soil renamed after the export began")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([pdf_and_html_after_a_run, before_a_run_no_dialog,
                                     cancelled_keeps_the_status,
                                     the_window_answers_while_the_task_writes_the_document_as_it_was]))
