// quorin-runtime/stdlib/data_dir.cpp: the application's data folder.
#include "quorin-runtime/stdlib/data_dir.h"

#include <optional>
#include <string>

#include "quorin-runtime/stdlib/environment.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/stdlib/paths.h"

namespace quorin {
namespace {

// The folder that holds the data folders of all applications. The base-directory
// convention of the desktop ignores an empty or relative XDG_DATA_HOME; an
// empty HOME would put the folder at the root of the file system.
std::optional<std::string> data_base()
{
    const auto xdg = get_env("XDG_DATA_HOME"_s);
    if (xdg && !xdg->empty() && xdg->data()[0] == '/')
        return xdg->std_string();
    const auto home = get_env("HOME"_s);
    if (home && !home->empty()) {
        std::string base = home->std_string();
        if (!is_path_separator(base.back()))
            base += '/';
        return base + ".local/share";
    }
    return std::nullopt;
}

}  // namespace

Str data_dir(const Str& name)
{
    std::string folder;
    if (auto base = data_base()) {
        folder = std::move(*base);
        if (!is_path_separator(folder.back()))
            folder += '/';
    }
    folder.append(name.view());
    Str path(folder);
    (void)create_dir(path);
    return path;
}

}  // namespace quorin
