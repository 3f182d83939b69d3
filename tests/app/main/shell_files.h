// What the shell's document and pending-command tests share: the fake platform
// as the thread's backend, whose dialogs answer from the test's queue and
// record what they were asked; the host's requests (title, close, quit) cleared
// before and read back after; and a fresh temporary folder per test, into which
// the example documents are written as .clivo files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/doc/document_file.h"
#include "app/examples/example_documents.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/ui/platform/fake_platform.h"
#include "quorin-runtime/ui/platform/file_dialog.h"
#include "quorin-runtime/ui/platform/platform.h"
#include "quorin-runtime/ui/ui_thread_state.h"

namespace app::testing_support {

// The text a .clivo file of the document holds.
inline std::string document_text(const Document& doc)
{
    return quorin::json_stringify(write_document_json(doc), true).std_string();
}

inline void clear_host_requests()
{
    quorin::UiThreadState& ui = quorin::ui_thread_state();
    ui.current_window_id = 0;
    ui.close_requests.clear();
    ui.quit_request = false;
    ui.pending_title.reset();
    ui.script_mode = false;
    quorin::dialog_answers().answers.clear();
}

class ShellFiles {
  public:
    ShellFiles()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "clivo-shell-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            dir_ = pattern;
        quorin::set_thread_platform(&platform_);
        clear_host_requests();
    }
    ~ShellFiles()
    {
        quorin::set_thread_platform(nullptr);
        clear_host_requests();
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    ShellFiles(const ShellFiles&) = delete;
    ShellFiles& operator=(const ShellFiles&) = delete;

    // The path of `name` in the test's folder.
    quorin::Str path(const std::string& name) const { return quorin::Str(dir_ + "/" + name); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    // The example written as NAME, for instance "dam" into dam.clivo.
    quorin::Str write_example(const std::string& id, const std::string& name) const
    {
        write(name, document_text(build_example(quorin::Str(id))));
        return path(name);
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder, sorted: hidden ones (a save's temporary file) too.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A path chosen in the next dialog; nothing to cancel it.
    void answer(const std::optional<std::string>& name)
    {
        if (name)
            fake_.dialog_answers.push_back(dir_ + "/" + *name);
        else
            fake_.dialog_answers.push_back(std::nullopt);
    }
    const std::vector<quorin::FileDialogRequest>& dialogs() const { return fake_.dialogs; }

    // The main window's title as last asked, "" when none was.
    static std::string title()
    {
        const auto& t = quorin::ui_thread_state().pending_title;
        return t ? t->std_string() : std::string();
    }

    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    quorin::FakePlatform fake_;
    quorin::Platform platform_ = quorin::fake_platform(fake_);
};

}  // namespace app::testing_support
