/*
 * Checks how the Edit menu's items are enabled for what holds the entry in a form window, and how
 * a window is sized to its form. The fixture builds a real Edit menu and opens a form window
 * marked as the active one. Each menu test changes the window's state or the scrap, calls
 * UpdateEditMenu and reads the items' enable bits. Nothing follows such a change by itself, so the
 * call has to be repeated before each group of checks.
 */
#include "forms/runtime/windows/update.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "form_window_fixture.h"
#include "forms/runtime/events/edit_menu.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {
namespace {

class FormUpdate : public test::FormWindowTest {
protected:
    // Dividers count as items, so Undo is 1, Cut is 3 and Select All is 7. UpdateEditMenu is
    // handed only the window, so the menu must be in the menu bar; 0 inserts it after the others
    // there.
    FormUpdate() {
        edit_ = toolbox::NewMenu(kEditMenuId, "Edit");
        toolbox::AppendMenu(edit_, "Undo;-;Cut;Copy;Paste;Clear;Select All;-;Show Clipboard");
        toolbox::InsertMenu(edit_, 0);
    }
    ~FormUpdate() override {
        // A test that opens its window without ActiveWindow leaves window_ null and has registered
        // nothing to take back.
        if (window_ != nullptr) UnregisterWindow(window_->window);
    }
    FormWindow& ActiveWindow(Mode mode) {
        window_ = &OpenFormWindow(mode);
        RegisterWindow(window_->window, kDocumentWindow).active = true;
        return *window_;
    }
    // Bit n of the flags belongs to item n, and bit 0 to the menu as a whole. For item 3 the flags
    // are shifted right by three and the lowest bit is kept.
    bool Enabled(int item) const { return ((*edit_)->enableFlags >> item & 1) != 0; }

    MenuHandle edit_ = nullptr;
    FormWindow* window_ = nullptr;
};

TEST_F(FormUpdate, TheEditMenuFollowsWhatHoldsTheEntry) {
    FormWindow& window = ActiveWindow(Mode::Input);
    // Nothing holds the entry: nothing to edit, and select all only in a list.
    UpdateEditMenu(window);
    for (int item : {kEditCut, kEditCopy, kEditPaste, kEditClear, kEditSelectAll, kEditUndo}) {
        EXPECT_FALSE(Enabled(item)) << item;
    }

    // A picture field holds it: paste only with a picture on the scrap.
    window.entryObject = nameField_;
    ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes("words")), kNoError);
    UpdateEditMenu(window);
    EXPECT_FALSE(Enabled(kEditPaste));
    EXPECT_TRUE(Enabled(kEditCopy));
    const uint8_t picture[] = {0, 10, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0xFF};
    ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    ASSERT_EQ(toolbox::PutScrap("PICT"_code, picture), kNoError);
    UpdateEditMenu(window);
    EXPECT_TRUE(Enabled(kEditPaste));

    // An open text: cut and copy follow its selection, paste the text on the scrap.
    const Rect view = kNameRect;
    window.entryText = toolbox::TextEditNew(view, view);
    toolbox::TextEditSetText("Ada", window.entryText);
    // Both ends at 1 make a caret with nothing selected, so there is nothing to cut. The scrap
    // still holds only the picture from above, which a text cannot take.
    toolbox::TextEditSetSelection(1, 1, window.entryText);
    window.undoAvailable = true;
    UpdateEditMenu(window);
    EXPECT_FALSE(Enabled(kEditCut));
    EXPECT_FALSE(Enabled(kEditPaste));
    EXPECT_TRUE(Enabled(kEditUndo));
    toolbox::TextEditSetSelection(0, 2, window.entryText);
    // The scrap is not cleared first, so paste must find the text even though a picture was put
    // there before.
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes("more")), kNoError);
    UpdateEditMenu(window);
    EXPECT_TRUE(Enabled(kEditCut));
    EXPECT_TRUE(Enabled(kEditCopy));
    EXPECT_TRUE(Enabled(kEditPaste));
}

TEST_F(FormUpdate, AListCanSelectAll) {
    FormWindow& window = ActiveWindow(Mode::List);
    UpdateEditMenu(window);
    EXPECT_TRUE(Enabled(kEditSelectAll));
    EXPECT_FALSE(Enabled(kEditCopy));
}

TEST_F(FormUpdate, AWindowFitsItsFormOrItsLimits) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    // The form is 250 high and 320 wide. The width does not follow the window, so it becomes the
    // form's 320; the height does, and 250 is raised to the limit of 350.
    window.formSize = {0, 0, 250, 320};
    window.widthFollowsWindow = false;
    window.heightFollowsWindow = true;
    window.formLimits[1] = 350;  // the smallest height
    FitWindowToForm(Context());
    EXPECT_EQ(window.window->portRect.Width(), 320);
    EXPECT_EQ(window.window->portRect.Height(), 350);
}

}  // namespace
}  // namespace kz
