// What the tests of the guide's picture files share: a fresh temporary folder
// per test holding the data and home folders, set as XDG_DATA_HOME and HOME
// (CLIVO_DATA unset) and put back as they were, with the working folder, at the
// end.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace app::testing_support {

class GuideFolders {
  public:
    GuideFolders()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "clivo-guide-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
        cwd_ = std::filesystem::current_path();
        for (const char* sub : {"data", "home", "work"})
            std::filesystem::create_directories(root_ / sub);
        set("XDG_DATA_HOME", data_home().string());
        set("HOME", (root_ / "home").string());
        set("CLIVO_DATA", std::nullopt);
    }
    ~GuideFolders()
    {
        std::error_code ignored;
        std::filesystem::current_path(cwd_, ignored);
        for (const Saved& s : saved_)
            s.value ? (void)setenv(s.name, s.value->c_str(), 1) : (void)unsetenv(s.name);
        std::filesystem::remove_all(root_, ignored);
    }
    GuideFolders(const GuideFolders&) = delete;
    GuideFolders& operator=(const GuideFolders&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path data_home() const { return root_ / "data"; }

    // Sets the variable (nothing: unsets it); the first value is put back at
    // the end.
    void set(const char* name, const std::optional<std::string>& value)
    {
        bool known = false;
        for (const Saved& s : saved_)
            known = known || std::string(s.name) == name;
        if (!known) {
            const char* old = getenv(name);
            saved_[count_++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        }
        value ? (void)setenv(name, value->c_str(), 1) : (void)unsetenv(name);
    }

    // The working folder becomes the test's "work" folder.
    void enter_work() const { std::filesystem::current_path(root_ / "work"); }

    static int files_in(const std::filesystem::path& folder)
    {
        std::error_code ignored;
        int n = 0;
        for (auto it = std::filesystem::directory_iterator(folder, ignored);
             it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

  private:
    struct Saved {
        const char* name = "";
        std::optional<std::string> value;
    };
    std::filesystem::path root_, cwd_;
    Saved saved_[8];
    int count_ = 0;
};

}  // namespace app::testing_support
