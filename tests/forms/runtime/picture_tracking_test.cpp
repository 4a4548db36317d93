/*
 * Plays mouse paths as events and hands the press to the code that tracks it, for a picture
 * dragged in its frame and for rulers and dials. Play has to come before the tracking call: it
 * takes the press off the queue and puts it in the context, leaving the moves and the release for
 * the tracker to read. A drag is judged by the six bytes at the end of the picture, a scale by the
 * process variable it sets.
 */
#include "forms/runtime/events/picture_tracking.h"

#include <gtest/gtest.h>

#include <cstring>

#include "form_window_fixture.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "language/variables/variable_access.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

using test::user::Drag;

// Owns one active object and, in the picture tests, a picture. The object is in no page of the
// window; the tests pass it to the trackers directly.
class MouseTracking : public test::FormWindowTest {
protected:
    // Top, left, bottom, right: 200 wide and 60 high. The values expected of the ruler and the
    // dial are worked out from these edges.
    static constexpr Rect kObjectRect{80, 20, 140, 220};

    MouseTracking() {
        window_ = &OpenFormWindow(Mode::Input);
        object_ = NewActiveObject();
        ObjectOf(object_).rect = kObjectRect;
    }
    ~MouseTracking() override {
        DisposeFormObjectList(object_);
        if (picture_ != nullptr) toolbox::DisposeHandle(picture_);
    }

    // The conversion uses the current port, so the window's port is set for its duration.
    Point Global(Point local) const {
        const ScopedPort port(window_->window);
        return toolbox::LocalToGlobal(local);
    }

    // Plays a press, moves and a release through the points (window coordinates), and answers the
    // press as the event loop hands it over.
    EventRecord Play(const std::vector<Point>& path) {
        std::vector<Point> global;
        for (Point point : path) global.push_back(Global(point));
        Drag(global);
        // Events are skipped until the press arrives. The loop also ends when the played input
        // runs out, so a missing press fails the check below and does not hang the test.
        EventRecord event;
        while (!toolbox::GetNextEvent(kMouseDownMask, event) && !test::user::IsFinished()) continue;
        EXPECT_EQ(event.what, EventKind::MouseDown);
        Context().event = event;
        return event;
    }

    // A picture value: a small picture followed by its suffix, in the byte order asked for.
    void MakePicture(PictureSuffix suffix, ByteOrder order = ByteOrder::Big) {
        const ScopedPort port(window_->window);
        picture_ = toolbox::OpenPicture({0, 0, 10, 10});
        toolbox::PaintRect({0, 0, 10, 10});
        toolbox::ClosePicture();
        const int32_t size = toolbox::GetHandleSize(picture_);
        ASSERT_EQ(toolbox::SetHandleSize(picture_, size + 6), kNoError);
        ByteWriter out(order);
        out.I16(suffix.vertical);
        out.I16(suffix.horizontal);
        out.I16(suffix.mode);
        // The old size is the offset just past the picture's own data. The handle is dereferenced
        // only now because growing it may have moved the block.
        std::memcpy(*picture_ + size, out.View().data(), 6);
    }

    // Reads in the reader's default order whatever order MakePicture used, with the fields in the
    // sequence in which they were written.
    PictureSuffix SuffixNow() const {
        ByteReader in({*picture_ + toolbox::GetHandleSize(picture_) - 6, 6});
        PictureSuffix suffix;
        suffix.vertical = in.I16();
        suffix.horizontal = in.I16();
        suffix.mode = in.I16();
        return suffix;
    }

    void TrackPicture() {
        ObjectAs<ActiveObject>(object_).format.Assign("\x03");
        const ScopedPort port(window_->window);
        TrackPictureClick({.rect = kObjectRect, .picture = picture_, .object = object_}, Context());
    }

    FormWindow* window_ = nullptr;
    Handle object_ = nullptr;
    Handle picture_ = nullptr;
};

// Points are vertical, then horizontal. From {100, 100} to {110, 95} is 10 down and 5 to the left,
// added to a position of 0, 0.
TEST_F(MouseTracking, DraggingAPictureMovesItInItsFrameAndKeepsItsMode) {
    MakePicture({.vertical = 0, .horizontal = 0, .mode = 4});
    Play({{100, 100}, {105, 98}, {110, 95}});
    TrackPicture();
    const PictureSuffix moved = SuffixNow();
    EXPECT_EQ(moved.vertical, 10);
    EXPECT_EQ(moved.horizontal, -5);
    EXPECT_EQ(moved.mode, 4);
    EXPECT_TRUE(window_->objectEdited);
}

// The pointer moves exactly two pixels each way, the most that still counts as no drag. The
// position starts at 3, 4 so that a reset to zero would show.
TEST_F(MouseTracking, APressThatMovesTwoPixelsOrLessDragsNothing) {
    MakePicture({.vertical = 3, .horizontal = 4, .mode = 1});
    Play({{100, 100}, {102, 102}, {102, 102}});
    TrackPicture();
    const PictureSuffix kept = SuffixNow();
    EXPECT_EQ(kept.vertical, 3);
    EXPECT_EQ(kept.horizontal, 4);
    EXPECT_EQ(kept.mode, 1);
    EXPECT_FALSE(window_->objectEdited);
}

// Read in the wrong order, 7 would be 1792 and mode 3 would be 768. Read right, the drag gives 7 +
// 10 = 17 and 2 - 5 = -3, and SuffixNow finds them in the same order as after a big-endian suffix.
TEST_F(MouseTracking, ASuffixWrittenTheOtherWayRoundIsReadRightAndWrittenBack) {
    MakePicture({.vertical = 7, .horizontal = 2, .mode = 3}, ByteOrder::Little);
    Play({{100, 100}, {110, 95}});
    TrackPicture();
    const PictureSuffix moved = SuffixNow();
    EXPECT_EQ(moved.vertical, 17);
    EXPECT_EQ(moved.horizontal, -3);
    EXPECT_EQ(moved.mode, 3);
}

// Four bytes cannot hold a suffix of six, so tracking changes neither the bytes nor the edited
// mark, and writing a suffix directly is refused.
TEST_F(MouseTracking, APictureShorterThanItsSuffixIsLeftAlone) {
    const uint8_t bytes[] = {1, 2, 3, 4};
    picture_ = toolbox::CopyPointerToHandle(bytes, sizeof bytes);
    Play({{100, 100}, {120, 120}});
    TrackPicture();
    ASSERT_EQ(toolbox::GetHandleSize(picture_), 4);
    EXPECT_EQ(std::memcmp(*picture_, bytes, 4), 0);
    EXPECT_FALSE(window_->objectEdited);
    EXPECT_FALSE(WritePictureSuffix(picture_, {}));
}

class ScaleTracking : public MouseTracking {
protected:
    int32_t Track(uint8_t type, const char* format, const std::vector<Point>& path) {
        ActiveObject& scale = ObjectAs<ActiveObject>(object_);
        scale.objectType = type;
        scale.format.Assign(format);
        scale.variableName.Assign("vLevel");
        // -1 lies outside the range of 0 to 100, so a tracker that never sets the variable cannot
        // pass by chance.
        SetProcessVariableValue(PString31("vLevel"), OwnedValue::OfLongint(-1));
        Play(path);
        const ScopedPort port(window_->window);
        TrackScaleObject(object_, path.front(), Context());
        return GetValueNumber(GetProcessVariableValue(PString31("vLevel")));
    }
};

TEST_F(ScaleTracking, ARulerSnapsToItsStepAndStopsAtItsEnds) {
    // 200 pixels from 0 to 100, snapping to tens.
    const struct {
        // The press is always at 60 and the value follows the release. At 113 it is (113 - 20) /
        // 200 of 100, or 46.5, which snaps to 50; 128 gives 54 and also snaps to 50, while 132
        // gives 56 and snaps to 60. 400 and 5 lie beyond the ends and stop at 100 and 0.
        int16_t h;
        int32_t expected;
    } cases[] = {{20, 0}, {113, 50}, {128, 50}, {132, 60}, {219, 100}, {400, 100}, {5, 0}};
    for (const auto [h, expected] : cases) {
        EXPECT_EQ(Track(active_type::kRuler, "0;100;20;10;0", {{90, 60}, {90, h}}), expected) << h;
    }
}

TEST_F(ScaleTracking, ADialReadsTheAngleAroundTheMiddleOfItsBottomEdge) {
    // The dial's centre is (140, 120); straight above it is the middle of the range.
    const struct {
        // The value grows with the angle from the left end of the bottom edge, 0, over the top,
        // 50, to the right end, 100. Points below that edge, at 160, take the end on their side.
        // Press and release fall on the same point, so a click without a drag is enough.
        Point where;
        int32_t expected;
    } cases[] = {
        {{90, 120}, 50}, {{140, 30}, 0}, {{140, 210}, 100}, {{160, 40}, 0}, {{160, 200}, 100}};
    for (const auto& [where, expected] : cases) {
        EXPECT_EQ(Track(active_type::kDial, "0;100;0;0;0", {where, where}), expected)
            << where.v << "," << where.h;
    }
}

}  // namespace
}  // namespace kz
