/*
 * Checks the cursor manager, the clipboard and the hover tips through their public calls. The
 * cursor tests compare the remembered id with the cursor really shown, the clipboard test works on
 * the scrap, which it empties before and after, and the tip tests drive a control with pointer
 * events. Tips share one global controller and a clock that moves only when told to, so a test
 * first sets the controller's flag, then sends events, advances the clock and idles the control
 * before it looks at the state.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "classlib_fixture.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "support/fake_clock.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"

namespace kz {
namespace {

using namespace std::chrono_literals;

TEST(CursorManagers, StartWithTheWatchAndKeepTheCursorForMinusOne) {
    CursorManager cursors(nullptr);
    EXPECT_EQ(cursors.GetCursorId(), cursor_id::kWatch);
    cursors.SetCursor(cursor_id::kKeep);
    EXPECT_EQ(cursors.GetCursorId(), cursor_id::kKeep);
    cursors.SetCursor(cursor_id::kWatch);
    EXPECT_EQ(cursors.GetCursorId(), cursor_id::kWatch);
    // The id asked for is remembered even where no cursor can be loaded for it, so GetCursorId
    // alone does not prove what is on screen.
    cursors.SetCursor(9001);  // no resource file: the arrow, with the id kept
    EXPECT_EQ(cursors.GetCursorId(), 9001);
}

// A 'CURS' resource holds its hot spot in big-endian order, as the layer's own cursors do; a
// short one shows the arrow.
TEST(CursorManagers, AResourceCursorKeepsItsHotSpot) {
    const Cursor stored = MakeCursor(std::string(256, '#'), Point(3, 9));
    const ByteVector bytes = EncodeCursor(stored);
    Handle image = HandleManager::NewEmptyHandle();
    {
        // The inner scope closes the resource file before the handle it works on is disposed of
        // below.
        PackedResourceFile resources(image, PackedImage::Create);
        const auto size = static_cast<int32_t>(bytes.size());
        ASSERT_EQ(resources.AddResource("CURS"_code, 9001, nullptr, bytes.data(), size), 9001);
        // One byte less than an encoded cursor is the smallest shortage, so it tests the exact
        // length check.
        ASSERT_EQ(resources.AddResource("CURS"_code, 9002, nullptr, bytes.data(), size - 1), 9002);
        CursorManager cursors(&resources);
        cursors.SetCursor(9001);
        EXPECT_EQ(CurrentCursor().hotSpot, Point(3, 9));
        EXPECT_EQ(CurrentCursor(), stored);
        cursors.SetCursor(9002);
        EXPECT_EQ(CurrentCursor(), ArrowCursor()) << "a short resource";
    }
    HandleManager::DisposeHandle(image);
}

TEST(Clipboards, AnswerTheAvailableTypesInTheirOrder) {
    ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    Clipboard clipboard;
    EXPECT_EQ(clipboard.UpdateAvailability(), 0);
    EXPECT_EQ(clipboard.GetData("TEXT"_code), nullptr);
    const uint8_t picture[] = {0, 10, 0, 0, 0, 0, 0, 1, 0, 1};
    ASSERT_TRUE(clipboard.PutData("PICT"_code, picture, sizeof picture));
    EXPECT_EQ(clipboard.UpdateAvailability(), 1);
    EXPECT_EQ(clipboard.GetAvailableType(1), "PICT"_code);
    // The index counts from 1, and one past the last available type answers 0.
    EXPECT_EQ(clipboard.GetAvailableType(2), 0u);
    ASSERT_TRUE(clipboard.PutData("TEXT"_code, "hello", 5));
    EXPECT_EQ(clipboard.UpdateAvailability(), 2);
    // TEXT was put second but now comes first and PICT has moved to index 2, so the order is not
    // that of the PutData calls.
    EXPECT_EQ(clipboard.GetAvailableType(2), "PICT"_code);
    // The handle belongs to the caller, who disposes of it. Its bytes are read with an explicit
    // length of 5, without relying on a closing zero.
    Handle text = clipboard.GetData("TEXT"_code);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(*text), 5), "hello");
    toolbox::DisposeHandle(text);
    clipboard.AddType("TEXT"_code);
    // One AddType call brings the count to 2, so TEXT already had one registration.
    EXPECT_EQ(clipboard.GetRegistrations("TEXT"_code), 2);
    EXPECT_EQ(toolbox::ClearScrap(), kNoError);
}

// The hover tip of a control, against a clock that stands still.
class Tips : public testing::Test {
protected:
    Tips() {
        TheTipController = &tips;
        control = new test::CountingControl(&root, 4);
        control->ResizeTo(500, 500);  // so that the pointer, wherever it is, lies inside
    }
    // The global pointer is cleared before the members go, so nothing can reach the controller
    // through it while they are destroyed.
    ~Tips() override { TheTipController = nullptr; }

    void Idle() { control->UpdateContents(0); }
    // A tick is a sixtieth of a second: 20 ticks become 333,333 microseconds and 300 become 5
    // seconds.
    void Wait(int ticks) { clock.Advance(std::chrono::microseconds(ticks * 1'000'000 / 60)); }

    test::FakeClock clock;
    TipController tips;
    test::TestRoot root;
    test::CountingControl* control;
};

// At the first Idle 40 ticks have passed since the pointer entered but only 20 since it moved, so
// the tip still waits. Another 11 make 31 and show it.
TEST_F(Tips, ShowAfterThePointerRestsAndEndAfterTenDelays) {
    root.Add(4, "Bold");
    control->BindCommand(4);
    tips.SetTipFlag(1);
    control->MouseEntered(PanePoint(1, 1));
    EXPECT_EQ(control->GetTipState(), TipState::Waiting);
    Wait(20);
    control->MouseMoved(PanePoint(2, 1));  // the delay starts again
    Wait(20);
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Waiting);
    Wait(11);
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Shown);
    Wait(300);
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Finished);
    EXPECT_EQ(tips.GetTipFlag(), 0);
}

TEST_F(Tips, AfterATipWasHiddenTheNextShowsAtOnceButAClickEndsIt) {
    root.Add(4, "Bold");
    control->BindCommand(4);
    // With the flag at 0 the first Idle shows the tip, with no Wait before it.
    tips.SetTipFlag(0);
    control->MouseEntered(PanePoint(1, 1));
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Shown);
    control->Click(PanePoint(1, 1));
    EXPECT_EQ(control->GetTipState(), TipState::Finished);
    control->SetTipsEnabled(false);
    control->MouseEntered(PanePoint(1, 1));
    EXPECT_EQ(control->GetTipState(), TipState::Disabled);
}

TEST_F(Tips, AreNotShownForAnUnboundControlOrWhenTheWindowSaysNo) {
    // A flag of 0 rules out the delay as the reason why the tip keeps waiting.
    tips.SetTipFlag(0);
    control->MouseEntered(PanePoint(1, 1));
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Waiting) << "no command";
    root.Add(4, "Bold");
    control->BindCommand(4);
    root.mayShowTips = false;
    Idle();
    EXPECT_EQ(control->GetTipState(), TipState::Waiting) << "the window refuses";
}

}  // namespace
}  // namespace kz
