// tests/harness/app/harness_options.h: the panel harness's command line, and
// the state it starts from. The harness is a small application built with the
// tests (not installed, not a user feature): one side panel, or a page of the
// shared widgets, beside the picture canvas over one document, so that script
// cases can click, type and dump as a user would.
//
//   clivo-harness [--example ID | FILE.clivo] [--page widgets|model|results]
//                 [--tab N] [--field N] [--no-fem] [--no-lem] [--analyse]
//                 [--mesh-hint TEXT]
//
// Everything is read and the document loaded before the window opens; a bad
// option or a document that can't be loaded ends the program with status 2 and
// one line on standard error that begins "clivo-harness: ".
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "tests/harness/app/harness_state.h"

namespace harness {

struct HarnessOptions {
    quorin::Str example;  // an example's id; empty for none
    quorin::Str path;     // a .clivo file; empty for none
    HarnessPage page = HarnessPage::model;
    std::optional<uint32_t> tab;    // the model panel's tab, 0 to 5
    std::optional<uint32_t> field;  // the result field, 0 to 9
    bool noFem = false;             // switch runFem off after loading
    bool noLem = false;             // switch runLem off after loading
    bool analyse = false;           // run the analysis once before the loop
    quorin::Str meshHint = "(mesh hint from the shell)"_s;
};

// The options, or `error` holding the line to print ("clivo-harness: " and what
// is wrong) when the command line is bad. `args` leaves out the program's name.
struct ParsedOptions {
    HarnessOptions options;
    quorin::Str error;  // empty when the command line is good
};
ParsedOptions parse_harness_options(const std::vector<std::string_view>& args);

// The state the harness starts from: the document (the example, the file or the
// template), the picture selected as loading selects it, the side tab of the
// page, the model tab and result field asked for, the analyses switched off,
// and with --analyse the results of one run as current. `error` as above for a
// document that can't be loaded or an example that doesn't exist.
struct PreparedState {
    HarnessState state;
    quorin::Str error;
};
PreparedState prepare_harness_state(const HarnessOptions& options);

// The start of the program: 0 when the command line gave a state, else the
// error line written to `err` and status 2.
int start_status(const quorin::Str& error, std::FILE* err);

}  // namespace harness
