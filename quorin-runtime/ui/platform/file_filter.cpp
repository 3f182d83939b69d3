// quorin-runtime/ui/platform/file_filter.cpp: the filter's patterns.
#include "quorin-runtime/ui/platform/file_filter.h"

#include <algorithm>

#include "quorin-runtime/lib/str_ops.h"

namespace quorin {

std::vector<std::string> filter_patterns(const FileFilter& filter)
{
    std::vector<std::string> patterns;
    for (const std::string& e : filter.extensions) {
        // For example "png" gives "*.png" then "*.PNG". The find skips repeats, so "123" gives one
        // pattern, and the extensions "png" and "PNG" together give two patterns, not four.
        for (const Str& cased : {str_lower(Str(e)), str_upper(Str(e))}) {
            std::string pattern = "*." + cased.std_string();
            if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
                patterns.push_back(std::move(pattern));
        }
    }
    return patterns;
}

}  // namespace quorin
