// The rows of the picture library window's editor on the desktop in memory, where input reaches the
// process of the window under the mouse: the user drags the tools by their grip out of the window
// into a window of their own, picks a tool there, and closes the library with the tools afloat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "editors/pictures/picture_library_window_calls.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_library_window.h"
#include "editors/pictures/window/picture_palettes.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/arrays/handle_array.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/preferences.h"
#include "support/desktop_fixture.h"
#include "support/tool_bars_dialog_list.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/lists/check_list_pane.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz::test {
namespace {

constexpr int16_t kTools = 560;
constexpr int16_t kColours = 561;
constexpr int16_t kClipboardRow = 563;
constexpr int16_t kMatrixRow = 564;
constexpr int32_t kOval = picture_command::kToolItems + static_cast<int32_t>(PaintTool::Oval);
// Right of the library window, clear of the editor's edges.
constexpr Point kBesideTheWindow{300, 960};

// Once the condition holds, goes on with the script that `next` writes.
void WhenItHolds(std::function<bool()> condition, std::function<void()> next) {
    user::Then([condition = std::move(condition), next = std::move(next)] {
        if (condition()) {
            next();
        } else {
            WhenItHolds(condition, next);
        }
    });
}

// The middle of a pane, in global coordinates.
Point MiddleOf(const Pane& pane) {
    int32_t h = 0;
    int32_t v = 0;
    pane.GetScreenOrigin(h, v);
    return {static_cast<int16_t>(v + pane.GetHeight() / 2),
            static_cast<int16_t>(h + pane.GetWidth() / 2)};
}

// The centre of the library form's object that shows the variable, in global coordinates: the
// front window may be a floating row's.
Point CentreOfLibraryObject(const char* variable) {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        DialogContext* dialog = DialogOfWindow(window);
        if (dialog == nullptr) continue;
        const Rect object = GetDialogVariableObjectRect(*dialog, variable);
        const Point origin = window->contentRegion.Bounds().TopLeft();
        return {static_cast<int16_t>(origin.v + object.Center().v),
                static_cast<int16_t>(origin.h + object.Center().h)};
    }
    ADD_FAILURE() << "no library form";
    return {};
}

Pane* ItemOf(const ContainerPane& pane, int32_t command) {
    for (int32_t at = 1; at <= pane.CountChildren(); ++at) {
        auto* control = dynamic_cast<Control*>(pane.GetChildAt(at));
        if (control != nullptr && control->GetCommandId() == command) return control;
    }
    return nullptr;
}

class LibraryRows : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml",
                           "tables:\n  - name: T\n    fields:\n      - "
                           "{name: A, type: alpha, length: 5}\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        ApplicationResourceFile = toolbox::CurrentResourceFile();
        StartClassLibrary(EntryPointDispatcher);
    }
    void TearDown() override {
        EndAllProcesses();
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }

    // The library window, opened as the Edit menu opens it, with its editor shown.
    PictureEditorPalette& OpenLibrary() {
        StartWindowedProcess([] { OpenPictureLibrary(); });
        RunUntil([] {
            PictureLibraryWindow* window = GetPictureLibrary();
            return window != nullptr && window->GetPalette() != nullptr &&
                   window->GetPalette()->IsDisplayed();
        });
        return *GetPictureLibrary()->GetPalette();
    }
};

// While the tools float, the editor keeps the focus and their window stays up: the palette's rule
// that floating rows show with its focus and hide without it has nothing to feed on.
TEST_F(LibraryRows, ToolsFloatedOutOfTheWindowChooseTheTool) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* tools = palette.FindRow(kTools);
    ASSERT_NE(tools, nullptr);
    std::vector<bool> floatingShown;
    std::vector<bool> paletteFocused;
    const auto watch = [&] {
        ToolBarNativeItem* window = tools->GetFloatingWindow();
        floatingShown.push_back(window != nullptr && window->IsDisplayed());
        paletteFocused.push_back(palette.IsFocused());
    };
    PaintTool chosen = PaintTool::Brush;
    const Point grip = MiddleOf(*tools->GetGrip());
    user::Drag({grip, Point(grip.v, static_cast<int16_t>(grip.h + 200)), kBesideTheWindow});
    WhenItHolds([&] { return tools->GetFloatingWindow() != nullptr; },
                [&] {
                    ToolBarNativeItem* window = tools->GetFloatingWindow();
                    auto* copy = static_cast<ContainerPane*>(window->GetChildAt(1));
                    Pane* oval = ItemOf(*copy, kOval);
                    ASSERT_NE(oval, nullptr);
                    user::Click(MiddleOf(*oval));
                    for (int pass = 0; pass < 20; ++pass) user::Then(watch);
                    const auto picked = [&] {
                        return palette.GetCurrentCanvas()->GetTool() != PaintTool::Brush;
                    };
                    WhenItHolds(picked, [&] {
                        chosen = palette.GetCurrentCanvas()->GetTool();
                        user::Click(CentreOfLibraryObject("bok"));
                    });
                });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(chosen, PaintTool::Oval);
    ASSERT_FALSE(floatingShown.empty());
    EXPECT_EQ(std::ranges::count(floatingShown, false), 0);
    EXPECT_EQ(std::ranges::count(paletteFocused, false), 0);
}

// A right click on a docked row's grip opens the row's menu, whose first item hides the row.
TEST_F(LibraryRows, TheDockedToolsMenuHidesThem) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* tools = palette.FindRow(kTools);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->IsRowShown(ShownState::Displayed));
    user::Click(MiddleOf(*tools->GetGrip()), kControlKey);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    bool hidden = false;
    WhenItHolds([&] { return !tools->IsRowShown(ShownState::Displayed); },
                [&] {
                    hidden = true;
                    user::Click(CentreOfLibraryObject("bok"));
                });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_TRUE(hidden);
}

// The tools dragged by their grip from the editor's left edge to its top edge dock there.
TEST_F(LibraryRows, TheToolsDraggedToTheTopEdgeDockThere) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* tools = palette.FindRow(kTools);
    ASSERT_NE(tools, nullptr);
    const DockSide before = tools->GetSide();
    int32_t h = 0;
    int32_t v = 0;
    palette.GetScreenOrigin(h, v);
    const Point grip = MiddleOf(*tools->GetGrip());
    const Point top(static_cast<int16_t>(v + 4), static_cast<int16_t>(h + palette.GetWidth() / 2));
    user::Drag({grip, Point(static_cast<int16_t>(grip.v - 10), grip.h), top});
    DockSide after = before;
    WhenItHolds([&] { return user::IsFinished(); },
                [&] {
                    after = tools->GetSide();
                    user::Click(CentreOfLibraryObject("bok"));
                });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(before, DockSide::Left);
    EXPECT_EQ(after, DockSide::Top);
}

// A row hidden from its grip's menu comes back from the tool bars dialog, which another row's menu
// opens: the dialog lists the top row first, then the left one.
TEST_F(LibraryRows, AHiddenRowIsShownAgainFromTheToolBarsDialog) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* tools = palette.FindRow(kTools);
    ToolBarRow* colours = palette.FindRow(kColours);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(colours, nullptr);
    user::Click(MiddleOf(*tools->GetGrip()), kControlKey);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    std::vector<bool> listed;
    bool shownAgain = false;
    WhenItHolds([&] { return !tools->IsRowShown(ShownState::Displayed); },
                [&] {
                    user::Click(MiddleOf(*colours->GetGrip()), kControlKey);
                    user::HitKey(VirtualKey::Down);
                    user::HitKey(VirtualKey::Down);
                    user::HitKey(VirtualKey::Return);
                    WhenItHolds([] { return FrontToolBarsList() != nullptr; },
                                [&] {
                                    CheckListPane& list = *FrontToolBarsList();
                                    HandleArray* checks = list.GetColumnArray(1);
                                    for (int32_t row = 1; row <= list.CountRows(); ++row)
                                        listed.push_back(checks->GetBoolean(row) != 0);
                                    user::Click(CheckOfRow(list, 2));
                                    user::HitKey(VirtualKey::Return);
                                });
                    WhenItHolds([&] { return !listed.empty() && FrontToolBarsList() == nullptr; },
                                [&] {
                                    shownAgain = tools->IsRowShown(ShownState::Displayed) &&
                                                 tools->IsRowShown(ShownState::Requested);
                                    user::Click(CentreOfLibraryObject("bok"));
                                });
                });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(listed, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shownAgain);
}

// The tool bars dialog opened from a floating row's menu runs in the window's process: unchecked
// there, the floating tools' window hides; checked again from a docked row's menu, it comes back.
TEST_F(LibraryRows, TheToolBarsDialogHidesAndShowsAFloatingRow) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* tools = palette.FindRow(kTools);
    ToolBarRow* colours = palette.FindRow(kColours);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(colours, nullptr);
    const auto floatingShown = [tools] {
        const ToolBarNativeItem* window = tools->GetFloatingWindow();
        return window != nullptr && window->IsDisplayed();
    };
    // Row 2 of the dialog, the floating one after the top row, clicked, then OK.
    const auto flipTools = [](std::vector<bool>& listed) {
        WhenItHolds([] { return FrontToolBarsList() != nullptr; },
                    [&listed] {
                        CheckListPane& list = *FrontToolBarsList();
                        const HandleArray* checks = list.GetColumnArray(1);
                        for (int32_t row = 1; row <= list.CountRows(); ++row)
                            listed.push_back(checks->GetBoolean(row) != 0);
                        user::Click(CheckOfRow(list, 2));
                        user::HitKey(VirtualKey::Return);
                    });
    };
    std::vector<bool> first;
    std::vector<bool> second;
    bool hidden = false;
    bool shownAgain = false;
    const Point grip = MiddleOf(*tools->GetGrip());
    user::Drag({grip, Point(grip.v, static_cast<int16_t>(grip.h + 200)), kBesideTheWindow});
    WhenItHolds(floatingShown, [&] {
        user::Click(MiddleOf(*tools->GetFloatingWindow()), kControlKey);
        for (int item = 0; item < 3; ++item) user::HitKey(VirtualKey::Down);
        user::HitKey(VirtualKey::Return);
        flipTools(first);
        WhenItHolds([&] { return !first.empty() && FrontToolBarsList() == nullptr; },
                    [&] {
                        hidden = !floatingShown() && !tools->IsRowShown(ShownState::Requested);
                        user::Click(MiddleOf(*colours->GetGrip()), kControlKey);
                        user::HitKey(VirtualKey::Down);
                        user::HitKey(VirtualKey::Down);
                        user::HitKey(VirtualKey::Return);
                        flipTools(second);
                        WhenItHolds(
                            [&] { return !second.empty() && FrontToolBarsList() == nullptr; },
                            [&] {
                                shownAgain =
                                    floatingShown() && tools->GetSide() == DockSide::Floating;
                                user::Click(CentreOfLibraryObject("bok"));
                            });
                    });
    });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(first, (std::vector<bool>{true, true}));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shownAgain);
}

// The editor's top row hidden while the window also has an update to make, as the closing of the
// row's menu asks for on a display: the frame above the canvas, now at the editor's top edge, runs
// its whole width.
TEST_F(LibraryRows, AHiddenTopRowLeavesNoTraceWhenAnUpdateComesFirst) {
    PictureEditorPalette& palette = OpenLibrary();
    ToolBarRow* colours = palette.FindRow(kColours);
    ASSERT_NE(colours, nullptr);
    std::vector<Color> frame;
    user::Then([&] {
        ASSERT_TRUE(colours->HandleMessage(colours, row_message::kHideRow, 0));
        const ScopedPort inWindow(palette.GetNativeWindow());
        toolbox::InvalidateRect(
            ToRect(palette.GetWindowH(), palette.GetWindowV() + palette.GetHeight() / 2, 10, 10));
    });
    for (int pass = 0; pass < 20; ++pass) user::Then([] {});
    user::Then([&] {
        int32_t h = 0;
        int32_t v = 0;
        palette.GetScreenOrigin(h, v);
        for (int32_t x = palette.GetLeftWidth() + 10; x < palette.GetWidth() - 10; x += 40)
            frame.push_back(
                ScreenColor(Point(static_cast<int16_t>(v), static_cast<int16_t>(h + x))));
        user::Click(CentreOfLibraryObject("bok"));
    });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    ASSERT_GT(frame.size(), 2u);
    EXPECT_EQ(frame, std::vector<Color>(frame.size(), frame.front()));
}

// The command bar keeps its rows in lines with no gaps: a row hidden from its menu leaves its place
// to the rows after it, and shown again from the tool bars dialog it takes its place back.
TEST_F(LibraryRows, TheCommandBarClosesTheGapOfAHiddenRow) {
    OpenLibrary();
    PictureLibraryCommandBar& bar = *GetPictureLibrary()->GetCommandBar();
    ToolBarRow* clipboard = bar.FindRow(kClipboardRow);
    ToolBarRow* matrix = bar.FindRow(kMatrixRow);
    ASSERT_NE(clipboard, nullptr);
    ASSERT_NE(matrix, nullptr);
    const int32_t clipboardAt = clipboard->GetH();
    const int32_t matrixAt = matrix->GetH();
    int32_t whileHidden = 0;
    int32_t shownAgain = 0;
    user::Click(MiddleOf(*clipboard->GetGrip()), kControlKey);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    WhenItHolds([&] { return !clipboard->IsRowShown(ShownState::Displayed); },
                [&] {
                    whileHidden = matrix->GetH();
                    user::Click(MiddleOf(*matrix->GetGrip()), kControlKey);
                    user::HitKey(VirtualKey::Down);
                    user::HitKey(VirtualKey::Down);
                    user::HitKey(VirtualKey::Return);
                    WhenItHolds([] { return FrontToolBarsList() != nullptr; },
                                [&] {
                                    // The bar's rows in their order: the clipboard's is the second.
                                    user::Click(CheckOfRow(*FrontToolBarsList(), 2));
                                    user::HitKey(VirtualKey::Return);
                                });
                    WhenItHolds([&] { return clipboard->IsRowShown(ShownState::Displayed); },
                                [&] {
                                    shownAgain = matrix->GetH();
                                    user::Click(CentreOfLibraryObject("bok"));
                                });
                });
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(whileHidden, clipboardAt);
    EXPECT_EQ(shownAgain, matrixAt);
}

// Another process, such as a method's, has the window closed in the window's own process, once.
TEST_F(LibraryRows, TheWindowClosedFromAnotherProcessGoesOnce) {
    OpenLibrary();
    const ProcessNumber closer = StartProcess([] { ClosePictureLibrary(); }, "closer");
    RunUntilEnded(closer);
    RunUntil([] { return !IsPictureLibraryOpen(); });
    EXPECT_EQ(GetPictureLibrary(), nullptr);
}

}  // namespace
}  // namespace kz::test
