// The picture editor's palette and the library's command bar, built from the program's resources:
// their rows dock where the resources put them, pass their items' commands on, move to another
// edge, hide and show again, and the library's rows keep within the bar's width.
#include "editors/pictures/window/picture_palettes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "editors/pictures/window/picture_canvas.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "platform/toolbox/resources.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/controls_fixture.h"
#include "ui/classlib/toolbars/item_group.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz::test {
namespace {

// The commands of the pane's items, in child order; the grip and the spacers have none.
std::vector<int32_t> CommandsOf(const ContainerPane& pane) {
    std::vector<int32_t> commands;
    for (int32_t at = 1; at <= pane.CountChildren(); ++at) {
        const auto* control = dynamic_cast<const Control*>(pane.GetChildAt(at));
        if (control != nullptr && control->GetCommandId() != 0)
            commands.push_back(control->GetCommandId());
    }
    return commands;
}

Control* ItemOf(const ContainerPane& pane, int32_t command) {
    for (int32_t at = 1; at <= pane.CountChildren(); ++at) {
        auto* control = dynamic_cast<Control*>(pane.GetChildAt(at));
        if (control != nullptr && control->GetCommandId() == command) return control;
    }
    return nullptr;
}

// The editor's rows and the library's, by their resources.
constexpr int16_t kTools = 560;
constexpr int16_t kColours = 561;
constexpr int16_t kMoves = 566;
constexpr int16_t kView = 567;

class PicturePalettes : public ControlsTest {
protected:
    PicturePalettes() { ApplicationResources = &program; }
    ~PicturePalettes() override { ApplicationResources = nullptr; }

    template <typename Palette>
    std::unique_ptr<Palette> Make(int32_t width, int32_t height) {
        auto palette = std::make_unique<Palette>(nullptr, Text255("area"), nullptr);
        palette->SetParent(window.get());
        palette->ResizeTo(width, height);
        return palette;
    }

    ToolboxResourceFile program{toolbox::CurrentResourceFile()};
};

TEST_F(PicturePalettes, TheEditorsRowsDockWhereItsResourcesPutThemAroundTheCanvas) {
    const auto palette = Make<PictureEditorPalette>(560, 470);
    EXPECT_EQ(palette->CountRows(), 3) << "two rows and the status group";
    ToolBarRow* tools = palette->FindRow(kTools);
    ToolBarRow* colours = palette->FindRow(kColours);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(tools->GetSide(), DockSide::Left);
    EXPECT_EQ(colours->GetSide(), DockSide::Top);
    EXPECT_EQ(CommandsOf(*tools), (std::vector<int32_t>{901, 908, 902, 907, 903, 904, 905, 906, 911,
                                                        912, 913, 909, 910, 914}));
    EXPECT_EQ(CommandsOf(*colours), (std::vector<int32_t>{301, 302, 305, 306, 1, 200, 201, 202}));
    ASSERT_NE(palette->GetStatusGroup(), nullptr);
    EXPECT_EQ(CommandsOf(*palette->GetStatusGroup()), (std::vector<int32_t>{320, 321, 324, 323}));

    // The colours along the top, the tools down the left below them, the status texts along the
    // bottom, and the canvas's view in what is left.
    EXPECT_EQ(colours->GetV(), 0);
    EXPECT_EQ(tools->GetH(), 0);
    EXPECT_EQ(tools->GetV(), palette->GetTopHeight());
    EXPECT_EQ(palette->GetLeftWidth(), tools->GetWidth());
    EXPECT_EQ(palette->GetStatusGroup()->GetV() + palette->GetStatusGroup()->GetHeight(), 470);
    Pane* view = palette->GetContent();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetH(), tools->GetWidth() + 2);
    EXPECT_EQ(view->GetV(), colours->GetHeight() + 2);
    EXPECT_LE(view->GetV() + view->GetHeight(), palette->GetStatusGroup()->GetV());

    // A tool's button, through its row, chooses the canvas's tool.
    Control* oval = ItemOf(*tools, picture_command::kToolItems + 5);
    ASSERT_NE(oval, nullptr);
    tools->HandleMessage(oval, oval->GetCommandId(), 0);
    EXPECT_EQ(palette->GetCurrentCanvas()->GetTool(), PaintTool::Oval);
}

// The stand-alone editor's form is modal: its rows keep their places, without grips, and the
// items begin where the grips were.
TEST_F(PicturePalettes, RowsKeptDockedLoseTheirGrips) {
    const auto palette = Make<PictureEditorPalette>(560, 470);
    ToolBarRow* tools = palette->FindRow(kTools);
    ToolBarRow* colours = palette->FindRow(kColours);
    ASSERT_TRUE(tools->WantsMouseDrag());
    const int32_t toolsHeight = tools->GetHeight();
    const int32_t coloursWidth = colours->GetWidth();
    palette->KeepRowsDocked();
    for (ToolBarRow* row : {tools, colours}) {
        EXPECT_FALSE(row->WantsMouseDrag()) << row->GetResourceId();
        EXPECT_FALSE(row->GetGrip()->IsDisplayed()) << row->GetResourceId();
        EXPECT_EQ(row->GetChildAt(2)->GetH(), 4) << row->GetResourceId();
    }
    EXPECT_EQ(tools->GetHeight(), toolsHeight - 12);
    EXPECT_EQ(colours->GetWidth(), coloursWidth - 12);
    EXPECT_EQ(palette->GetContent()->GetV(), colours->GetHeight() + 2);
}

TEST_F(PicturePalettes, AnEditorRowMovesToAnotherEdgeHidesAndShowsAgain) {
    const auto palette = Make<PictureEditorPalette>(560, 470);
    ToolBarRow* tools = palette->FindRow(kTools);
    ToolBarRow* colours = palette->FindRow(kColours);
    palette->UndockRow(colours, Layout::Later);
    palette->DockRow(colours, DockSide::Right, kNoPosition, kNoPosition, Layout::Now);
    EXPECT_EQ(colours->GetSide(), DockSide::Right);
    EXPECT_EQ(palette->GetTopHeight(), 0);
    EXPECT_EQ(tools->GetV(), 30) << "a column keeps its top when the top edge empties";
    EXPECT_EQ(palette->GetRightWidth(), colours->GetWidth());
    EXPECT_EQ(colours->GetH() + colours->GetWidth(), 560);
    Pane* view = palette->GetContent();
    const int32_t besideTheColours = view->GetWidth();
    EXPECT_EQ(view->GetH() + besideTheColours, 560 - colours->GetWidth() - 2);

    colours->HandleMessage(colours, row_message::kHideRow, 0);
    EXPECT_FALSE(colours->IsRowShown(ShownState::Requested));
    EXPECT_FALSE(colours->IsDisplayed());
    EXPECT_EQ(palette->GetRightWidth(), 0);
    EXPECT_EQ(view->GetWidth(), besideTheColours + colours->GetWidth());
    EXPECT_EQ(palette->CountRows(), 3) << "hidden, the row stays the palette's";

    colours->SetRowShown(true, Remember::Yes);
    palette->LayOut();
    EXPECT_TRUE(colours->IsDisplayed());
    EXPECT_EQ(palette->GetRightWidth(), colours->GetWidth());
    EXPECT_EQ(view->GetWidth(), besideTheColours);
}

TEST_F(PicturePalettes, TheLibrarysRowsHoldEveryCommandInLinesOfTheBarsWidth) {
    const auto bar = Make<PictureLibraryCommandBar>(784, 51);
    EXPECT_EQ(bar->CountRows(), 6);
    std::multiset<int32_t> commands;
    for (const ToolBarRow* row : bar->RowsOn(DockSide::Top)) {
        for (const int32_t command : CommandsOf(*row)) commands.insert(command);
    }
    EXPECT_EQ(commands, (std::multiset<int32_t>{1001, 1002, 1004, 1005, 2001, 2002, 2003, 2004,
                                                2005, 915, 916, 917, 918, 921, 4002, 4003, 4004}));

    // Two lines at the form's width; a line for each row at the width of the list alone.
    const struct {
        int32_t width;
        int32_t height;
    } cases[] = {{784, 60}, {202, 180}};
    for (const auto& [width, height] : cases) {
        bar->ResizeTo(width, bar->GetHeight());
        bar->FitRowsToWidth();
        EXPECT_EQ(bar->NeededHeight(), height) << width;
        const std::vector<ToolBarRow*>& rows = bar->RowsOn(DockSide::Top);
        for (const ToolBarRow* row : rows) {
            EXPECT_LE(row->GetH() + row->GetWidth(), width) << row->GetResourceId();
            for (const ToolBarRow* other : rows) {
                const bool apart = row == other || row->GetH() + row->GetWidth() <= other->GetH() ||
                                   other->GetH() + other->GetWidth() <= row->GetH() ||
                                   row->GetV() + row->GetHeight() <= other->GetV() ||
                                   other->GetV() + other->GetHeight() <= row->GetV();
                EXPECT_TRUE(apart) << row->GetResourceId() << " over " << other->GetResourceId();
            }
        }
    }

    // With the second line's rows hidden, one line is enough.
    bar->ResizeTo(784, bar->GetHeight());
    for (const int16_t hidden : {kMoves, kView})
        bar->FindRow(hidden)->HandleMessage(nullptr, row_message::kHideRow, 0);
    bar->FitRowsToWidth();
    EXPECT_EQ(bar->NeededHeight(), 30);
}

// What a floating row hands over carries the row's id as its data: the view's choice comes from its
// group's value, which the button pressed has set.
TEST_F(PicturePalettes, TheLibrarysViewFollowsItsGroupWhateverTheMessagesData) {
    struct Recorder final : LibraryCommandHandler {
        bool RunLibraryCommand(int32_t command, int32_t value) override {
            runs.emplace_back(command, value);
            return true;
        }
        std::vector<std::pair<int32_t, int32_t>> runs;
    } handler;
    const auto bar = Make<PictureLibraryCommandBar>(784, 51);
    bar->SetHandler(&handler);
    bar->ShowView(library_command::kThumbnailsView);
    EXPECT_TRUE(bar->HandleMessage(nullptr, library_command::kView, kView));
    bar->ShowView(library_command::kNamesView);
    EXPECT_TRUE(bar->HandleMessage(nullptr, library_command::kView, kView));
    EXPECT_TRUE(bar->HandleMessage(nullptr, library_command::kSortByName, kView));
    using Run = std::pair<int32_t, int32_t>;
    EXPECT_EQ(handler.runs,
              (std::vector<Run>{{library_command::kView, library_command::kThumbnailsView},
                                {library_command::kView, library_command::kNamesView},
                                {library_command::kSortByName, kView}}));
}

}  // namespace
}  // namespace kz::test
