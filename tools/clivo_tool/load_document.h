// tools/clivo_tool/load_document.h: the document a subcommand looks at, named
// on its command line either as a .clivo file or as a built-in example.
#pragma once
#include <optional>

#include "app/doc/document.h"

// The document of `FILE` or `--example ID` (the arguments after the
// subcommand's name), read as the program reads it. Nothing, after a message
// on the standard error stream that names `subcommand`, when the arguments are
// neither, the file can't be read as a document, or the example isn't listed.
std::optional<app::Document> load_document(const char* subcommand, int argc, char** argv);
