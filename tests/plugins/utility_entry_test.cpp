// The utility package's entry as the engine calls it, for what a method cannot show: the data
// slot across initialisations, selectors that name no routine, the area routine's events, and the
// windows it measures and shows.
#include <gtest/gtest.h>

#include <cstring>

#include "api/packages/package_table.h"
#include "package_host_fixture.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

// Starts from an application with a single table and picks out the package named "Utility". The
// tests then use its entry directly, with one data slot that lives on between calls, as the
// initialisation test needs.
class UtilityEntry : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml",
                                                     "tables:\n  - name: T\n    fields:\n"
                                                     "      - {name: F, type: alpha}\n"}})),
                  "");
        for (PackageEntry& package : Packages()) {
            // Keeps the address of the entry in the list itself, so that changes to the data slot
            // are seen there and not in a copy.
            if (package.name.View() == "Utility") utility_ = &package;
        }
        ASSERT_NE(utility_, nullptr);
    }

    // Calls routine or selector `selector` with the arguments' addresses.
    int32_t Call(int32_t selector, std::initializer_list<void*> arguments, int32_t result = -77) {
        // The entry receives the address of this array, and each slot in it holds the address of
        // one argument. The array therefore has to exist until the entry returns.
        std::vector<uint32_t> slots;
        for (void* argument : arguments) slots.push_back(KZAddressToSlot(argument));
        utility_->entry(selector, KZAddressToSlot(slots.data()), &utility_->dataSlot, &result);
        // The result starts at a value the caller chooses, so getting -77 back shows that the
        // entry left it alone.
        return result;
    }

    PackageEntry* utility_ = nullptr;
};

TEST_F(UtilityEntry, SelectorsWithoutRoutinesLeaveTheResult) {
    for (const int32_t selector : {0, 27, 28, 29, 44, -7}) {
        EXPECT_EQ(Call(selector, {}), -77) << selector;
    }
    // Selectors that do name routines change the result, which shows that the -77 above is not
    // simply the outcome of calling without arguments.
    EXPECT_EQ(Call(31, {}), 3);
    EXPECT_EQ(Call(10, {}), 1);
}

TEST_F(UtilityEntry, EachInitialisationReplacesThePackagesBlock) {
    // Set-up has already initialised the package, so the slot names a live block before this test
    // makes its own call.
    const int32_t first = utility_->dataSlot;
    ASSERT_NE(LiveHandleFromValue(first), nullptr);
    KZPackInitRecord record{KZEngineVersion, 20, 3, 0, 0};
    int32_t result = 0;
    utility_->entry(KZPackInit, KZAddressToSlot(&record), &utility_->dataSlot, &result);
    const int32_t second = utility_->dataSlot;
    EXPECT_NE(second, first);
    // The second initialisation must dispose of the old block and not merely overwrite the slot,
    // or a block would be lost each time.
    EXPECT_EQ(LiveHandleFromValue(first), nullptr);
    ASSERT_NE(LiveHandleFromValue(second), nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(LiveHandleFromValue(second)), 12);
    EXPECT_EQ(record.interfaceVersion, 0u);
    utility_->entry(KZPackQuit, 0, &utility_->dataSlot, &result);
    EXPECT_EQ(LiveHandleFromValue(second), nullptr);
    // Quitting disposes of the block and clears the slot, so no stale number is left behind.
    EXPECT_EQ(utility_->dataSlot, 0);
}

TEST_F(UtilityEntry, TheCursorAreaLabelsItselfAndSetsTheCursor) {
    constexpr int32_t kUntouched = -5;
    const struct {
        int16_t what;
        int32_t answer;
    } cases[] = {{26, 102}, {KZAreaMouseMoved, kUntouched}, {KZAreaUpdate, 112}};
    Port port;
    toolbox::OpenPort(port);
    toolbox::SetPort(&port);
    for (const auto& [what, answer] : cases) {
        KZAreaEvent event{};
        event.what = what;
        // The message starts at a value that is none of the answers, so a mouse move that leaves
        // it untouched can be told from a reply.
        event.message = kUntouched;
        KZRect bounds{10, 10, 40, 120};
        // The first byte is the length, 5, and the letters follow.
        uint8_t name[32] = {5, 'w', 'a', 't', 'c', 'h'};
        int32_t reference = 0;
        Call(1, {&event, &bounds, name, &reference});
        const int32_t message = event.message;
        EXPECT_EQ(message, answer) << what;
    }
    // The port is a local variable, so it must stop being the current one before it goes out of
    // scope.
    toolbox::SetPort(nullptr);
}

TEST_F(UtilityEntry, WindowBoundsAreTheOutlineInGlobalCoordinates) {
    const WindowPtr window =
        toolbox::NewColorWindow(nullptr, Rect(100, 60, 200, 260), "Measured", WindowShown::Yes,
                                kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
    ASSERT_NE(window, nullptr);
    // The window travels as a number in a four-byte variable, and the routine gets the address of
    // that variable, not of the window.
    int32_t handle = static_cast<int32_t>(KZAddressToSlot(window));
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_EQ(Call(43, {&handle, &left, &top, &right, &bottom}), 0);
    // The outline holds the content and the frame around it.
    EXPECT_LE(left, 60);
    // The rectangle was given as top, left, bottom, right, so 100 is the top of the content. The
    // title bar lies above it, which makes this comparison strict.
    EXPECT_LT(top, 100);
    EXPECT_GE(right, 260);
    EXPECT_GE(bottom, 200);
    toolbox::DisposeWindow(window);
    // What is no window answers -1 and leaves the bounds.
    int32_t notWindow = static_cast<int32_t>(KZAddressToSlot(&left));
    EXPECT_EQ(Call(43, {&notWindow, &left, &top, &right, &bottom}), -1);
    EXPECT_LE(left, 60);
}

TEST_F(UtilityEntry, TheAboutBoxStaysUntilAClick) {
    // The click is queued before the call, because the box waits for one and the call would
    // otherwise not return.
    toolbox::PostEvent(EventKind::MouseDown, 0);
    Call(34, {});
    EventRecord event;
    // The box must also have taken the click out of the queue, so that it does not reach whatever
    // lies beneath.
    EXPECT_FALSE(toolbox::EventAvailable(kMouseDownMask, event));
}

}  // namespace
}  // namespace kz::test
