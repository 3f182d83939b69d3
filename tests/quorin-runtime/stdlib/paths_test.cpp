// Joining and splitting paths: "/" written, "/" and "\" both read.
#include <gtest/gtest.h>

#include "quorin-runtime/stdlib/paths.h"

namespace quorin {
namespace {

TEST(PathJoin, OneSeparatorBetweenFolderAndName)
{
    struct Case {
        const char* what;
        const char* folder;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {"plain", "/data/Clivo", "stats.json", "/data/Clivo/stats.json"},
        {"empty folder keeps the name as it is", "", "/guide/a.png", "/guide/a.png"},
        {"two trailing and one leading separator", "/data//", "/stats.json", "/data/stats.json"},
        {"a backslash is read as a separator", "C:\\models\\", "\\dam.clivo",
         "C:\\models/dam.clivo"},
        {"a folder that is a single slash", "/", "a.png", "/a.png"},
        {"a folder of separators only", "/\\/", "a.png", "/a.png"},
        {"an empty name", "/data", "", "/data/"},
        {"relative folder", "guide", "fig 1.png", "guide/fig 1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(path_join(Str(c.folder), Str(c.name)), c.joined);
    }
}

TEST(FileName, PartAfterTheLastSeparator)
{
    struct Case {
        const char* what;
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"a Windows path", "C:\\models\\dam.clivo", "dam.clivo"},
        {"a path written here", "/home/ana/models/dam.clivo", "dam.clivo"},
        {"separators mixed", "C:\\models/cut\\dam.clivo", "dam.clivo"},
        {"no separator", "dam.clivo", "dam.clivo"},
        {"ends in a backslash", "C:\\models\\", ""},
        {"ends in a slash", "/home/ana/", ""},
        {"empty", "", ""},
        {"multi-byte name", "/m/\xc3\xa9tude.clivo", "\xc3\xa9tude.clivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_name(Str(c.path)), c.name);
    }
}

}  // namespace
}  // namespace quorin
