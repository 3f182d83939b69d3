// tools/clivo_tool/report_run.h: the whole run behind a report, as the program
// makes one: the analysis, its results taken across the JSON tree that carries
// them from the worker, and no report when the run ended with a problem; or
// the results of such a run from a file, when they are the document's.
#pragma once
#include <optional>

#include "app/analysis/results.h"
#include "app/doc/document.h"

// The results of a whole run of the document. Nothing, after a message on the
// standard error stream that names `subcommand`, when the results' tree doesn't
// read back (`status` 2) or the run ended with a problem (`status` 1).
std::optional<app::Results> run_for_report(const char* subcommand, const app::Document& doc,
                                           int& status);

// The results that `clivo-tool analyse` printed into `path`, for the report of
// `doc`. Only a regular file of at most 512 MiB is read, and anything else is
// refused before a byte of it is read (a device, a pipe); its text is then
// read as the program reads a run's results. Nothing, after a message on the
// standard error stream that names `subcommand`, when the file can't be read
// or doesn't read as results (`status` 2), or when they carry a problem, are
// another model's than the document's, hold lists that don't fit their mesh,
// or lists or a warning longer than a run of the document makes (`status` 1).
std::optional<app::Results> results_from_file(const char* subcommand, const char* path,
                                              const app::Document& doc, int& status);
