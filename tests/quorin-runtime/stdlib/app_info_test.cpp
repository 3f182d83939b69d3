// The application identity: seven texts stored once, read back in order from any
// thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "quorin-runtime/stdlib/app_info.h"

namespace quorin {
namespace {

void set_clivo_identity()
{
    set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                 "Stability of slopes by finite elements and slip circles"_s, "Clivo developers"_s,
                 "Copyright \xc2\xa9 2024 Clivo developers"_s);
}

TEST(AppInfoDeathTest, EmptyBeforeTheFirstSet)
{
    // A fresh process: no other test has stored an identity there yet.
    EXPECT_EXIT(
        {
            const AppInfo info = app_info();
            const bool all_empty = info.name.empty() && info.app_id.empty() &&
                                   info.version.empty() && info.extra.empty() &&
                                   info.description.empty() && info.company.empty() &&
                                   info.copyright.empty();
            std::_Exit(app_info_list().empty() && all_empty ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AppInfo, ReadsBackTheSevenTextsInOrder)
{
    set_clivo_identity();
    const Array<Str> list = app_info_list();
    const char* expected[] = {"Clivo",
                              "org.clivo.Clivo",
                              "0.2.0",
                              "3",
                              "Stability of slopes by finite elements and slip circles",
                              "Clivo developers",
                              "Copyright \xc2\xa9 2024 Clivo developers"};
    ASSERT_EQ(list.size(), 7);
    for (int64_t i = 0; i < 7; ++i)
        EXPECT_EQ(list.at(i), expected[i]) << i;

    const AppInfo info = app_info();
    const Str fields[] = {info.name,        info.app_id,  info.version,  info.extra,
                          info.description, info.company, info.copyright};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(fields[i], expected[i]) << i;
}

TEST(AppInfo, ASecondSetReplacesTheFirstForEveryThread)
{
    set_clivo_identity();
    set_app_info("A"_s, "B"_s, "C"_s, "D"_s, "E"_s, "F"_s, "G"_s);
    std::string seen;
    std::thread reader([&] {
        for (const Str& s : app_info_list())
            seen += s.view();
        seen += app_info().copyright.view();
    });
    reader.join();
    EXPECT_EQ(seen, "ABCDEFGG");
    set_clivo_identity();
}

}  // namespace
}  // namespace quorin
