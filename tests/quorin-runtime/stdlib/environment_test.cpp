// Environment variables, the system's name and the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "quorin-runtime/stdlib/data_dir.h"
#include "quorin-runtime/stdlib/environment.h"
#include "test_support.h"

namespace quorin {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

TEST(GetEnv, ValueOrNothing)
{
    struct Case {
        const char* what;
        std::optional<std::string> value;  // nothing: not set
        std::optional<std::string> read;
    };
    const Case cases[] = {
        {"not set", std::nullopt, std::nullopt},
        {"set to the empty value", "", ""},
        {"plain value", "https://stats.example/v1", "https://stats.example/v1"},
        {"UTF-8 value", "/home/j\xc3\xb8rn", "/home/j\xc3\xb8rn"},
        {"not valid UTF-8", "/home/j\xf8rn", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env("QUORIN_TEST_VARIABLE", c.value);
        const auto got = get_env("QUORIN_TEST_VARIABLE"_s);
        ASSERT_EQ(got.has_value(), c.read.has_value());
        if (got) {
            EXPECT_EQ(got->view(), *c.read);
        }
    }
}

TEST(GetEnv, NamesNoVariableCanHave)
{
    ScopedEnv env("QUORIN_TEST_VARIABLE", "set");
    const std::string names[] = {"", "QUORIN_TEST_VARIABLE=set",
                                 std::string("QUORIN_TEST_VARIABLE\0X", 22)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(get_env(Str(name)).has_value());
    }
}

TEST(OsName, Linux)
{
    EXPECT_EQ(os_name(), "linux");
}

TEST(DataDir, BaseFromTheEnvironmentAndFolderCreated)
{
    TempFolder dir;
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME first", dir / "xdg", dir / "home", dir / "xdg/Clivo"},
        {"XDG_DATA_HOME ending in a slash", dir / "xdg2/", dir / "home", dir / "xdg2/Clivo"},
        {"HOME when XDG_DATA_HOME is unset", std::nullopt, dir / "home",
         dir / "home/.local/share/Clivo"},
        {"an empty XDG_DATA_HOME is ignored", "", dir / "h2", dir / "h2/.local/share/Clivo"},
        {"a relative XDG_DATA_HOME is ignored", "rel", dir / "h3", dir / "h3/.local/share/Clivo"},
        {"XDG_DATA_HOME not valid UTF-8", dir / "x\xff", dir / "h4", dir / "h4/.local/share/Clivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(data_dir("Clivo"_s), c.folder);
        EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
}

TEST(DataDir, WithoutABaseTheNameAloneInTheWorkingFolder)
{
    TempFolder dir;
    const auto old_cwd = std::filesystem::current_path();
    // data_dir falls back to a path relative to the working folder, so the test moves into the
    // temporary folder first and moves back at the end.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        // An empty HOME counts as no base, just as an empty XDG_DATA_HOME does in the previous
        // test.
        ScopedEnv home("HOME", "");
        EXPECT_EQ(data_dir("Clivo"_s), "Clivo");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Clivo"));
    ASSERT_EQ(::chdir(old_cwd.c_str()), 0);
}

TEST(DataDir, ReturnsThePathEvenWhenTheFolderCannotBeMade)
{
    TempFolder dir;
    // A plain file stands where the base folder would be, so making "blocked/Clivo" must fail.
    std::ofstream(dir / "blocked") << "a file where the base folder should be";
    ScopedEnv xdg("XDG_DATA_HOME", dir / "blocked");
    EXPECT_EQ(data_dir("Clivo"_s), dir / "blocked/Clivo");
    EXPECT_FALSE(std::filesystem::exists(dir / "blocked/Clivo"));
}

}  // namespace
}  // namespace quorin
