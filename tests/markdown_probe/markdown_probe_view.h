// tests/markdown_probe/markdown_probe_view.h: the view of a small application
// that shows three Markdown views, for the script cases of links: clicked by
// their visible text, routed to a closure that prints them or, without one, to
// the system's opener.
#pragma once

namespace probe {

// Declares the probe's views. Its closure prints "link: " and the destination,
// a line each, on standard output.
void markdown_probe_view();

}  // namespace probe
