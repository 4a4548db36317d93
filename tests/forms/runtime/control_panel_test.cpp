// The control panel of a form window whose page has no button: clicked as a user clicks it on the
// desktop in memory, through the real record-entry loop, over an application written as text.
#include <gtest/gtest.h>

#include <vector>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/surface.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
    forms: [forms/person.yaml, forms/people.yaml, forms/card.yaml]
    input form: Person
    output form: People
)";

// Two pages and no button: the window shows the navigation panel at its left.
constexpr std::string_view kPersonForm = R"(name: Person
pages:
  - - {field: Name, at: [20, 100], width: 120}
  - - {field: Age, at: [20, 100], width: 60}
)";

constexpr std::string_view kPeopleList = R"(name: People
bands: [20, 40, 45]
objects:
  - {field: Name, at: [22, 10], width: 120, framed: false}
)";

constexpr std::string_view kCardForm = R"(name: Card
objects:
  - {field: Name, at: [20, 100], width: 120}
)";

constexpr std::string_view kMethods[][2] = {
    {"Fill",
     "For ($i; 1; 3)\n    CreateRecord([People])\n    [People]Name := \"P\" + ConvertToText($i)\n"
     "    [People]Age := $i * 10\n    SaveRecord([People])\nEndFor\n"},
    {"Browse",
     "AllRecords([People])\nFirstRecord([People])\n"
     "ModifyRecordThroughForm([People])\nvOK := OK\n"},
    {"List", "AllRecords([People])\nModifySelection([People])\nvOK := OK\n"},
    {"Browse narrow", "SetWindowRect(40; 60; 40 + 280; 360)\nBrowse\n"},
    {"Browse wide", "SetWindowRect(40; 60; 40 + 400; 360)\nBrowse\n"},
    {"Card",
     "AllRecords([People])\nFirstRecord([People])\nEditInDialog([People]; \"Card\")\nvOK := OK\n"},
};

// The navigation panel's buttons, in the window: the middle of each icon's face.
constexpr Point kNextRecord{19, 15};
constexpr Point kLastRecord{31, 57};
constexpr Point kHub{56, 40};
constexpr Point kFirstRecord{81, 23};
constexpr Point kPreviousRecord{93, 65};
constexpr Point kPreviousPage{162, 25};
constexpr Point kNextPage{162, 52};
constexpr Point kCancel{250, 39};
// Inside the next-record icon's square but outside its round face.
constexpr Point kNextRecordCorner{5, 5};
// Where the form shows nothing.
constexpr Point kBlankForm{200, 300};

class ControlPanels : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"application.yaml", std::string(kApplication)},
                                                 {"forms/person.yaml", std::string(kPersonForm)},
                                                 {"forms/people.yaml", std::string(kPeopleList)},
                                                 {"forms/card.yaml", std::string(kCardForm)}};
        for (const auto& [name, text] : kMethods) {
            files["methods/" + std::string(name) + ".txt"] = text;
        }
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
        AttachDesktop();
    }

    static ProcessNumber Start(std::string_view method) {
        Ok = -1;
        return StartWindowedProcess([method = std::string(method)] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            const std::string ok = TextVariable("vOK");
            if (!ok.empty()) Ok = std::stoi(ok);
        });
    }

    // The form window that the process shows; null when none.
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    // The colour of a pixel of the process's window, in its corner's coordinates.
    static Color PixelOf(ProcessNumber process, Point local) {
        const ProcessRecord* record = FindLiveProcess(process);
        if (record == nullptr || record->ownWindow == nullptr) return 0;
        const WindowRecord& window = *record->ownWindow;
        const Point origin = window.portRect.TopLeft();
        return window.surface.ColorAt(
            {static_cast<int16_t>(local.v + origin.v), static_cast<int16_t>(local.h + origin.h)});
    }
    // The window's size once it has been drawn and waits for the user; empty before.
    static Rect PortOf(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        if (record == nullptr || record->ownWindow == nullptr) return {};
        if (!IsAtRest(record->ownWindow)) return {};
        const Rect& port = record->ownWindow->portRect;
        return Rect(0, 0, port.Height(), port.Width());
    }

    // How many pixels of the rectangle of the process's window are dark, as text is.
    static int InkIn(ProcessNumber process, Rect area) {
        int ink = 0;
        for (int16_t v = area.top; v < area.bottom; ++v) {
            for (int16_t h = area.left; h < area.right; ++h) {
                const Color color = PixelOf(process, {v, h});
                if (((color >> 16) & 0xFF) < 0x80 && ((color >> 8) & 0xFF) < 0x80) ++ink;
            }
        }
        return ink;
    }

    static int32_t ShownRecord(ProcessNumber process) {
        const FormWindow* window = Shown(process);
        return window != nullptr ? window->recordNumber : -100;
    }

    static inline int Ok = -1;
};

// The navigation panel's glyphs are drawn in this blue while enabled.
constexpr Color kEnabledGlyph = 0x31319C;

TEST_F(ControlPanels, TheNavigationPanelMovesThroughTheSelectionWhereItsMasksAreClicked) {
    const ProcessNumber entry = Start("Browse");
    RunUntil([&] { return ShownRecord(entry) == 0 && PortOf(entry).Width() > 0; });
    SaveScreenshot("control_panel_navigation");
    const struct {
        Point where;
        int32_t recordAfter;
    } clicks[] = {
        {kBlankForm, 0},         // the first click brings the window to the front
        {kNextRecordCorner, 0},  // in the icon's square, outside its mask
        {kHub, 0},               // no command
        {kNextRecord, 1},
        {kLastRecord, 2},
        {kNextRecord, 2},  // disabled on the last record
        {kPreviousRecord, 1},
        {kFirstRecord, 0},
        {kPreviousRecord, 0},  // disabled on the first
    };
    for (const auto& [where, recordAfter] : clicks) {
        Click(entry, where);
        // The click has been taken, and the window shows the record it leads to, drawn.
        RunUntil([&] {
            return user::IsFinished() && ShownRecord(entry) == recordAfter &&
                   PortOf(entry).Width() > 0;
        });
        EXPECT_EQ(ShownRecord(entry), recordAfter) << where.v << ", " << where.h;
    }
    Click(entry, kCancel);
    RunUntilEnded(entry);
    EXPECT_EQ(Ok, 0);
}

// The navigation panel takes room at the left: a page of 220 pixels fits a window of 280 alone, and
// beside the panel needs the scroll bars, which stand inside the window.
TEST_F(ControlPanels, ThePanelCountsInWhetherTheFormFitsItsWindow) {
    const struct {
        const char* method;
        bool bars;
    } cases[] = {{"Browse narrow", true}, {"Browse wide", false}};
    for (const auto& [method, bars] : cases) {
        const ProcessNumber entry = Start(method);
        RunUntil([&] { return ShownRecord(entry) == 0 && PortOf(entry).Width() > 0; });
        const FormWindow& window = *Shown(entry);
        // Standing along the window's right edge, or parked out of it.
        const Rect bar = (*window.vScrollBar)->bounds;
        EXPECT_EQ(bar.left >= 0 && bar.right <= window.window->portRect.Width() + 1, bars)
            << method;
        EXPECT_EQ(toolbox::GetControlMaximum(window.hScrollBar) > 0, bars) << method;
        Type("\x1b");
        RunUntilEnded(entry);
    }
}

TEST_F(ControlPanels, ThePageButtonsFollowThePageShown) {
    const ProcessNumber entry = Start("Browse");
    RunUntil([&] { return ShownRecord(entry) == 0 && PortOf(entry).Width() > 0; });
    // The middle of each page icon's arrow.
    const Point nextArrow{kNextPage.v, static_cast<int16_t>(kNextPage.h + 4)};
    const Point previousArrow{kPreviousPage.v, static_cast<int16_t>(kPreviousPage.h - 5)};
    RunUntil([&] { return PixelOf(entry, nextArrow) == kEnabledGlyph; });
    EXPECT_NE(PixelOf(entry, previousArrow), kEnabledGlyph);

    Click(entry, kNextPage);
    RunUntil([&] { return PixelOf(entry, previousArrow) == kEnabledGlyph; });
    EXPECT_EQ(Shown(entry)->currentPage, 2);
    SaveScreenshot("control_panel_last_page");
    EXPECT_NE(PixelOf(entry, nextArrow), kEnabledGlyph);  // the last page
    EXPECT_EQ(PixelOf(entry, previousArrow), kEnabledGlyph);

    Click(entry, kPreviousPage);
    RunUntil([&] { return PixelOf(entry, nextArrow) == kEnabledGlyph; });
    EXPECT_EQ(PixelOf(entry, nextArrow), kEnabledGlyph);
    EXPECT_NE(PixelOf(entry, previousArrow), kEnabledGlyph);
    Type("\x1b");
    RunUntilEnded(entry);
}

// The list's rows lie below its header band of 20 pixels, 20 pixels high, each with its name.
constexpr Rect ListRowNames(int row) {
    const auto top = static_cast<int16_t>(20 + 20 * row);
    return {top, 10, static_cast<int16_t>(top + 20), 130};
}

TEST_F(ControlPanels, AListWithoutAButtonDrawsItsRows) {
    const ProcessNumber list = Start("List");
    RunUntil([&] { return PortOf(list).Width() > 0; });
    SaveScreenshot("control_panel_list_rows");
    for (int row = 0; row < 3; ++row) EXPECT_GT(InkIn(list, ListRowNames(row)), 20) << row;
    EXPECT_EQ(InkIn(list, ListRowNames(3)), 0) << "three records, three rows";

    Type("\x1b");
    RunUntilEnded(list);
}

// The rows scroll between the header and the Done strip; the strip and the horizontal bar below it
// stay as they were drawn.
TEST_F(ControlPanels, AListScrollsItsRowsAboveItsDoneStrip) {
    for (int more = 0; more < 6; ++more) {
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
    }
    const ProcessNumber list = Start("List");
    RunUntil([&] { return PortOf(list).Width() > 0; });
    const FormWindow* window = Shown(list);
    ASSERT_TRUE(window != nullptr && window->controlPanel != nullptr);
    const Rect port = PortOf(list);
    const Rect strip = window->controlPanel->Area();
    EXPECT_LE(window->formArea.bottom, strip.top);
    const auto bottomPixels = [&] {
        std::vector<Color> pixels;
        for (int16_t v = strip.top; v < port.bottom; ++v) {
            for (int16_t h = 0; h < strip.right; ++h) pixels.push_back(PixelOf(list, {v, h}));
        }
        return pixels;
    };
    const std::vector<Color> before = bottomPixels();

    // The column fits, so the horizontal bar is parked and the vertical one runs to the bottom.
    const Point downArrow{static_cast<int16_t>(port.bottom - 8),
                          static_cast<int16_t>(port.right - 8)};
    for (int row = 0; row < 3; ++row) Click(list, downArrow);
    RunUntil([&] { return window->listState[0].vScroll == 3 * 20 && PortOf(list).Width() > 0; });
    EXPECT_TRUE(bottomPixels() == before);

    Type("\x1b");
    RunUntilEnded(list);
}

// Three rows and one column fit the window: no bar stands, and the strip takes the whole bottom.
// Many rows need the vertical bar; the strip stops at it, and the last row shown ends whole above
// the strip, with the list's ground between them.
TEST_F(ControlPanels, AListShowsOnlyTheBarsItNeedsAndWholeRowsAboveItsDoneStrip) {
    const ProcessNumber few = Start("List");
    RunUntil([&] { return PortOf(few).Width() > 0; });
    const FormWindow* window = Shown(few);
    ASSERT_TRUE(window != nullptr && window->controlPanel != nullptr);
    Rect port = PortOf(few);
    EXPECT_EQ((*window->vScrollBar)->bounds, kParkedScrollBar);
    EXPECT_EQ((*window->hScrollBar)->bounds, kParkedScrollBar);
    EXPECT_EQ(window->controlPanel->Area(), Rect(port.bottom - 36, 0, port.bottom, port.right));
    Type("\x1b");
    RunUntilEnded(few);

    for (int more = 0; more < 6; ++more) {
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
    }
    const ProcessNumber many = Start("List");
    RunUntil([&] { return PortOf(many).Width() > 0; });
    SaveScreenshot("control_panel_list_whole_rows");
    window = Shown(many);
    port = PortOf(many);
    EXPECT_NE((*window->vScrollBar)->bounds, kParkedScrollBar);
    EXPECT_EQ((*window->hScrollBar)->bounds, kParkedScrollBar);
    const Rect strip = window->controlPanel->Area();
    EXPECT_EQ(strip, Rect(port.bottom - 36, 0, port.bottom, port.right - 15));
    // The header is 20 high, the rows 20 and the break band 5.
    const int rowsShown = (strip.top - 20 - 5) / 20;
    const int rowsEnd = 20 + rowsShown * 20;
    EXPECT_EQ(window->formArea.bottom, rowsEnd + 5);
    EXPECT_GT(InkIn(many, ListRowNames(rowsShown - 1)), 20);
    EXPECT_EQ(InkIn(many, Rect(rowsEnd, 0, strip.top, strip.right)), 0);
    // The ground below the rows is the list's, as right of the rows.
    EXPECT_EQ(PixelOf(many, {static_cast<int16_t>(strip.top - 2), 100}),
              PixelOf(many, {30, static_cast<int16_t>(port.right - 30)}));
    Type("\x1b");
    RunUntilEnded(many);
}

TEST_F(ControlPanels, TheBottomButtonsEndAListAndANamedForm) {
    const ProcessNumber list = Start("List");
    RunUntil([&] { return PortOf(list).Width() > 0; });
    // "Done": 27 pixels above the bottom (43 above a scroll bar, which three rows do not need),
    // 26 left of the right edge.
    const Rect port = PortOf(list);
    SaveScreenshot("control_panel_list");
    Click(list,
          {static_cast<int16_t>(port.bottom - 27 + 10), static_cast<int16_t>(port.right - 40)});
    RunUntilEnded(list);
    EXPECT_EQ(Ok, 1);

    const ProcessNumber card = Start("Card");
    RunUntil([&] { return PortOf(card).Width() > 0; });
    const Rect cardPort = PortOf(card);
    SaveScreenshot("control_panel_named_form");
    // Cancel lies 196 pixels left of the right edge, OK 106; both 30 above the bottom.
    Click(card,
          {static_cast<int16_t>(cardPort.bottom - 20), static_cast<int16_t>(cardPort.right - 156)});
    RunUntilEnded(card);
    EXPECT_EQ(Ok, 0);
}

TEST_F(ControlPanels, ATextButtonWithoutAWidthFitsItsTitleButIsNeverNarrowerThanEighty) {
    const ScopedTextState text;
    toolbox::SetTextFont(kSystemFont);
    toolbox::SetTextSize(kSystemFontSize);
    toolbox::SetTextFace(kBoldFace);
    const PString63 longTitle("Accept the record and go on to the next one");
    const int longWidth = toolbox::StringWidth(longTitle) + 10;
    ASSERT_GT(longWidth, 80);
    const struct {
        PString63 title;
        int width;
    } cases[] = {{PString63(""), 80}, {PString63("OK"), 80}, {longTitle, longWidth}};
    for (const auto& [title, width] : cases) {
        EXPECT_EQ(PanelTextButton(0, 0, 0, 20, panel_command::kAccept, title).Width(), width)
            << title.ToString();
    }
    EXPECT_EQ(PanelTextButton(0, 0, 50, 20, panel_command::kAccept, longTitle).Width(), 50);
}

}  // namespace
}  // namespace kz::test
