// zeros: the list every analysis vector starts from.
#include <gtest/gtest.h>

#include "geo/linalg/zeros.h"

namespace geo {
namespace {

TEST(Zeros, LengthAndContents)
{
    const struct {
        int64_t n, length;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const quorin::Array<double> z = zeros(c.n);
        ASSERT_EQ(z.size(), c.length);
        for (double v : z)
            EXPECT_EQ(v, 0.0);
    }
}

}  // namespace
}  // namespace geo
