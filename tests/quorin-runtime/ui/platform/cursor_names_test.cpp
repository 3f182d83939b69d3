// The pointer shapes by their CSS names, and the default for values outside
// them.
#include "quorin-runtime/ui/platform/cursor_names.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {
namespace {

TEST(CursorCssName, EachShapeHasItsNameAndOthersTheDefault)
{
    struct Case {
        int value;
        const char* name;
    };
    const Case cases[] = {
        {0, "default"},    {1, "pointer"},  {2, "crosshair"}, {3, "grab"},        {4, "grabbing"},
        {5, "text"},       {6, "move"},     {7, "wait"},      {8, "not-allowed"}, {9, "ew-resize"},
        {10, "ns-resize"}, {11, "zoom-in"}, {12, "zoom-out"}, {13, "default"},    {255, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::string(cursor_css_name(CursorKind(c.value))), c.name);
    }
}

}  // namespace
}  // namespace quorin
