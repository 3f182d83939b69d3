// quorin-runtime/ui/platform/file_filter.h: a dialog filter's extensions as the
// file-name patterns a native dialog matches.
#pragma once
#include <string>
#include <vector>

#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// "*." and each extension in lower case, then in upper case, each pattern once
// ("png" gives "*.png" and "*.PNG"), so that the dialog shows the files
// whichever way it treats letter case. Full Unicode case mapping.
std::vector<std::string> filter_patterns(const FileFilter& filter);

}  // namespace quorin
