/*
 * Checks the control looks on two levels: the colours, metrics and fonts they answer for numbered
 * roles, and the pixels they leave when they draw parts. Drawing goes through a Sheet, a white
 * bitmap with its own port, and single pixels are read back from it. Some tests build a look
 * directly, while others fetch it by index from the registry that the fixture sets up and takes
 * down around each test. The last test draws a wide range of parts and states into one picture per
 * look and saves it, checking only that each part was drawn and each file written.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/classlib/text/strings.h"
#include "platform/graphics/device_context.h"
#include "platform/host/png_file.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/looks.h"

namespace kz {
namespace {

// The registry and the program's icons for one test.
class LooksTest : public testing::Test {
protected:
    LooksTest() {
        test::UseProgramResources();
        InitLookRegistry();
    }
    ~LooksTest() override { ShutdownLookRegistry(); }
};

// A white bitmap with a port in the look of that index.
struct Sheet {
    // Rect takes the bottom before the right, so the height comes first here, while EraseArea
    // takes the width first. The back colour is set before erasing because the erased area is
    // filled with it.
    Sheet(int width, int height, int16_t look)
        : image(*Image::Create(Rect(0, 0, height, width), 32)), context(image), port(&context) {
        port.SetLook(look);
        port.SetBackRGB(0xFFFFFF);
        port.EraseArea(0, 0, width, height);
    }
    Image image;
    DeviceContext context;
    GdiPort port;
};

TEST_F(LooksTest, ColourRolesFollowTheirLooks) {
    CopLook cop;
    MacLook mac;
    WinLook win;
    // Role 15 is the same magenta in all three; the ramp from 37 on is the grey-ramp look's alone.
    for (ControlLook* look : std::initializer_list<ControlLook*>{&cop, &mac, &win}) {
        // Colours hold red in the lowest byte and blue in the highest, so this is red 255, green
        // 15 and blue 255.
        EXPECT_EQ(look->GetColor(15), 0xFF0FFFu);
        EXPECT_EQ(look->GetColor(10), 0u);
        // A role without a colour has its own answer, since 0 is already a real one: the black of
        // role 10.
        EXPECT_EQ(look->GetColor(99), kNoLookColor);
    }
    EXPECT_EQ(cop.GetColor(37), 0xEEEEEEu);
    EXPECT_EQ(mac.GetColor(37), kNoLookColor);
    EXPECT_EQ(win.GetColor(37), kNoLookColor);
    EXPECT_EQ(cop.GetColor(34), 0x993333u);  // (51, 51, 153)
    EXPECT_EQ(mac.GetColor(34), 0x666666u);
    EXPECT_EQ(cop.GetMetric(2), 17);
    EXPECT_EQ(mac.GetMetric(2), 16);
    EXPECT_EQ(cop.GetMetric(0), 0);
    // For this look just the sign is checked, whereas the other two have fixed values.
    EXPECT_GT(win.GetMetric(2), 0);
}

TEST_F(LooksTest, FontRolesGiveTheirFacesOrNone) {
    CopLook cop;
    WinLook win;
    WideText80 name;
    int16_t size = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    // The call must succeed before the name and size mean anything, so it is asserted and stops
    // the test. The same variables are filled again by later calls.
    ASSERT_TRUE(cop.GetFont(nullptr, 6, name, size, bold, italic));
    EXPECT_EQ(name.ToBytes(TextEncoding::Mac), "Times New Roman");
    EXPECT_EQ(size, 10);
    EXPECT_EQ(bold, 0);
    ASSERT_TRUE(cop.GetFont(nullptr, 0, name, size, bold, italic));
    EXPECT_EQ(name.ToBytes(TextEncoding::Mac), "Arial");
    EXPECT_EQ(bold, 1);
    // A role without a font is reported by the result alone, and the variables are not looked at
    // after it.
    EXPECT_FALSE(cop.GetFont(nullptr, 3, name, size, bold, italic));
    ASSERT_TRUE(win.GetFont(nullptr, 5, name, size, bold, italic));
    EXPECT_EQ(size, 8);
    EXPECT_FALSE(win.GetFont(nullptr, 7, name, size, bold, italic));
}

TEST_F(LooksTest, CustomPartsAreLeftToSubclassesAndUnknownPartsFramed) {
    Sheet sheet(20, 20, look_index::kSystem);
    WinLook win;
    // The answer tells whether the part was drawn. A custom part is refused and must leave the
    // sheet untouched, which has to be checked before the next call draws on the same sheet.
    EXPECT_FALSE(win.DrawPart(sheet.port, 1500, look_state::kNormal, 0, 0, 20, 20, nullptr));
    EXPECT_EQ(sheet.image.ColorAt(Point(0, 0)), kWhitePixel);
    // An unknown part counts as drawn: it gets a black frame at its edge, and the inside stays
    // white.
    EXPECT_TRUE(win.DrawPart(sheet.port, 35, look_state::kNormal, 0, 0, 20, 20, nullptr));
    EXPECT_EQ(sheet.image.ColorAt(Point(0, 0)), kBlackPixel);
    EXPECT_EQ(sheet.image.ColorAt(Point(5, 5)), kWhitePixel);
}

TEST_F(LooksTest, CheckBoxesShowTheirStatesInEveryLook) {
    // The middle of the mark differs between off and on, in every look; an unknown state draws
    // as normal.
    for (const int16_t index : {look_index::kFlat, look_index::kSystem, look_index::kGreyRamp}) {
        ControlLook* look = GetLookObject(index);
        // Each state is drawn on a fresh sheet, so no mark from an earlier state can show through.
        // The port stays in the system look throughout, and only the object doing the drawing
        // changes.
        const auto markCentre = [&](LookState state, int16_t part) {
            Sheet sheet(60, 20, look_index::kSystem);
            look->DrawPart(sheet.port, part, state, 0, 0, 60, 20, nullptr);
            return sheet.image.ColorAt(Point(10, 10));
        };
        for (const int16_t part : {look_part::kCheckBox, look_part::kRadioButton}) {
            const Color off = markCentre(look_state::kNormal, part);
            EXPECT_NE(off, markCentre(look_state::kOn, part)) << index << " " << part;
            EXPECT_EQ(off, markCentre(look_state::kInactive, part)) << index << " " << part;
        }
    }
}

// With width 0 and height 6 the separator runs down from (2, 2). Point takes the vertical position
// first, so the first pixel read is at x 2, y 4, on the line, and the second at x 4, y 2, beside
// it.
TEST_F(LooksTest, SeparatorsRunAlongTheEdgeTheirSizeNames) {
    Sheet sheet(10, 10, look_index::kGreyRamp);
    GetLookObject(look_index::kGreyRamp)
        ->DrawPart(sheet.port, look_part::kSeparator, 0, 2, 2, 0, 6, nullptr);
    EXPECT_NE(sheet.image.ColorAt(Point(4, 2)), kWhitePixel);  // a vertical pair
    EXPECT_EQ(sheet.image.ColorAt(Point(2, 4)), kWhitePixel);
}

// Renders every standard part of the three looks, in the states that matter, into one sheet a
// look, and keeps them as pictures to look at.
TEST_F(LooksTest, StandardPartsSheet) {
    struct Item {
        int16_t part;
        int32_t width;
        int32_t height;
        const char* title;
    };
    // A separator's size of 0 gives its direction, as in the test above. The sheet has room for 30
    // rows, one for each entry, so a longer list needs a taller sheet.
    const Item items[] = {
        {look_part::kBackground, 60, 20, nullptr},
        {look_part::kSeparator, 60, 0, nullptr},
        {look_part::kGroupBox, 80, 40, "Group"},
        {look_part::kListRow, 80, 18, "List row"},
        {look_part::kEditFrame, 80, 22, "Edit"},
        {look_part::kMenuItem, 80, 18, "Menu item"},
        {look_part::kMenuItemSmall, 80, 16, "Small"},
        {look_part::kMenuSeparator, 80, 0, nullptr},
        {look_part::kMenuButton, 80, 20, "Menu"},
        {look_part::kPushButton, 80, 24, "Button"},
        {look_part::kButtonTitle, 80, 20, "Title"},
        {look_part::kRadioButton, 90, 20, "Radio"},
        {look_part::kCheckBox, 90, 20, "Check"},
        {look_part::kGrip, 30, 12, nullptr},
        {look_part::kRaisedFrame, 40, 20, nullptr},
        {look_part::kSunkenFrame, 40, 20, nullptr},
        {look_part::kEtchedFrame, 40, 20, nullptr},
        {look_part::kHorizontalTrack, 80, 17, nullptr},
        {look_part::kVerticalTrack, 17, 40, nullptr},
        {look_part::kHorizontalThumb, 40, 17, nullptr},
        {look_part::kVerticalThumb, 17, 40, nullptr},
        {look_part::kScrollBarFrame, 80, 17, nullptr},
        {look_part::kHorizontalSplitter, 80, 6, nullptr},
        {look_part::kVerticalSplitter, 6, 40, nullptr},
        {look_part::kArrowLeft, 17, 17, nullptr},
        {look_part::kArrowRight, 17, 17, nullptr},
        {look_part::kArrowUp, 17, 17, nullptr},
        {look_part::kArrowDown, 17, 17, nullptr},
        {look_part::kDropDownArrow, 17, 17, nullptr},
        {look_part::kProgressFill, 80, 12, nullptr},
    };
    // There is one column for each state, and the sheet's width counts on ten of them.
    const LookState states[] = {look_state::kNormal,        look_state::kOn,
                                look_state::kMixed,         look_state::kPressed,
                                look_state::kPressedOn,     look_state::kPressedMixed,
                                look_state::kDisabled,      look_state::kDisabledOn,
                                look_state::kDisabledMixed, look_state::kInactive};
    // A cell must be larger than the biggest item, which is 90 wide or 40 high, or neighbours
    // would overlap.
    constexpr int32_t kColumn = 100;
    constexpr int32_t kRow = 46;
    // The environment variable chooses a folder where the pictures can be looked at later; without
    // it they go to the scratch folder.
    const char* folder = std::getenv("KZ_SCREENSHOTS");
    const std::filesystem::path into = folder != nullptr ? folder : test::ScratchFolder();
    const struct {
        int16_t index;
        const char* name;
    } looks[] = {{look_index::kFlat, "flat"},
                 {look_index::kSystem, "system"},
                 {look_index::kGreyRamp, "grey_ramp"}};
    for (const auto& [index, name] : looks) {
        // The port takes the look's own index only when that is 3 and otherwise stays in the
        // system look, whichever object draws.
        Sheet sheet(kColumn * 10 + 10, kRow * 30 + 10, index == 3 ? index : look_index::kSystem);
        ControlLook* look = GetLookObject(index);
        look->DrawPart(sheet.port, look_part::kBackground, look_state::kNormal, 0, 0,
                       sheet.image.bounds.Width(), sheet.image.bounds.Height(), nullptr);
        int row = 0;
        for (const Item& item : items) {
            int column = 0;
            for (const LookState state : states) {
                const int32_t left = 10 + column * kColumn;
                // Items are centred in the 40 pixels a row has without its gap. A 20 high item in
                // row 1 starts at 5 + 46 + 10 = 61.
                const int32_t top = 5 + row * kRow + (kRow - 6 - item.height) / 2;
                WideText80 title;
                if (item.title != nullptr) title.SetCText(item.title);
                // A failed expectation does not stop the loop, so the picture is still completed
                // and saved. Items without a title pass null instead of an empty text.
                EXPECT_TRUE(look->DrawPart(sheet.port, item.part, state, left, top, item.width,
                                           item.height, item.title ? &title : nullptr));
                ++column;
            }
            ++row;
        }
        const std::string path = (into / (std::string("look_") + name + ".png")).string();
        EXPECT_TRUE(host::SavePng(sheet.image, path)) << path;
    }
}

}  // namespace
}  // namespace kz
