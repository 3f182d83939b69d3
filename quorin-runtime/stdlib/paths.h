// quorin-runtime/stdlib/paths.h: joining and splitting paths as text. Nothing here
// touches the file system.
//
// The runtime writes "/" between folder and name. When it reads a path it takes
// "\" as a separator too, so a path written on another system (a document that
// names "C:\models\dam.clivo") still splits where its writer meant.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// Whether the byte separates path components when a path is read.
inline bool is_path_separator(char c)
{
    return c == '/' || c == '\\';
}

// The folder and the name with exactly one "/" between them: trailing separators
// of the folder and leading ones of the name are dropped first. An empty folder
// gives the name unchanged (leading separators included); a folder of separators
// only gives "/" and the name.
Str path_join(const Str& folder, const Str& name);

// What follows the last separator of the path: the whole path when it has none,
// the empty text when it ends in one.
Str file_name(const Str& path);

}  // namespace quorin
