// Windows of the engine's own kinds: their handlers, and the owners whose windows show together.
#include "forms/runtime/windows/window_kinds.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/processes/windows/window_registry.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// The handler is a plain function and can carry no state, so what it hears is kept in this one
// list. The tests share it, and the fixture empties it before each of them.
std::vector<WindowMessage>& Heard() {
    static std::vector<WindowMessage> messages;
    return messages;
}

int16_t Recorder(WindowPtr, int32_t, WindowMessage message, void*, const void*) {
    Heard().push_back(message);
    return 0;
}

class WindowKinds : public DesktopTest {
protected:
    WindowKinds() {
        RegisterWindowKinds();
        Heard().clear();
    }

    static WindowPtr KindWindow(FourCharCode kind, int32_t owner, int offset) {
        const WindowPtr window =
            OpenWindow(Rect(60 + offset, 40 + offset, 200 + offset, 300 + offset));
        // The kind's owner is kept in the scheduler's record of the window, so there must be one
        // before the kind is set. The check avoids registering a window that already has a record.
        if (FindSchedulerWindow(window) == nullptr) RegisterWindow(window, kZoomDocumentWindow);
        EXPECT_TRUE(SetWindowKindAndOwner(window, kind, owner));
        return window;
    }

    static int32_t OwnerOf(WindowPtr window) { return FindSchedulerWindow(window)->kindOwner; }
    static bool Shown(WindowPtr window) { return window->visible != 0; }
};

constexpr FourCharCode kToolKind = "TOOL"_code;

TEST_F(WindowKinds, ActivatingAWindowShowsItsOwnersAndHidesTheOthersButTheUnowned) {
    const WindowPtr first = KindWindow(kToolKind, 1, 0);
    const WindowPtr firstToo = KindWindow(kToolKind, 1, 10);
    const WindowPtr second = KindWindow(kToolKind, 2, 20);
    const WindowPtr unowned = KindWindow(kToolKind, 0, 30);
    // Activating a window of owner 2 hides both windows of owner 1. A window with owner 0 belongs
    // to nobody and stays up either way.
    EXPECT_EQ(SendWindowMessage(WindowMessage::Activated, nullptr, second, nullptr), 1);
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(firstToo));
    EXPECT_TRUE(Shown(second));
    EXPECT_TRUE(Shown(unowned));
    // The window activated here is hidden at this point; the message brings it back together with
    // its owner's other window.
    SendWindowMessage(WindowMessage::Activated, nullptr, first, nullptr);
    EXPECT_TRUE(Shown(first));
    EXPECT_TRUE(Shown(firstToo));
    EXPECT_FALSE(Shown(second));
}

TEST_F(WindowKinds, LentWindowsGoBackToTheirOwnerAlone) {
    const WindowPtr lent = KindWindow(kToolKind, 3, 0);
    const WindowPtr kept = KindWindow(kToolKind, 5, 10);
    // While lent, both windows have owner 5. Giving back must therefore tell the borrowed one from
    // the one that was 5's all along, and may not simply turn every 5 into 3.
    LendOwnerWindows(3, 5, OwnerLending::Lend);
    EXPECT_EQ(OwnerOf(lent), 5);
    LendOwnerWindows(3, 5, OwnerLending::GiveBack);
    EXPECT_EQ(OwnerOf(lent), 3);
    EXPECT_EQ(OwnerOf(kept), 5);
}

TEST_F(WindowKinds, AKindHearsItsWindowsMessagesAndAnUnknownKindGetsTheDialogKits) {
    constexpr FourCharCode kHeard = "HEAR"_code;
    AddWindowKind(kHeard, nullptr, Recorder, true);
    const WindowPtr window = KindWindow(kHeard, 0, 0);
    // No handler was added for this kind. Setting it on a window still succeeds, while KindIndex
    // answers 0, which thus stands for an unknown kind.
    const WindowPtr stranger = KindWindow("NONE"_code, 0, 20);
    EXPECT_EQ(GetWindowKind(window), kHeard);
    EXPECT_EQ(KindIndex("NONE"_code), 0);
    EXPECT_EQ(FindWindowOfKind(kHeard), window);
    UpdateKindWindow(window);
    SendIdleToKindWindows();
    SendWindowMessage(WindowMessage::Deactivated, nullptr, window, nullptr);
    // The list must match exactly, so opening the window and setting its kind sent the recorder
    // nothing, and the idle round reached it once although two windows are open.
    EXPECT_EQ(Heard(), (std::vector{WindowMessage::Update, WindowMessage::Idle,
                                    WindowMessage::Deactivated}));
    // The dialog kit's handler has no kit window to give it to, and answers nothing.
    EXPECT_EQ(UpdateKindWindow(stranger), 0);
    EXPECT_EQ(Heard().size(), 3u);
}

}  // namespace
}  // namespace kz::test
