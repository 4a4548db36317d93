/*
 * Checks that a bracketed name is shortened to fit a width, that a point is tested against single
 * bits of a moved image, and that asking for a look's ground colour changes no drawing state. The
 * tests share the current port and the global look drawer, which they set before each call under
 * test.
 */
#include "debugger/drawing_services.h"

#include <gtest/gtest.h>

#include "platform/graphics/surface.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "support/language_fixture.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

using DrawingServices = test::LanguageTest;

TEST_F(DrawingServices, ABracketedNameLosesItsEndToFit) {
    const ScopedValue face(CurrentPort().text.face, kBoldFace);
    std::string text;
    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", 1000), kBoldFace);
    EXPECT_EQ(text, "[Customers] (3)");

    // A width of 0 still leaves the ellipsis and the suffix, so the result can be wider than the
    // width asked for.
    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", 0), kCondensedFace);
    EXPECT_EQ(text, "[...] (3)");

    CurrentPort().text.face = kBoldFace | kItalicFace;
    // The limit is measured in the condensed italic face, not the port's bold italic, because the
    // call must settle on condensed while keeping italic. Measuring also keeps the test
    // independent of the font's metrics.
    const int width = [] {
        const ScopedValue condensed(CurrentPort().text.face, kCondensedFace | kItalicFace);
        return toolbox::TextWidth("[Cust...] (3)");
    }();
    EXPECT_EQ(FitBracketedName(text, "Customers", " (3)", width), kCondensedFace | kItalicFace);
    EXPECT_EQ(text, "[Cust...] (3)");
}

TEST_F(DrawingServices, APointHitsOnlyTheSetBitsOfTheMovedBitMap) {
    // Eight by two pixels at 10, 20: the first row has its second and last bits set.
    std::optional<Image> bits = Image::Create({10, 20, 12, 28}, 1);
    ASSERT_TRUE(bits);
    // Bits count from the left: bits 1 and 7 are columns 21 and 27, which the offset moves to 221
    // and 227 in row 110.
    bits->Row(10)[0] = 0b0100'0001;
    const Point offset(100, 200);
    const struct {
        Point point;
        bool hits;
    } cases[] = {
        {{110, 221}, true},  {{110, 227}, true}, {{110, 220}, false}, {{111, 221}, false},
        {{110, 228}, false}, {{10, 21}, false},  {{109, 221}, false},
    };
    for (const auto& [point, hits] : cases) {
        EXPECT_EQ(PointHitsBitMap(point, *bits, offset), hits) << point.v << ", " << point.h;
    }
    std::optional<Image> colour = Image::Create({0, 0, 2, 2}, 8);
    ASSERT_TRUE(colour);
    // Even a pixel with all its bits set gives no hit when the image is 8 bits deep.
    colour->Row(0)[0] = 0xFF;
    EXPECT_FALSE(PointHitsBitMap({0, 0}, *colour, {}));
}

TEST_F(DrawingServices, TheLookBackColourLeavesThePortsColours) {
    constexpr int kLookGroundRole = 17;
    const RGBColor fore{0x1111, 0x2222, 0x3333};
    const RGBColor back{0x4444, 0x5555, 0x6666};
    toolbox::SetForegroundColor(fore);
    toolbox::SetBackgroundColor(back);
    for (int look = 1; look <= 4; ++look) {
        const ScopedValue drawer(CurrentLookDrawer, GetLookDrawer(look));
        const RGBColor ground = GetLookBackColor();
        EXPECT_EQ(ground, LookObjectColour(look - 1, kLookGroundRole)) << look;
        EXPECT_EQ(toolbox::GetForegroundColor(), fore);
        EXPECT_EQ(toolbox::GetBackgroundColor(), back);
    }
}

}  // namespace
}  // namespace kz
