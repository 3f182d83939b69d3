// Which rows a table's list declares: what its Scroll shows with a margin, and
// the focused row with one row each side, in runs that keep a row between them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/model_panel/tab_layout.h"

namespace app {
namespace {

TEST(ShownRows, TheVisibleRowsAMarginAndTheFocus)
{
    using Runs = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* what;
        int64_t count;
        double offset, visible, pitch;
        std::optional<int64_t> focused;
        Runs runs;
    };
    // 1000 rows of 30 px, 300 px of them shown, 8 rows of margin: from the
    // offset 3000 rows 100 to 109 show, and 92 to 118 are declared.
    const Case cases[] = {
        {"no rows", 0, 0, 300, 30, std::nullopt, {}},
        {"a short list whole", 5, 0, 300, 30, std::nullopt, {{0, 4}}},
        {"a long list at its top", 1000, 0, 300, 30, std::nullopt, {{0, 18}}},
        {"scrolled", 1000, 3000, 300, 30, std::nullopt, {{92, 118}}},
        {"at its end", 1000, 29700, 300, 30, std::nullopt, {{982, 999}}},
        {"not laid out yet: 600 px of 30", 1000, 0, 0, 0, std::nullopt, {{0, 28}}},
        {"the focus far above", 1000, 3000, 300, 30, 10, {{9, 11}, {92, 118}}},
        {"the focus on the first row", 1000, 3000, 300, 30, 0, {{0, 1}, {92, 118}}},
        {"the focus just above: one run", 1000, 3000, 300, 30, 90, {{89, 118}}},
        {"the focus inside", 1000, 3000, 300, 30, 100, {{92, 118}}},
        {"the focus far below", 1000, 3000, 300, 30, 500, {{92, 118}, {499, 501}}},
        {"the focus on the last row", 1000, 3000, 300, 30, 999, {{92, 118}, {998, 999}}},
        {"a focus that is no row", 1000, 3000, 300, 30, 1000, {{92, 118}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runs got;
        for (const RowRun& r : shown_rows(c.count, c.offset, c.visible, c.pitch, 8, c.focused))
            got.emplace_back(r.first, r.last);
        EXPECT_EQ(got, c.runs);
    }
}

}  // namespace
}  // namespace app
