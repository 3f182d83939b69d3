// quorin-runtime/ui/platform/file_dialog.cpp: the file dialog and the script's
// answers.
#include "quorin-runtime/ui/platform/file_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/platform/platform.h"
#include "quorin-runtime/ui/ui_thread_state.h"

#include <sys/stat.h>

namespace quorin {
namespace {

std::optional<Str> next_script_answer()
{
    std::deque<std::optional<Str>>& queue = dialog_answers().answers;
    if (queue.empty())
        return std::nullopt;
    std::optional<Str> answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

// Whether the answer to a save takes the first extension: the chosen path,
// lower-cased, ends in none of them.
bool lacks_extension(const Str& chosen, const std::vector<std::string>& extensions)
{
    // Full Unicode lower-casing on both sides, so "PICTURE.PNG" matches "png".
    const Str lower = str_lower(chosen);
    for (const std::string& e : extensions) {
        if (lower.view().ends_with("." + str_lower(Str(e)).std_string()))
            return false;
    }
    return true;
}

// Anything at the path, a dangling link included.
bool names_existing_entry(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::optional<Str> native_answer(bool save, const Str& title, const Str& default_name,
                                 const std::vector<std::string>& extensions)
{
    Platform* platform = thread_platform();
    if (platform == nullptr)
        return std::nullopt;
    FileDialogRequest request;
    request.save = save;
    if (!title.empty())
        request.title = title.std_string();
    if (!extensions.empty()) {
        FileFilter filter;
        for (const std::string& e : extensions) {
            if (!filter.name.empty())
                filter.name += ", ";
            filter.name += "." + e;
        }
        filter.extensions = extensions;
        request.filter = std::move(filter);
    }
    if (save && !default_name.empty())
        request.proposed_name = default_name.std_string();
    for (;;) {
        const std::optional<std::string> chosen = platform_file_dialog(*platform, request);
        if (!chosen)
            return std::nullopt;
        Str path(utf8_lossy(*chosen));
        if (!save || extensions.empty() || !lacks_extension(path, extensions))
            return path;
        // The dialog asked about overwriting the name as typed, without the
        // extension. When the name with it is taken, ask again proposing that
        // name, so that the dialog's own confirmation covers the file replaced.
        const std::string full = *chosen + "." + extensions.front();
        if (!names_existing_entry(full))
            return path;
        const size_t slash = full.rfind('/');
        request.proposed_name = utf8_lossy(full.substr(slash + 1));
        if (slash != std::string::npos)
            request.folder = full.substr(0, std::max<size_t>(slash, 1));
    }
}

}  // namespace

DialogAnswers& dialog_answers()
{
    thread_local DialogAnswers answers;
    return answers;
}

std::optional<Str> file_dialog(bool save, const Str& title, const Str& default_name,
                               const Array<Str>& extensions)
{
    std::vector<std::string> bare;
    for (const Str& e : extensions) {
        const std::string_view v = e.view();
        bare.emplace_back(v.substr(std::min(v.find_first_not_of('.'), v.size())));
    }
    const std::optional<Str> chosen = ui_thread_state().script_mode
                                          ? next_script_answer()
                                          : native_answer(save, title, default_name, bare);
    if (!chosen)
        return std::nullopt;
    if (!lacks_extension(*chosen, bare))
        return chosen;
    if (!save || bare.empty())
        return chosen;
    Str path = *chosen;
    path += ".";
    path += std::string_view(bare.front());
    return path;
}

}  // namespace quorin
