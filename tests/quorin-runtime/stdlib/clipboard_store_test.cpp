// The kept clipboard text: replaced as a whole, one store per thread.
#include <gtest/gtest.h>

#include <thread>

#include "quorin-runtime/stdlib/clipboard_store.h"

namespace quorin {
namespace {

TEST(ClipboardStore, KeepsTheLastTextOfThisThreadOnly)
{
    EXPECT_EQ(kept_clipboard_text(), "");
    keep_clipboard_text("first"_s);
    keep_clipboard_text("c\xe2\x80\xb2 (kPa)"_s);
    EXPECT_EQ(kept_clipboard_text(), "c\xe2\x80\xb2 (kPa)");

    std::string seen_there;
    std::thread other([&] {
        seen_there = std::string(kept_clipboard_text().view()) + "|";
        keep_clipboard_text("other thread"_s);
        seen_there += kept_clipboard_text().view();
    });
    other.join();
    EXPECT_EQ(seen_there, "|other thread");
    EXPECT_EQ(kept_clipboard_text(), "c\xe2\x80\xb2 (kPa)");

    keep_clipboard_text(""_s);
    EXPECT_EQ(kept_clipboard_text(), "");
}

}  // namespace
}  // namespace quorin
