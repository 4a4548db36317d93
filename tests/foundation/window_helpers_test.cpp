/*
 * Tests the small helpers around windows: extras that are dropped when they hold only defaults,
 * default window placement, event routing to contexts, and posted messages. Two of the tests
 * concern lifetime: a context may unregister itself while it handles an event, and a message may
 * outlive its target.
 */
#include <gtest/gtest.h>

#include "foundation/window/event_contexts.h"
#include "foundation/window/listener.h"
#include "foundation/window/object_extras.h"
#include "foundation/window/windows.h"
#include "platform/toolbox/events.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

TEST(ObjectExtras, AreDroppedOnlyWhenTheySayNothing) {
    Handle extras = NewObjectExtrasHandle();
    // Default extras of a variable are kept. Only those of a field are disposed of, and then the
    // caller's handle is set to null.
    DisposeObjectExtrasIfDefault(extras, ExtrasOwner::Variable);
    ASSERT_NE(extras, nullptr);
    BlockAs<ObjectExtras>(extras)->maximum.type = ValueType::Real;
    DisposeObjectExtrasIfDefault(extras, ExtrasOwner::Field);
    ASSERT_NE(extras, nullptr);
    BlockAs<ObjectExtras>(extras)->maximum.type = ValueType::Undefined;
    DisposeObjectExtrasIfDefault(extras, ExtrasOwner::Field);
    EXPECT_EQ(extras, nullptr);
}

TEST(DefaultWindowRect, FollowsThePlacementMode) {
    using Mode = WindowPlacement::Mode;
    // The expected rectangles hold only for a content area of 768 by 1024, so a different size
    // stops the test here.
    ASSERT_EQ(GetFrameContentRect(), Rect(0, 0, 768, 1024));
    const std::pair<Mode, Rect> cases[] = {
        {Mode::FillWithTitle, {42, 3, 764, 1019}}, {Mode::FillFrame, {21, 1, 767, 1023}},
        {Mode::Fixed, {0, 0, 101, 200}},           {Mode::Centred, {333, 412, 434, 612}},
        {static_cast<Mode>(9), {1, 2, 3, 4}},
    };
    // Centring a height of 101 gives a top of (768 - 101) / 2 = 333 and a bottom of 434. A width
    // of 200 gives 412 to 612. The unknown mode 9 leaves the rectangle as it was.
    for (const auto& [mode, expected] : cases) {
        Rect rect(1, 2, 3, 4);
        GetDefaultWindowRect(rect, {mode, {0, 0, 101, 200}});
        EXPECT_EQ(rect, expected) << static_cast<int>(mode);
    }
}

TEST(EventContexts, AnEventReachesItsWindowsContextUntilThatLeaves) {
    WindowRecord windows[2];
    int tokens[2];
    // These pointers serve only as distinct identities. They point at ints and must not be
    // dereferenced.
    const auto context = [&](int i) { return reinterpret_cast<DialogContext*>(&tokens[i]); };
    for (const int i : {0, 1}) {
        RegisterEventContext(context(i), &windows[i], [](DialogContext* self, EventRecord&) {
            UnregisterEventContext(self);
        });
    }
    EventRecord update{.what = EventKind::Update};
    update.SetWindow(&windows[0]);
    // The handler removes its own context during dispatch, so the second dispatch finds no taker.
    // The other window's context must remain.
    EXPECT_TRUE(DispatchEventToContexts(update));
    EXPECT_FALSE(DispatchEventToContexts(update));
    EXPECT_EQ(FindEventContext(&windows[1]), context(1));
}

TEST(Listener, APostedMessageArrivesOnceAndNeverAfterItsTargetHasGone) {
    Listener sender;
    Listener target;
    ASSERT_TRUE(sender.PostMessage(&target, 7, 1, 2));
    // The temporary target is destroyed as soon as this statement ends, with its message still in
    // the queue.
    ASSERT_TRUE(sender.PostMessage(std::make_unique<Listener>().get(), 8, 0, 0));

    EventRecord event;
    ASSERT_TRUE(toolbox::GetNextEvent(kEveryEvent, event));
    const std::optional<ListenerMessage> message = TakePostedMessage(event);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->target, &target);
    EXPECT_EQ(message->what, 7);
    // Taking a message uses it up, so the same event yields nothing a second time.
    EXPECT_FALSE(TakePostedMessage(event));
    // The second event still arrives although its target has gone, but no message can be taken
    // from it.
    ASSERT_TRUE(toolbox::GetNextEvent(kEveryEvent, event));
    EXPECT_FALSE(TakePostedMessage(event));
}

}  // namespace
}  // namespace kz
