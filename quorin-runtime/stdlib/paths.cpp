// quorin-runtime/stdlib/paths.cpp: path joining and splitting.
#include "quorin-runtime/stdlib/paths.h"

#include <string>
#include <string_view>

namespace quorin {

Str path_join(const Str& folder, const Str& name)
{
    if (folder.empty())
        return Str(name.view());
    std::string_view f = folder.view();
    std::string_view n = name.view();
    // Example: folder "docs\" and name "/a.txt" strip to "docs" and "a.txt", joining as
    // "docs/a.txt"; a folder of "/" strips to empty and still gets the "/".
    while (!f.empty() && is_path_separator(f.back()))
        f.remove_suffix(1);
    while (!n.empty() && is_path_separator(n.front()))
        n.remove_prefix(1);
    std::string joined;
    joined.reserve(f.size() + 1 + n.size());
    joined.append(f).append(1, '/').append(n);
    return Str(joined);
}

Str file_name(const Str& path)
{
    const std::string_view p = path.view();
    // Walks back to just past the last separator: for "a\b.txt" start stops at 2, giving "b.txt".
    size_t start = p.size();
    while (start > 0 && !is_path_separator(p[start - 1]))
        --start;
    return Str(p.substr(start));
}

}  // namespace quorin
