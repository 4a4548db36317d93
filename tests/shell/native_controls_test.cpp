// Pressing buttons by the letters that their titles mark.
#include "shell/win32/native_controls.h"

#include "platform/toolbox/controls.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using NativeControls = DesktopTest;

// Save and Stop both mark S, so the inactive state of Stop is what tells them apart. "Save &as"
// begins with S but marks A, and must not answer to S.
TEST_F(NativeControls, ALetterPressesEachButtonThatMarksIt) {
    EXPECT_EQ(PressMnemonicButton('s'), 0) << "without a window";
    const WindowPtr window = OpenWindow({100, 100, 300, 400});
    // Titles keep their ampersand, since the letter after it is the one that counts.
    const auto button = [&](PStringView title, int top) {
        return toolbox::NewControl(window, {top, 10, top + 20, 110}, title, ControlShown::Yes, 0, 0,
                                   1, kPushButton, 0);
    };
    const ControlHandle save = button("&Save", 10);
    const ControlHandle saveAs = button("Save &as", 40);
    const ControlHandle off = button("&Stop", 70);
    toolbox::HighlightControl(off, kInactiveControl);

    EXPECT_EQ(PressMnemonicButton('s'), 1) << "an inactive button is passed over";
    EXPECT_TRUE((*save)->clickPosted);
    EXPECT_FALSE((*saveAs)->clickPosted);
    EXPECT_FALSE((*off)->clickPosted);
    EXPECT_EQ((*save)->hilite, kNoControlPart) << "shown released again";
    // Case is ignored: a capital A finds the small letter marked in "Save &as".
    EXPECT_EQ(PressMnemonicButton('A'), 1);
    EXPECT_TRUE((*saveAs)->clickPosted);
    // No title marks X, so nothing is pressed and the result is 0.
    EXPECT_EQ(PressMnemonicButton('x'), 0);
}

}  // namespace
}  // namespace kz::test
