/*
 * Builds progress bars, icons, key lists and static texts in the fixture's window and checks what
 * they show, by their getters or by reading the screen. The resource-based controls get their
 * layouts from bytes that the tests add to the fixture's file first, including layouts cut short
 * or with a false count. Icons and texts take what they show from a window command, so those tests
 * set the command and then look at the control.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls_fixture.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/shapes/figures.h"

namespace kz::test {
namespace {

using DisplayControls = ControlsTest;

TEST_F(DisplayControls, AProgressBarGrowsOnlyAtItsNextPixel) {
    ProgressControl bar(window.get(), nullptr, nullptr, 0, 0, 1000);
    const struct {
        // The full bar is 158 pixels for 1000 units, rounded down: 6 * 158 / 1000 is 0.9 and gives
        // 0, 7 gives 1.1 and so 1, 12 gives 1.9 and still 1, 13 gives 2.05 and so 2.
        int32_t upTo;
        int32_t pixels;
    } steps[] = {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}};
    int32_t progress = 0;
    for (const auto& [upTo, pixels] : steps) {
        // Single steps show that fractions of a pixel are not lost between calls.
        while (progress < upTo) {
            bar.Advance(1);
            ++progress;
        }
        EXPECT_EQ(bar.GetBarPixels(), pixels) << upTo;
    }
    // Progress falls from 13 to 8, which alone would be worth one pixel, yet the bar keeps its
    // two.
    bar.Advance(-5);
    EXPECT_EQ(bar.GetProgress(), 8);
    EXPECT_EQ(bar.GetBarPixels(), 2) << "a fall does not shrink the bar";
    bar.Advance(5000);
    EXPECT_EQ(bar.GetProgress(), 1000) << "limited to the total";
    EXPECT_EQ(bar.GetBarPixels(), 158);
}

TEST_F(DisplayControls, AProgressBarWithoutATotalStaysEmpty) {
    ProgressControl bar(window.get(), nullptr, nullptr, 0, 0, 0);
    bar.Advance(10);
    EXPECT_EQ(bar.GetBarPixels(), 0);
    // Complete fills the bar even though a total of 0 gives no ratio to work from.
    bar.Complete();
    EXPECT_EQ(bar.GetBarPixels(), 158);
}

// An 'XICO' that maps the values 1 and 2 to two icons of the program's resources.
class IconControls : public ControlsTest {
protected:
    IconControls() {
        window->Add(50, "State");
        // The number of pairs stands at 54 and the pairs follow from 56, four bytes each: a value,
        // then an icon id. Two pairs end exactly at 64.
        AddResource("XICO"_code, 500,
                    ResourceBytes(64)
                        .Place(50, 3, 4, 0, 0)
                        .Short(54, 2)
                        .Short(56, 1)
                        .Short(58, 501)
                        .Short(60, 2)
                        .Short(62, 502)
                        .Bytes());
    }
};

TEST_F(IconControls, TheIconIdFollowsTheCommandsValue) {
    const IconControl icon(window.get(), nullptr, &file, 500, 0);
    NamedCommand* command = window->GetCommandAt(50);
    EXPECT_EQ(icon.CurrentIconId(), 0) << "no value yet";
    // The value 3 has no pair, so the id falls back to 0.
    for (const auto& [value, id] : {std::pair{1, 501}, {2, 502}, {3, 0}}) {
        command->SetLong(nullptr, value, Redraw::Later);
        EXPECT_EQ(icon.CurrentIconId(), id) << value;
    }
}

TEST_F(IconControls, ACloneKeepsItsTablesWhenItsTemplateGoesFirst) {
    auto icon = std::make_unique<IconControl>(window.get(), nullptr, &file, 500, 0);
    const std::unique_ptr<Pane> clone(icon->Clone(window.get(), nullptr));
    // The clone must not lean on tables that die with its template, so the template goes before
    // the clone is asked.
    icon.reset();
    window->GetCommandAt(50)->SetLong(nullptr, 2, Redraw::Later);
    EXPECT_EQ(static_cast<IconControl*>(clone.get())->CurrentIconId(), 502);
}

TEST_F(IconControls, ACountBeyondThePairsPresentReadsOnlyThoseThere) {
    // The 60 bytes have room for one pair, at 56 to 59, while the count claims 3000; reading must
    // stop at the end of the data.
    AddResource("XICO"_code, 510,
                ResourceBytes(60)
                    .Place(50, 0, 0, 0, 0)
                    .Short(54, 3000)
                    .Short(56, 1)
                    .Short(58, 501)
                    .Bytes());
    const IconControl icon(window.get(), nullptr, &file, 510, 0);
    window->GetCommandAt(50)->SetLong(nullptr, 1, Redraw::Later);
    EXPECT_EQ(icon.CurrentIconId(), 501);
    window->GetCommandAt(50)->SetLong(nullptr, 0, Redraw::Later);
    EXPECT_EQ(icon.CurrentIconId(), 0);
}

TEST_F(DisplayControls, ResourcesCutShortGiveTheDefaultPlace) {
    // The place itself is complete in these resources, but the layouts need more: the icon's 54
    // bytes end just before its count. The 9s and 99s must then be ignored as a whole, not partly
    // used.
    AddResource("XTXT"_code, 600, ResourceBytes(20).Place(1, 9, 9, 99, 99).Bytes());
    AddResource("XKLI"_code, 600, ResourceBytes(22).Place(-900, 9, 9, 99, 99).Bytes());
    AddResource("XICO"_code, 600, ResourceBytes(54).Place(1, 9, 9, 99, 99).Bytes());
    const StaticTextControl text(window.get(), nullptr, &file, 600, 0);
    const KeyListControl lock(window.get(), nullptr, &file, 600, 0);
    const IconControl icon(window.get(), nullptr, &file, 600, 0);
    for (const Pane* pane : {static_cast<const Pane*>(&text), static_cast<const Pane*>(&lock),
                             static_cast<const Pane*>(&icon)}) {
        EXPECT_EQ(pane->GetH(), 0);
        EXPECT_EQ(pane->GetWidth(), 60);
        EXPECT_EQ(pane->GetHeight(), 20);
    }
}

TEST_F(DisplayControls, AStaticTextDrawsEachColumnAtItsOwnLeftEdge) {
    window->Add(60, "Status")->SetText(nullptr, Text255("WW\tWW\t"), Redraw::Later);
    // The short at 22 is the column width, so columns start at 0, 80 and 160.
    AddResource("XTXT"_code, 601, ResourceBytes(24).Place(60, 0, 0, 200, 20).Short(22, 80).Bytes());
    StaticTextControl text(window.get(), nullptr, &file, 601, 0);
    EXPECT_EQ(text.GetColumnWidth(), 80);
    text.MoveTo(10, 10);
    // Drawn at once, because the checks below read pixels from the screen.
    text.InvalidateAll(Redraw::Now);
    const Color paper = ScreenColor(Global(text, 150, 4));
    // Looks for a pixel unlike the paper in columns from to to - 1, rows 4 to 15. The paper sample
    // at (150, 4) lies right of the second column's text.
    const auto inked = [&](int32_t from, int32_t to) {
        for (int32_t x = from; x < to; ++x)
            for (int32_t y = 4; y < 16; ++y)
                if (ScreenColor(Global(text, x, y)) != paper) return true;
        return false;
    };
    EXPECT_TRUE(inked(5, 30));
    EXPECT_FALSE(inked(40, 80));
    EXPECT_TRUE(inked(85, 110));
    // The range reaches past 160, where a third column would start.
    EXPECT_FALSE(inked(120, 195)) << "a trailing tab opens no column";
}

}  // namespace
}  // namespace kz::test
