/*
 * Checks how a look is selected and how looks turn codes into colours. The selection lives in
 * globals, among them CurrentLookDrawer, ModernSystemFlag, LookSetting and PrinterPort, so tests
 * set the ones they depend on before they call. Drawers are numbered from 1 to 4, while
 * ColourForCode takes an index from 0 to 3. Tests that draw or set pen colours first select a
 * small world of their own as the port.
 */
#include <gtest/gtest.h>

#include "platform/toolbox/drawing/pen.h"
#include "shell/shims/printing.h"
#include "support/drawing_samples.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

TEST(LookSelection, CodesSelectLooksAndTheDefaultFollowsTheSystem) {
    const struct {
        bool modern;
        uint8_t code;
        int look;
    } cases[] = {
        {false, 255, 2}, {true, 255, 3}, {true, 7, 3},  {false, 7, 2},
        {true, 0, 1},    {true, 3, 4},   {false, 1, 2},
    };
    // Codes 0 to 3 select looks 1 to 4. Others, such as 7 and 255, fall back to the default, which
    // is look 3 with the modern flag and 2 without: {true, 3} gives 4, {false, 7} gives 2.
    for (const auto& [modern, code, look] : cases) {
        ModernSystemFlag = modern;
        SelectCurrentLook(code);
        EXPECT_EQ(CurrentLookDrawer, GetLookDrawer(look)) << int(code) << " " << modern;
        EXPECT_EQ(GetLookNumber(nullptr), look);
    }
    ModernSystemFlag = true;
    EXPECT_EQ(LookDrawerOrDefault(0), nullptr);
    // Zero means no look at all, while a negative number asks for the default, look 3 because the
    // modern flag was just set.
    EXPECT_EQ(LookDrawerOrDefault(-5), GetLookDrawer(3));
    EXPECT_EQ(GetLookDrawer(5), nullptr);
    EXPECT_EQ(GetLookNumber(kDefaultLookMarker), 3);
}

TEST(LookSelection, TheFirstDrawingSelectsTheDefaultLook) {
    // With neither a drawer nor a setting left from earlier tests, the drawing below has to make
    // the selection itself.
    CurrentLookDrawer = nullptr;
    LookSetting.reset();
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(LookPart::Background);
    message.rect = {0, 0, 20, 20};
    static_cast<void>(DrawWithCurrentLook(message));
    EXPECT_EQ(CurrentLookDrawer, GetLookDrawer(DefaultLookNumber()));
    EXPECT_FALSE(LookSetting) << "no structure gained a setting";
    EXPECT_EQ(world->surface.ColorAt({10, 10}), InterfaceColours.ButtonFace.Packed());
}

TEST(LookColours, CodesBecomeColoursByLook) {
    const InterfaceColourSet& c = InterfaceColours;
    const struct {
        int32_t code;
        int lookIndex;
        RGBColor expected;
    } cases[] = {
        {0x123456, 0, {0x1212, 0x3434, 0x5656}},
        {0x123456, 3, {0x1212, 0x3434, 0x5656}},
        {-7, 2, RGBColor::From(0xFFFFF9)},
        {-1, 0, c.TextColour},
        {-2, 2, c.ButtonFace},
        {-3, 0, AverageColour(c.TextColour, c.White)},
        {-6, 2, c.ButtonHighlight},
        {-2, 3, {0xDDDD, 0xDDDD, 0xDDDD}},
        {-3, 3, {0x8888, 0x8888, 0x8888}},
    };
    // Literal codes double each byte, so 0x12 becomes 0x1212. The codes -1 to -6 tried here are
    // named colours that depend on the look; -7 is no longer one and is read by its low 24 bits,
    // 0xFFFFF9.
    for (const auto& [code, lookIndex, expected] : cases) {
        EXPECT_EQ(ColourForCode(code, lookIndex), expected) << code << " in " << lookIndex;
    }
    EXPECT_FALSE(ColourForCode(-1, 4));

    const auto world = test::SelectNewWorld({0, 0, 4, 4});
    // The world is also the current port, and that match is what counts as printing: the face
    // colour then turns white in all four looks.
    PrinterPort = world.get();
    for (int lookIndex = 0; lookIndex < 4; ++lookIndex) {
        EXPECT_EQ(ColourForCode(-2, lookIndex), c.White) << "printing in " << lookIndex;
    }
    // The world goes at the end of this test, and a pointer left behind would dangle in later
    // ones.
    PrinterPort = nullptr;
}

TEST(LookColours, LiteralColoursNeedNoLook) {
    CurrentLookDrawer = nullptr;
    const auto world = test::SelectNewWorld({0, 0, 4, 4});
    // An odd colour to start with, so that black afterwards proves that the call changed it.
    toolbox::SetForegroundColor({1, 2, 3});
    SetColorsThroughLook(0, 0xFFFFFF, nullptr);
    EXPECT_EQ(toolbox::GetForegroundColor(), kBlackColor);
    EXPECT_EQ(toolbox::GetBackgroundColor(), kWhiteColor);
    EXPECT_EQ(CurrentLookDrawer, nullptr);
}

TEST(LookColours, HueSaturationAndLightness) {
    // Lightness is the mean of the largest and smallest channel: 65535 / 2 gives 32767.
    EXPECT_EQ(RgbToHsl({0xFFFF, 0, 0}), (HslColour{0, 65535, 32767}));
    const HslColour grey = RgbToHsl({0x7000, 0x7000, 0x7000});
    EXPECT_EQ(grey.hue, 0);
    EXPECT_EQ(grey.saturation, 0);
    // Without saturation the hue has no effect, and all three channels equal the lightness.
    const RGBColor fromGrey = HslToRgb({12345, 0, 40000});
    EXPECT_EQ(fromGrey, (RGBColor{40000, 40000, 40000}));

    EXPECT_EQ(ShadeAtGreyLevel(1, {0x1234, 0x5678, 0x9ABC}), kWhiteColor);
    EXPECT_EQ(ShadeAtGreyLevel(0, {0x1234, 0x5678, 0x9ABC}), kBlackColor);
    const HslColour shaded = RgbToHsl(ShadeAtGreyLevel(8, {0x2000, 0x2000, 0xC000}));
    // Level 8 stands for 0x8888 on the grey ramp. The shade keeps the hue, two thirds of 65535 for
    // blue, within integer rounding.
    EXPECT_NEAR(shaded.lightness, 0x8888, 2);
    EXPECT_NEAR(shaded.hue, 43690, 2) << "still blue";
}

TEST(LookColours, GreyRampAndRoles) {
    EXPECT_EQ(GetGreyLevel(0), kBlackColor);
    EXPECT_EQ(GetGreyLevel(1), kWhiteColor);
    // From 2 to 15 the ramp falls by 0x1111 a level: level n is (16 - n) times 0x1111, so 2 gives
    // 0xEEEE and 15 gives 0x1111. Levels 0 and 1 stand apart as black and white.
    EXPECT_EQ(GetGreyLevel(2), (RGBColor{0xEEEE, 0xEEEE, 0xEEEE}));
    EXPECT_EQ(GetGreyLevel(15), (RGBColor{0x1111, 0x1111, 0x1111}));
    EXPECT_EQ(GetRoleColour(4), (RGBColor{0xCECE, 0xCECE, 0xFFFF}));
    EXPECT_EQ(GetRoleColour(12), (RGBColor{0, 0, 0x8C8C}));
    EXPECT_NEAR(RgbToHsl(GetRoleColour(13)).lightness, 0x3333, 2);
}

TEST(LookColours, ObjectColourCodes) {
    const struct {
        int32_t foreground, background;
        int32_t expectedForeground, expectedBackground;
    } cases[] = {
        {1000, 1001, -1, -2},
        {0, 0, 0x000000, 0xFFFFFF},
        {2, 1, 0xDD0806, 0x000000},
        {7, 4, 0xFCF305, 0x0000D4},
    };
    // 1000 and 1001 become -1 and -2, the codes that ColourForCode resolves by look. Code 0
    // depends on the side: black in front, white behind.
    for (const auto& [f, b, ef, eb] : cases) {
        const ObjectColourValues values = GetObjectColorValues(f, b);
        EXPECT_EQ(values.foreground, ef) << f;
        EXPECT_EQ(values.background, eb) << b;
    }
}

TEST(LookMessages, VariantNamesAndPartQueries) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::VariantNames);
    message.part = static_cast<int16_t>(LookPart::Ruler);
    // Set beforehand, so that the 0 afterwards shows that the drawer took the message.
    message.notHandled = 1;
    GetLookDrawer(2)(&message);
    EXPECT_EQ(message.notHandled, 0);
    EXPECT_EQ(message.names.Get(), nullptr) << "parts above 8 have no names";

    message.message = static_cast<int16_t>(LookMessageCode::PartQuery);
    message.part = static_cast<int16_t>(LookPart::PushButton);
    for (const auto& [look, expected] : {std::pair{1, 0}, {2, 1}, {3, 1}, {4, 0}}) {
        // -1 is neither of the two answers, so an untouched result can be told from a 0.
        message.result = -1;
        GetLookDrawer(look)(&message);
        EXPECT_EQ(message.result, expected) << "look " << look;
    }
    message.part = static_cast<int16_t>(LookPart::RadioPair);
    message.result = -1;
    GetLookDrawer(4)(&message);
    EXPECT_EQ(message.result, 1);
    message.part = static_cast<int16_t>(LookPart::Dial);
    message.result = -1;
    GetLookDrawer(1)(&message);
    EXPECT_EQ(message.result, -1) << "other parts leave the answer alone";
}

}  // namespace
}  // namespace kz
