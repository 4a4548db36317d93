// What the scheduler asks of the forms: the windows a process's methods opened, closed from the top
// of its stack down to a level; the floating forms; the look of form windows that lost the front.
#include <gtest/gtest.h>

#include "commands/screen/process_windows.h"
#include "form_application.h"
#include "forms/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"

namespace kz::test {
namespace {

// The desktop is attached in the constructor, before a test body opens its first window.
class ProcessHooks : public FormApplicationTest {
protected:
    ProcessHooks() { AttachDesktop(); }

    // Static, so that the lambdas run in a process can call it without capturing the fixture.
    static WindowRecord* Open(PStringView title) {
        return OpenProcessWindow({100, 100, 200, 300}, 0, SeparateWindow::No, title, "",
                                 CloseBox::With);
    }
};

TEST_F(ProcessHooks, ClosingDownToALevelKeepsTheWindowsBelowIt) {
    RunInProcess([] {
        WindowRecord* first = Open("First");
        WindowRecord* second = Open("Second");
        WindowRecord* third = Open("Third");
        ASSERT_EQ(ProcessWindowDepth(), 3);
        // The argument is the number of windows to keep: of three, the third and second are
        // closed, and the first becomes the current one.
        CloseProcessWindowsDownTo(1);
        EXPECT_EQ(ProcessWindowDepth(), 1);
        EXPECT_TRUE(toolbox::IsWindow(first));
        EXPECT_FALSE(toolbox::IsWindow(second));
        EXPECT_FALSE(toolbox::IsWindow(third));
        EXPECT_EQ(CurrentProcessWindow(), first);
        // Level 0 keeps none and empties the stack.
        CloseProcessWindowsDownTo(0);
        EXPECT_EQ(ProcessWindowDepth(), 0);
        EXPECT_FALSE(toolbox::IsWindow(first));
    });
}

TEST_F(ProcessHooks, AFormShownInAFloatingWindowIsAFloatingForm) {
    WindowRecord* ordinary =
        toolbox::NewWindow(nullptr, {100, 100, 200, 300}, "Document", WindowShown::Yes,
                           kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    WindowRecord* floating = nullptr;
    {
        // Both windows are created with the same kind and differ in this flag, which holds only
        // while the second is created and is restored at the end of the block.
        const ScopedValue tool(CreatingToolWindows, true);
        floating = toolbox::NewWindow(nullptr, {100, 400, 200, 500}, "Palette", WindowShown::Yes,
                                      kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    }
    FormWindow* form = NewFormWindow();
    form->window = ordinary;
    EXPECT_FALSE(HasFloatingForms());
    // The same form changes its answer with the window it points at, so the answer depends on that
    // window and not on anything set in the form.
    form->window = floating;
    EXPECT_TRUE(HasFloatingForms());
    DisposeFormWindow(form);
    // The floating window still exists here; without a form in it, it does not count.
    EXPECT_FALSE(HasFloatingForms());
}

TEST_F(ProcessHooks, TheScrollBarsOfAFormWindowAreDimmedWhileItIsNotHighlighted) {
    WindowRecord* window =
        toolbox::NewWindow(nullptr, {100, 100, 300, 300}, "Form", WindowShown::Yes, kDocumentWindow,
                           kInFrontOfAll, CloseBox::With, 0);
    FormWindow* form = NewFormWindow();
    form->window = window;
    // The bar takes the right 16 pixels of a window 200 wide, and its range of 0 to 100 gives it
    // something to scroll.
    form->vScrollBar = toolbox::NewControl(window, {0, 184, 185, 200}, "", ControlShown::Yes, 0, 0,
                                           100, kScrollBar, 0);
    toolbox::HighlightWindow(window, false);
    // Each change of highlight is followed by a refresh before the bar is read, since the refresh
    // is what brings the form's scroll bars in line with their window.
    RefreshWindowStates();
    EXPECT_EQ((*form->vScrollBar)->hilite, kInactiveControl);
    toolbox::HighlightWindow(window, true);
    RefreshWindowStates();
    EXPECT_EQ((*form->vScrollBar)->hilite, kNoControlPart);
    DisposeFormWindow(form);
}

}  // namespace
}  // namespace kz::test
