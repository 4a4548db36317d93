// Dragging a value between the objects of form windows, followed through scripted mouse input.
#include "forms/runtime/events/dragging.h"

#include <gtest/gtest.h>

#include <utility>

#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/windows/form_window.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "shell/processes/windows/window_registry.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz {
namespace {

using test::user::Drag;

// Gives each test one registered window whose form takes clicks through FormClickHook. The objects
// are owned by objects_ and merely linked through their next fields into the chain that starts at
// form->pageObjects. A test adds objects, scripts the mouse and then reads the drop fields of the
// form and the drag record of the process state.
class Dragging : public test::DesktopTest {
protected:
    Dragging() {
        test::UseProgramResources();
        RunEventLoop();
        RegisterWindow(window_, window_->definition);
        form = NewFormWindow();
        form->window = window_;
        form->formArea = window_->portRect;
        SetWindowClickProc(window_, {FormClickHook, form});
    }
    ~Dragging() override {
        // Cutting the links first lets the last loop dispose of one object at a time; with the
        // links left in, disposing of the first as a list would reach objects that objects_ still
        // holds.
        for (Handle handle : objects_) ObjectOf(handle).next = nullptr;
        form->pageObjects = nullptr;
        // The click procedure holds the plain form pointer, so it is taken off the window before
        // the form is disposed of.
        SetWindowClickProc(window_, {});
        UnregisterWindow(window_);
        DisposeFormWindow(form);
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }

    // Appends an object to the end of the page chain. The rectangle is top, left, bottom, right in
    // window coordinates, and the two flags decide whether the object may start a drag and take a
    // drop.
    Handle Add(std::string_view variable, const Rect& rect, bool draggable, bool droppable) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.rect = rect;
        object.variableName.Assign(variable);
        object.entryFlags[kEntryFlagDraggable] = draggable ? 1 : 0;
        object.entryFlags[kEntryFlagDroppable] = droppable ? 1 : 0;
        // The link is set before push_back, while back() is still the previous object.
        if (!objects_.empty()) ObjectOf(objects_.back()).next = handle;
        if (form->pageObjects == nullptr) form->pageObjects = handle;
        objects_.push_back(handle);
        return handle;
    }

    // LocalToGlobal converts by the current port, so the window's port is selected for the call
    // and the earlier one comes back on return.
    Point Global(Point local) const {
        const ScopedPort port(window_);
        return toolbox::LocalToGlobal(local);
    }

    // Presses in the source at `from`, moves along the path and lets go at its end.
    void DragFrom(Handle source, const std::vector<Point>& localPath) {
        std::vector<Point> path;
        for (const Point point : localPath) path.push_back(Global(point));
        Drag(path);
        // Only the press is taken off the scripted input here. The moves and the release stay
        // behind for TrackObjectDrag to follow.
        const EventRecord down = NextEvent(kMouseDownMask);
        const ScopedPort port(window_);
        TrackObjectDrag(nullptr, source, *form, down);
    }

    WindowPtr window() const { return window_; }

    FormWindow* form = nullptr;

private:
    // The area is 200 high and 300 wide, enough for the rectangles the tests add. It is opened by
    // its initializer, so the constructor's body can already register it.
    WindowPtr window_ = OpenWindow({100, 100, 300, 400}, "Form");
    std::vector<Handle> objects_;
};

TEST_F(Dragging, AValueDraggedOntoADroppableObjectIsPostedToItsWindow) {
    const Handle source = Add("vFrom", {20, 20, 40, 100}, true, false);
    const Handle target = Add("vTo", {100, 20, 120, 100}, false, true);
    // Points are vertical first: the press at 30 lies in the source (20 to 40) and the release at
    // 110 in the target (100 to 120). The drop is only recorded as pending, with both ends named.
    DragFrom(source, {{30, 50}, {60, 50}, {90, 50}, {110, 50}});
    EXPECT_TRUE(form->dropPending);
    EXPECT_EQ(form->dropTarget, target);
    EXPECT_EQ(form->dropSourceObject, source);
    EXPECT_EQ(form->dropSourceWindow, form);
    const FormDragRecord& drag = CurrentFormState().drag;
    EXPECT_EQ(drag.sourceObject, source);
    EXPECT_EQ(drag.sourceVariable.ToString(), "vFrom");
}

TEST_F(Dragging, AShortMoveIsAClickAndAnObjectThatTakesNoDropGetsNone) {
    // The source takes drops itself, so the drag back onto it at the end is refused because it is
    // the source, not for want of the flag.
    const Handle source = Add("vFrom", {20, 20, 40, 100}, true, true);
    Add("vClosed", {100, 20, 120, 100}, false, false);
    // Four pixels each way is still a click, although the button went down on a draggable object.
    DragFrom(source, {{30, 50}, {34, 54}});
    EXPECT_FALSE(form->dropPending);
    // This path is long enough for a drag and ends inside vClosed, which leaves its missing
    // droppable flag as the reason for the refusal.
    DragFrom(source, {{30, 50}, {70, 50}, {110, 50}});
    EXPECT_FALSE(form->dropPending);
    // Back onto itself.
    DragFrom(source, {{30, 50}, {70, 50}, {32, 52}});
    EXPECT_FALSE(form->dropPending);
}

// Rows of 20 pixels from the top of a scrollable area 100 high: three elements, five rows' room.
TEST_F(Dragging, TheRowsOfAScrollableAreaAreSourcesAndTargetsOfTheirOwn) {
    OwnedValue array;
    ASSERT_EQ(CreateArrayValue(*array, ValueType::TextArray, 3), kNoError);
    // The array goes under the same name as the object's variable, which gives the area its three
    // rows.
    SetProcessVariableValue(PString31("aRows"), std::move(array));
    const Handle area = Add("aRows", {20, 20, 120, 200}, true, true);
    ObjectAs<ActiveObject>(area).objectType = active_type::kScrollableArea;
    ObjectAs<ActiveObject>(area).lineHeight = 20;

    Rect rect;
    // Height 50 is 30 below the area's top, so with lines of 20 it falls in the second row, 40 to
    // 60. The rectangle comes back one pixel smaller on each side and in global coordinates, hence
    // the Moved.
    EXPECT_EQ(RowUnderPoint(area, *form, Global({50, 60}), rect, nullptr), 2);
    EXPECT_EQ(rect, Rect(41, 21, 59, 199).Moved(Global({0, 0}).h, Global({0, 0}).v));
    // Height 90 would be a fourth row, which the array does not have: the answer is -1, and the
    // rectangle covers the whole free space from 80 to 120, again less a pixel.
    EXPECT_EQ(RowUnderPoint(area, *form, Global({90, 60}), rect, nullptr), -1);
    EXPECT_EQ(rect, Rect(81, 21, 119, 199).Moved(Global({0, 0}).h, Global({0, 0}).v));

    const struct {
        Point to;
        bool posted;
        int32_t row;
    } cases[] = {
        {{32, 60}, false, 1},  // back onto its own row
        {{72, 60}, true, 3},
        {{100, 60}, true, -1},  // the free space below the last row
    };
    for (const auto& [to, posted, row] : cases) {
        // Cleared for each case, so that a drop posted by an earlier one cannot pass for this
        // one's.
        form->dropPending = false;
        // The press at 30 is in row 1. A release at 72 is 52 below the top and so in row 3, while
        // 100 is past the last row at 80.
        DragFrom(area, {{30, 50}, {50, 50}, {70, 80}, to});
        EXPECT_EQ(CurrentFormState().drag.sourceRow, 1) << to.v;
        EXPECT_EQ(form->dropPending, posted) << to.v;
        if (posted) {
            EXPECT_EQ(form->dropTargetRow, row) << to.v;
        }
    }
}

// A package that shows rows in its area asks for the drag of one while its area handles the press:
// the row and its outline are the package's, the source is the object the click hit.
TEST_F(Dragging, ARowThatAPackageAsksForIsDraggedWithItsOwnOutline) {
    const Handle area = Add("vArea", {20, 20, 80, 200}, true, false);
    const Handle target = Add("vTo", {120, 20, 140, 100}, false, true);
    std::vector<Point> path;
    for (const Point point : {Point{50, 50}, Point{80, 50}, Point{130, 50}}) {
        path.push_back(Global(point));
    }
    Drag(path);
    FormEventContext context{.window = form, .event = NextEvent(kMouseDownMask)};
    const ScopedPort port(window());

    // Outside a click of the window's, the request is not the window's to answer.
    DragRequestedRow({.outline = {40, 20, 60, 200}, .row = 3, .where = context.event.where});
    EXPECT_FALSE(form->dropPending);

    // The object hit, the form's event context and the current form window together make up a
    // click in progress, from which the request finds its source.
    context.hitObject = area;
    form->eventContext = &context;
    CurrentFormState().currentFormWindow = form;
    // The press at 50 lies within the outline, 40 to 60. The release at 130 moves its top from 40
    // to 120, and its left edge stays at 20.
    DragRequestedRow({.outline = {40, 20, 60, 200}, .row = 3, .where = context.event.where});
    // The context is a local variable and the form outlives it, so the pointer must not stay
    // behind.
    form->eventContext = nullptr;
    CurrentFormState().currentFormWindow = nullptr;
    EXPECT_TRUE(form->dropPending);
    EXPECT_EQ(form->dropTarget, target);
    EXPECT_EQ(form->dropSourceObject, area);
    EXPECT_EQ(form->dropSourceRow, 3);
    EXPECT_EQ(CurrentFormState().drag.sourceRow, 3);
    // The outline moved 80 pixels down with the mouse, from the row's top, not the object's.
    EXPECT_EQ(form->dropPoint, Global({120, 20}));
}

// The target's window closes while the mouse is over it, as another process or the target's own
// method for the drag-over may close it: the release posts nothing and touches nothing of it.
TEST_F(Dragging, ATargetWindowClosedDuringTheDragGetsNoDrop) {
    const Handle source = Add("vFrom", {20, 20, 40, 100}, true, false);
    // It opens to the right of the first window, 450 against that one's right edge of 400, so the
    // two do not overlap.
    WindowPtr other = OpenWindow({100, 450, 300, 700}, "Other");
    RegisterWindow(other, other->definition);
    FormWindow* receiver = NewFormWindow();
    receiver->window = other;
    receiver->formArea = other->portRect;
    SetWindowClickProc(other, {FormClickHook, receiver});
    // Built by hand, because Add would link the object into the fixture's own form.
    Handle target = NewActiveObject();
    ObjectAs<ActiveObject>(target).rect = {20, 20, 60, 200};
    ObjectAs<ActiveObject>(target).entryFlags[kEntryFlagDroppable] = 1;
    receiver->pageObjects = target;
    const auto close = [&] {
        receiver->pageObjects = nullptr;
        SetWindowClickProc(other, {});
        UnregisterWindow(other);
        // The exchange leaves receiver null, which later shows that the closing has run.
        DisposeFormWindow(std::exchange(receiver, nullptr));
        DisposeFormObjectList(target);
        toolbox::DisposeWindow(other);
    };
    // Worked out while the other window still exists, as the conversion needs its port.
    const Point over = [&] {
        const ScopedPort port(other);
        return toolbox::LocalToGlobal({40, 100});
    }();
    test::user::Press(Global({30, 50}));
    test::user::MoveTo(Global({60, 50}));
    test::user::MoveTo(over);
    // Queued between the last move and the release, so the window disappears while TrackObjectDrag
    // is still following the mouse.
    test::user::Then(close);
    test::user::Release(over);
    const EventRecord down = NextEvent(kMouseDownMask);
    {
        const ScopedPort port(window());
        TrackObjectDrag(nullptr, source, *form, down);
    }
    // Without this check a script that never closed the window could go unnoticed.
    ASSERT_EQ(receiver, nullptr);
    EXPECT_FALSE(form->dropPending);
}

TEST_F(Dragging, HierarchicalListsDragTheirRowsNotThemselves) {
    const Handle list = Add("tList", {20, 20, 120, 200}, true, false);
    ObjectAs<ActiveObject>(list).objectType = active_type::kHierarchicalList;
    // The same draggable list answers differently by the second argument alone: Include counts the
    // list as draggable, Exclude does not.
    EXPECT_EQ(IsObjectDraggable(list, HierListDrag::Include), 1);
    EXPECT_EQ(IsObjectDraggable(list, HierListDrag::Exclude), 0);
    Handle field = NewFieldObject();
    ObjectAs<FieldObject>(field).field = 3;
    ObjectAs<FieldObject>(field).table = 2;
    ObjectAs<FieldObject>(field).entryFlags[kEntryFlagDraggable] = 1;
    // Exclude concerns hierarchical lists only, so an ordinary field object still goes by its
    // flag.
    EXPECT_EQ(IsObjectDraggable(field, HierListDrag::Exclude), 1);
    FormDragRecord drag;
    drag.sourceObject = field;
    // Only the object is filled in beforehand; the field and table numbers are read from it, and
    // the variable name stays empty for a field.
    DescribeDragSource(drag);
    EXPECT_EQ(drag.sourceField, 3);
    EXPECT_EQ(drag.sourceTable, 2);
    EXPECT_TRUE(drag.sourceVariable.empty());
    DisposeFormObjectList(field);
}

}  // namespace
}  // namespace kz
