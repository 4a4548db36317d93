/*
 * Draws single parts through the look drawers into small white worlds and checks chosen pixels, or
 * counts the pixels that differ between two drawings. A test selects a fresh world, which becomes
 * the port that DrawPart draws in, and then reads its surface. The returned message shows whether
 * the look handled the part and how it changed the rectangle. Rectangles are written top, left,
 * bottom, right and points vertical first; the bottom and right edges lie just outside the
 * drawing.
 */
#include <gtest/gtest.h>

#include "look_test_support.h"
#include "platform/graphics/canvas.h"
#include "platform/toolbox/drawing/pen.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

using test::DrawPart;
using test::LookCall;
using test::SelectNewWorld;

// A copy does not change with later drawing, so a test can keep it as the state before.
Image Snapshot(const Port& port) {
    return *Image::CopyOf(port.surface, port.portRect);
}

TEST(LookParts, PlainRectanglesAreLeftToTheCallerExceptInLookFour) {
    const auto world = SelectNewWorld({0, 0, 40, 40});
    const Image blank = Snapshot(*world);
    const LookCall plain{.part = LookPart::Rectangle, .rect = {5, 5, 35, 35}, .variant = 1};
    // These looks share one world because none of them may draw. Ink left by look 1 would fail the
    // comparison for looks 2 and 3 as well, so the first failing look is the one to examine.
    for (const int look : {1, 2, 3}) {
        EXPECT_EQ(DrawPart(look, plain).notHandled, 1) << look;
        EXPECT_EQ(test::CountDifferences(blank, Snapshot(*world)), 0) << look;
    }
    EXPECT_EQ(DrawPart(4, plain).notHandled, 0);
    EXPECT_EQ(world->surface.ColorAt({5, 20}), kBlackPixel) << "look 4 frames it";

    // The relief variant is handled by look 3 and takes one pixel from each side: 5, 5, 35, 35
    // comes back as 6, 6, 34, 34.
    const LookMessage raised = DrawPart(
        3, {.part = LookPart::Rectangle, .rect = {5, 5, 35, 35}, .variant = look_variant::kRaised});
    EXPECT_EQ(raised.notHandled, 0);
    EXPECT_EQ(raised.rect, Rect(6, 6, 34, 34)) << "the content goes inside the relief";
}

TEST(LookParts, AnOrientedLineIsOnePixelAcrossItsShorterSide) {
    for (int look = 1; look <= 4; ++look) {
        const auto world = SelectNewWorld({0, 0, 10, 50});
        // The rectangle is 3 rows high and 40 columns wide, so the line runs across in row 2, its
        // top row, and rows 3 and 4 have to stay white.
        DrawPart(look, {.part = LookPart::OrientedLine, .rect = {2, 5, 5, 45}, .variant = 0});
        EXPECT_EQ(world->surface.ColorAt({2, 20}), kBlackPixel) << look;
        EXPECT_EQ(world->surface.ColorAt({3, 20}), kWhitePixel) << look;
        EXPECT_EQ(world->surface.ColorAt({4, 20}), kWhitePixel) << look;
    }
}

TEST(LookParts, CheckMarksShowTheirStates) {
    test::UseProgramResources();
    const Rect box{0, 0, 20, 80};
    // The middle of the mark box: a cross, a grey fill, or nothing.
    const struct {
        int16_t value;
        uint8_t flags;
        bool inked;
    } cases[] = {
        {0, look_flag::kEnabled, false},
        {1, look_flag::kEnabled, true},
        {2, look_flag::kEnabled | look_flag::kMixedState, true},
        {2, look_flag::kEnabled, true},
    };
    for (const auto& [value, flags, inked] : cases) {
        const auto world = SelectNewWorld(box);
        DrawPart(1, {.part = LookPart::CheckBox, .rect = box, .value = value, .flags = flags});
        EXPECT_EQ(world->surface.ColorAt({10, 10}) != kWhitePixel, inked) << value;
    }
    // Mixed fills the box with grey; without the flag the value 2 draws the cross, whose middle
    // pixel is ink and whose neighbour beside the diagonal is not.
    const auto mixed = SelectNewWorld(box);
    DrawPart(1, {.part = LookPart::CheckBox,
                 .rect = box,
                 .value = 2,
                 .flags = look_flag::kEnabled | look_flag::kMixedState});
    const auto crossed = SelectNewWorld(box);
    DrawPart(1, {.part = LookPart::CheckBox, .rect = box, .value = 2});
    // The ink check above passes for a cross and for grey alike, so only this comparison proves
    // that the flag matters.
    EXPECT_NE(test::CountDifferences(mixed->surface, crossed->surface), 0);
}

TEST(LookParts, ARadioPairNeedsASemicolonAndFallsBackToTheDefaultLabels) {
    test::UseProgramResources();
    const Rect rect{0, 0, 20, 200};
    const auto drawn = [&](std::string_view title, int16_t value) {
        const auto world = SelectNewWorld(rect);
        DrawPart(1, {.part = LookPart::RadioPair, .rect = rect, .value = value, .title = title});
        return *Image::CopyOf(world->surface, rect);
    };
    const auto asCheckBox = [&](std::string_view title) {
        const auto world = SelectNewWorld(rect);
        DrawPart(1, {.part = LookPart::CheckBox, .rect = rect, .title = title});
        return *Image::CopyOf(world->surface, rect);
    };
    // The check box is drawn with the default value 0, so the pair is given 0 too. A title without
    // a semicolon does not split in two, and the part looks like one check box.
    EXPECT_EQ(test::CountDifferences(drawn("Single", 0), asCheckBox("Single")), 0);
    EXPECT_NE(test::CountDifferences(drawn("Yes;No", 1), drawn("Yes;No", 0)), 0);
    EXPECT_EQ(test::CountDifferences(drawn("", 1), drawn("Yes;No", 1)), 0)
        << "an empty title takes the program's labels";
}

TEST(LookParts, AFocusedListFrameHasARingThreePixelsOut) {
    constexpr uint8_t kFramedKind = 23;
    for (const int look : {1, 2, 3}) {
        const auto world = SelectNewWorld({0, 0, 40, 60});
        LookCall call{.part = LookPart::FieldFrame,
                      .rect = {10, 10, 30, 50},
                      .variant = 0,
                      .flags = look_flag::kEnabled | look_flag::kFocused};
        // First the same frame with the default value kind. It leaves row 7 white, so ink found
        // there after the second drawing comes from the ring.
        DrawPart(look, {.part = call.part, .rect = call.rect, .flags = call.flags});
        EXPECT_EQ(world->surface.ColorAt({7, 30}), kWhitePixel) << "no ring for other kinds";
        // LookCall has no field for valueKind, so this message is filled in by hand and sent
        // straight to the drawer.
        LookMessage message;
        message.message = static_cast<int16_t>(LookMessageCode::Draw);
        message.part = static_cast<int16_t>(LookPart::FieldFrame);
        message.rect = call.rect;
        message.flags = call.flags;
        message.valueKind = kFramedKind;
        message.foreColour = kAutomaticForeground;
        message.backColour = kAutomaticBackground;
        GetLookDrawer(look)(&message);
        // The frame covers rows 10 to 29, so three pixels out means row 10 - 3 = 7 above it and
        // row 29 + 3 = 32 below.
        EXPECT_EQ(world->surface.ColorAt({7, 30}), InterfaceColours.ButtonText.Packed()) << look;
        EXPECT_EQ(world->surface.ColorAt({32, 30}), InterfaceColours.ButtonText.Packed()) << look;
    }
}

TEST(LookParts, LooksLeaveThePortAsTheirRulesSay) {
    test::UseProgramResources();
    const RGBColor red{0xFFFF, 0, 0}, green{0, 0xFFFF, 0};
    for (int part = 0; part < kLookPartCount; ++part) {
        for (const int look : {2, 3, 4}) {
            const auto world = SelectNewWorld({0, 0, 40, 120});
            // These settings differ both from the reset state and from the colours in the call, so
            // a look that leaves its own colours behind is caught, and so is one that resets when
            // it should not.
            toolbox::SetForegroundColor(red);
            toolbox::SetBackgroundColor(green);
            toolbox::SetPenSize(3, 2);
            DrawPart(look, {.part = static_cast<LookPart>(part),
                            .rect = {5, 5, 35, 115},
                            .variant = 3,
                            .title = "1;5",
                            .foreColour = 0x102030,
                            .backColour = 0x405060});
            // Looks 2 and 3 have to end with black on white and a one-pixel pen. Look 4 has to
            // keep the red and green it found; its pen size is not checked.
            const bool reset = look != 4;
            EXPECT_EQ(toolbox::GetForegroundColor(), reset ? kBlackColor : red)
                << part << " in " << look;
            EXPECT_EQ(toolbox::GetBackgroundColor(), reset ? kWhiteColor : green)
                << part << " in " << look;
            if (reset) {
                EXPECT_EQ(CurrentPort().pen.size, Point(1, 1)) << part << " in " << look;
            }
        }
    }
}

TEST(LookParts, PopUpListsShowTheirTextOnlyWhenThereIsRoom) {
    const auto narrow = SelectNewWorld({0, 0, 20, 25});
    DrawPart(4, {.part = LookPart::PopUpList, .rect = {0, 0, 20, 25}, .title = "WWWW"});
    const auto empty = SelectNewWorld({0, 0, 20, 25});
    DrawPart(4, {.part = LookPart::PopUpList, .rect = {0, 0, 20, 25}, .title = ""});
    // The title is too wide for a list of 25 columns, so no part of it may be drawn: the result
    // has to match a list with no title.
    EXPECT_EQ(test::CountDifferences(narrow->surface, empty->surface), 0);
}

TEST(LookParts, ADisabledDefaultButtonHasTheFlatRingInLookFour) {
    const Rect button{10, 10, 30, 90};
    const auto world = SelectNewWorld({0, 0, 40, 100});
    // Naming kDefault alone replaces the enabled default of LookCall, which is what makes this
    // button disabled.
    DrawPart(4, {.part = LookPart::PushButton,
                 .rect = button,
                 .flags = look_flag::kDefault,
                 .title = "OK"});
    // The ring's outer edge, drawn with a wide pen in grey 5 and again thin in grey 8.
    EXPECT_EQ(world->surface.ColorAt({7, 50}), GetGreyLevel(8).Packed());
    EXPECT_EQ(world->surface.ColorAt({8, 50}), GetGreyLevel(5).Packed());
}

TEST(LookParts, ReliefKeepsBothEdgesOnAWhiteGround) {
    // The light edge of each part, which the system's white highlight would leave undrawn.
    const struct {
        LookPart part;
        int16_t variant;
        std::string_view title;
        Rect rect;
        // The points sit at the middle of a side, because an oval touches its rectangle only
        // there: 20, 5 is halfway down the left side between 5 and 35, and 5, 40 is halfway along
        // the top between 5 and 75.
        Point lightEdge;
    } cases[] = {
        {LookPart::Oval, look_variant::kRaised, "", {5, 5, 35, 75}, {20, 5}},
        {LookPart::Oval, look_variant::kSunken, "", {5, 5, 35, 75}, {20, 5}},
        {LookPart::BevelButton, 0, "", {5, 5, 35, 75}, {5, 40}},
        {LookPart::CellGrid, 0, "2;1", {5, 5, 35, 75}, {20, 5}},
    };
    for (const int look : {1, 2}) {
        for (const auto& c : cases) {
            const auto world = SelectNewWorld({0, 0, 40, 80});
            DrawPart(look,
                     {.part = c.part, .rect = c.rect, .variant = c.variant, .title = c.title});
            EXPECT_NE(world->surface.ColorAt(c.lightEdge), kWhitePixel)
                << "look " << look << " part " << static_cast<int>(c.part) << " " << c.variant;
        }
    }
}

}  // namespace
}  // namespace kz
