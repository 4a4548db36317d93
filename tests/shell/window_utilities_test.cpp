// Making and placing the engine's windows.
#include "shell/windows/window_utilities.h"

#include "shell/win32/frame_area.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using WindowUtilities = DesktopTest;

WindowPtr Make(const Rect& bounds) {
    return NewWindowOnScreen(nullptr, bounds, "w", true, kDocumentWindow, kInFrontOfAll, true, 0);
}

// The first window lies within the frame and keeps its place. Rects go top, left, bottom, right,
// so the lost one is 100 high and 200 wide; it comes back at top 50, left 20 with that size.
TEST_F(WindowUtilities, AWindowOutOfReachIsBroughtIntoTheFrame) {
    const Rect frame = GetFrameContentRect();
    const WindowPtr reachable = Make({100, 100, 200, 300});
    EXPECT_EQ(reachable->contentRegion.Bounds(), Rect(100, 100, 200, 300));

    const WindowPtr lost = Make({frame.bottom + 500, 4000, frame.bottom + 600, 4200});
    EXPECT_EQ(lost->contentRegion.Bounds(), Rect(50, 20, 150, 220)) << "its size is kept";

    // With the flag off, the next window stays where it was asked for, and making it sets the flag
    // to true again.
    CheckNextWindowPlace = false;
    const Rect asked(frame.bottom + 500, 10, frame.bottom + 600, 110);
    EXPECT_EQ(Make(asked)->contentRegion.Bounds(), asked);
    EXPECT_TRUE(CheckNextWindowPlace) << "for one window only";

    // The flag is on again here, yet a window wholly above the frame is left where it is.
    const Rect unseen(-1200, 10, -1000, 110);
    EXPECT_EQ(Make(unseen)->contentRegion.Bounds(), unseen);
}

TEST_F(WindowUtilities, WindowTypesHaveTheirDefinitions) {
    const std::pair<int, int16_t> cases[] = {{1, 0},  {2, 2}, {3, 1}, {4, 8},  {5, 9},   {6, 4},
                                             {7, 11}, {8, 6}, {9, 3}, {10, 7}, {11, 30}, {12, 0}};
    for (const auto& [type, definition] : cases) {
        EXPECT_EQ(WindowTypeToDefinition(type), definition) << type;
    }
}

TEST_F(WindowUtilities, AToolBarClickIsAChoiceWithoutTrackingTheMenus) {
    // The event carries the packed choice in `when`. No input is scripted, so the answer has to
    // come from the event itself.
    const EventRecord click{.what = EventKind::MouseDown,
                            .message = static_cast<int32_t>(kToolBarClick),
                            .when = static_cast<uint32_t>(MenuChoice{300, 4}.Packed())};
    EXPECT_EQ(MenuSelectFromEvent(click), (MenuChoice{300, 4}));
}

TEST_F(WindowUtilities, ANewWindowIsStaggeredBelowTheMenuBarUnlessItsTitleShows) {
    const Rect shown(100, 100, 200, 300);
    EXPECT_EQ(StaggeredWindowRect(shown, 50, 60), shown);
    // The rect passed in is 100 wide, but the result runs from 10 to 200 past the frame's left
    // edge and so is 190 wide. Its top is held to a lower bound only.
    const Rect placed = StaggeredWindowRect({-500, -500, -400, -400}, 100, 200);
    const Rect frame = GetFrameContentRect();
    EXPECT_EQ(placed.left, frame.left + 10);
    EXPECT_EQ(placed.right, frame.left + 200);
    EXPECT_EQ(placed.Height(), 100);
    EXPECT_GT(placed.top, frame.top + 20);
}

}  // namespace
}  // namespace kz::test
