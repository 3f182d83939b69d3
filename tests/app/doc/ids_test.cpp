// Ids of new items.
#include <gtest/gtest.h>

#include <limits>

#include "app/doc/ids.h"

namespace app {
namespace {

using quorin::Array;

TEST(NextId, LargestPlusOne)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* what;
        Array<int64_t> ids;
        int64_t next;
    } cases[] = {
        {"empty list", {}, 1},
        {"out of order", {3, 7, 5}, 8},
        {"negative only", {-4}, -3},
        {"duplicates", {2, 2}, 3},
        {"zero", {0}, 1},
        {"the smallest integer", {min}, min + 1},
        {"one below the largest integer", {max - 1}, max},
        // The largest integer has no successor: the smallest free positive id.
        {"the largest integer alone", {max}, 1},
        {"the largest integer after 1 and 2", {1, max, 2}, 3},
        {"the largest integer with a gap", {1, 3, max}, 2},
        {"the largest integer with negatives", {-1, 0, max}, 1},
        {"the largest integer twice", {max, 1, max}, 2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(next_id(t.ids), t.next);
    }
}

}  // namespace
}  // namespace app
