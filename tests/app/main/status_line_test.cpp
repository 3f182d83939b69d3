// The status message cut to its room, on the fake shaper: every character 6 px
// wide, so rooms and cuts are exact.
#include "app/main/status_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quorin-runtime/ui/render/fake_shaper.h"

namespace app {
namespace {

TEST(FittedStatus, CutsToTheRoomWithAnEllipsis)
{
    // With every character 6 px wide, a room of n px holds floor(n / 6) characters, and the
    // ellipsis takes one of them.
    const quorin::FakeShaperScope fake{{.advance = 6.0, .line_height = 14.0}};
    struct Case {
        const char* what;
        const char* message;
        double room;
        const char* shown;
    };
    const std::string long_message = "Soil \"" + std::string(100000, 'q') + "\": check it";
    // "Ready" needs 30 px. At 29 px four characters fit, so three letters and the ellipsis are
    // shown. At 42 px seven fit; the cut falls at the space, which is dropped. At 23 px three fit,
    // and "ô" stays whole. A room of 0 or NaN shows the message uncut. At 60 px ten characters
    // fit.
    const Case cases[] = {
        {"fits", "Ready", 30, "Ready"},
        {"one character too long", "Ready", 29, "Rea…"},
        {"cut at a space: the space goes", "Saved dam.clivo", 42, "Saved…"},
        {"a character of two bytes is kept whole", "Côte d'Ivoire", 23, "Cô…"},
        {"room for the ellipsis alone", "Ready", 6, "…"},
        {"less than that still shows it", "Ready", 1, "…"},
        {"no room known yet", "Ready", 0, "Ready"},
        {"a NaN room", "Ready", std::nan(""), "Ready"},
        {"a message of 100 013 characters", long_message.c_str(), 60, "Soil \"qqq\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitted_status(quorin::Str(c.message), c.room).std_string(), c.shown);
    }
}

}  // namespace
}  // namespace app
