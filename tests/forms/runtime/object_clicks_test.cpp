// Clicks in the objects of a form window, followed through scripted mouse input.
#include "forms/runtime/events/clicks/object_clicks.h"

#include <gtest/gtest.h>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/windows/form_window.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

using test::user::Press;
using test::user::Release;

// One window carries one form, and the form's page is a chain of objects that each test builds
// with Add. A test then calls Click, which scripts the mouse and passes the mouse-down to
// HandleObjectClick, and checks what that left in the form and in the process variables. The
// fixture, not the form, owns the objects through objects_.
class ObjectClicks : public test::DesktopTest {
protected:
    // The initializers of window_ and context have run before this body, although window_ is
    // declared further down, so the window is already open when its portRect becomes the form's
    // area.
    ObjectClicks() {
        test::UseProgramResources();
        RunEventLoop();
        form = NewFormWindow();
        form->window = window_;
        form->formArea = window_->portRect;
        context.window = form;
    }
    // The order matters: disposing an object list follows the next links, so the chain is cut
    // first and each object is then disposed as a list of one. With the links left in place, the
    // first disposal would take the whole chain and the later handles would be freed again.
    // Clearing pageObjects keeps the form's own disposal away from these objects.
    ~ObjectClicks() override {
        for (Handle handle : objects_) ObjectOf(handle).next = nullptr;
        form->pageObjects = nullptr;
        DisposeFormWindow(form);
        for (Handle& object : objects_) DisposeFormObjectList(object);
        // The clicks were handled in no process, on the state of the one that stands for none.
        CurrentFormState() = {};
    }

    // An active object on the page, after those made before it.
    Handle Add(uint8_t type, std::string_view variable, const Rect& rect,
               AutomaticAction action = AutomaticAction::None) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.automaticAction = static_cast<uint8_t>(action);
        object.rect = rect;
        object.font = 1;
        object.size = 12;
        object.variableName.Assign(variable);
        // The chain keeps the order of the Add calls, which tests rely on where objects overlap.
        if (!objects_.empty()) ObjectOf(objects_.back()).next = handle;
        if (form->pageObjects == nullptr) form->pageObjects = handle;
        objects_.push_back(handle);
        return handle;
    }

    // The conversion works in the current port, so the window's port is set for its duration.
    Point Global(Point local) const {
        const ScopedPort port(window_);
        return toolbox::LocalToGlobal(local);
    }

    // The mouse goes down at one point and up at another, and the form handles the mouse-down.
    void Click(Point down, Point up) {
        // Both halves of the click are queued before anything is handled, so code that follows the
        // mouse finds the release waiting. The mask takes only the mouse-down out and leaves the
        // release for it.
        Press(Global(down));
        Release(Global(up));
        context.event = NextEvent(kMouseDownMask);
        const ScopedPort port(window_);
        HandleObjectClick(context);
    }
    void Click(Point at) { Click(at, at); }

    // A click that the program makes to move the entry.
    void ProgramClick(int16_t horizontal) {
        // This event is built by hand and never passes through the queue. Its vertical position is
        // 0 and the horizontal one carries a code such as kClickEntryObject in place of a real
        // position.
        context.event = {};
        context.event.what = EventKind::MouseDown;
        context.event.where = {0, horizontal};
        const ScopedPort port(window_);
        HandleObjectClick(context);
    }

    static int32_t Number(std::string_view variable) {
        return GetValueNumber(GetProcessVariableValue(PString31(variable)));
    }

    FormWindow* form = nullptr;
    FormEventContext context;

private:
    // Rectangles give top, left, bottom, right, so the window is 200 high and 300 wide; the point
    // (150, 250) that tests release at is still inside it, but off their buttons.
    WindowPtr window_ = OpenWindow({100, 100, 300, 400}, "Form");
    std::vector<Handle> objects_;
};

TEST_F(ObjectClicks, ACancelButtonReleasedOutsideDoesNothingAndInsideCancels) {
    Add(active_type::kButton, "bCancel", {20, 20, 40, 100}, AutomaticAction::Cancel);
    // The name is set beforehand so that finding it empty afterwards shows that the abandoned
    // click cleared it.
    form->clickedObjectName = PString31("bCancel");
    Click({30, 50}, {150, 250});
    EXPECT_FALSE(form->done);
    EXPECT_FALSE(form->cancelled);
    EXPECT_TRUE(form->clickedObjectName.empty());
    EXPECT_EQ(Number("bCancel"), 0);

    Click({30, 50});
    EXPECT_TRUE(form->done);
    EXPECT_TRUE(form->cancelled);
    EXPECT_EQ(form->exitAction, AutomaticAction::Cancel);
    EXPECT_EQ(Number("bCancel"), 1);
}

TEST_F(ObjectClicks, AnAcceptButtonReleasedOutsideLeavesTheWindowOpen) {
    Add(active_type::kButton, "bAccept", {20, 20, 40, 100}, AutomaticAction::Accept);
    Click({30, 50}, {150, 250});
    EXPECT_FALSE(form->done);
    Click({30, 50});
    EXPECT_TRUE(form->done);
    EXPECT_FALSE(form->cancelled);
    EXPECT_EQ(form->exitAction, AutomaticAction::Accept);
}

TEST_F(ObjectClicks, TwoQuickClicksOnOneObjectMakeADoubleClickUnlessTheProgramClicksBetween) {
    // The button has no automatic action, so the form stays open through the whole series of
    // clicks.
    const Handle button = Add(active_type::kInvisibleButton, "bHidden", {20, 20, 40, 100});
    Click({30, 50});
    EXPECT_FALSE(form->doubleClick);
    EXPECT_EQ(form->lastClickObject, button);
    Click({30, 50});
    EXPECT_TRUE(form->doubleClick);

    form->doubleClick = false;
    // The program's click forgets the last clicked object, so the next click has nothing to pair
    // with, however soon it comes.
    ProgramClick(kClickEntryObject);
    EXPECT_EQ(form->lastClickObject, nullptr);
    Click({30, 50});
    EXPECT_FALSE(form->doubleClick);
}

// Rows of 20 pixels from the top of a list of three: the first at 30, the third at 70.
TEST_F(ObjectClicks, AQuickClickOnARowThatAMethodSelectedIsASingleClick) {
    OwnedValue rows;
    ASSERT_EQ(CreateArrayValue(*rows, ValueType::TextArray, 3), kNoError);
    SetProcessVariableValue(PString31("aRows"), std::move(rows));
    const Handle list = Add(active_type::kScrollableArea, "aRows", {20, 20, 120, 200});
    ObjectAs<ActiveObject>(list).lineHeight = 20;
    // The array is copied, changed and stored back, which moves the current row without any click.
    const auto selectRow = [](int32_t row) {
        OwnedValue moved = OwnedValue::CopyOf(GetProcessVariableValue(PString31("aRows")));
        AsArray(*moved).data.current = row;
        SetProcessVariableValue(PString31("aRows"), std::move(moved));
    };

    Click({30, 50});
    EXPECT_FALSE(form->doubleClick);
    EXPECT_EQ(AsArray(GetProcessVariableValue(PString31("aRows"))).data.current, 1);
    // Row 3 is now current though the last click was on row 1. A test for a double click that
    // looked only at the current row would take the next click for the second of a pair.
    selectRow(3);
    Click({70, 50});
    EXPECT_FALSE(form->doubleClick);
    Click({70, 50});
    EXPECT_TRUE(form->doubleClick);
}

TEST_F(ObjectClicks, InvertingButtonsOfOneLetterChooseOneAtATime) {
    // The group is formed by the first letter regardless of case: tLeft and Tright belong
    // together, uOther does not. Choosing Tright therefore clears tLeft and leaves uOther at 1.
    Add(active_type::kInvertingButton, "tLeft", {20, 20, 40, 60});
    Add(active_type::kInvertingButton, "Tright", {20, 70, 40, 110});
    Add(active_type::kInvertingButton, "uOther", {20, 120, 40, 160});
    SetProcessVariableValue(PString31("tLeft"), OwnedValue::OfLongint(1));
    SetProcessVariableValue(PString31("uOther"), OwnedValue::OfLongint(1));
    Click({30, 90});
    EXPECT_EQ(Number("tLeft"), 0);
    EXPECT_EQ(Number("Tright"), 1);
    EXPECT_EQ(Number("uOther"), 1);
    // Released outside, nothing toggles.
    Click({30, 90}, {150, 250});
    EXPECT_EQ(Number("Tright"), 1);
    // A click on the chosen button turns it off, so a group may end with none chosen.
    Click({30, 90});
    EXPECT_EQ(Number("Tright"), 0);
}

TEST_F(ObjectClicks, AnArrayAmongInvertingButtonsKeepsItsElements) {
    Add(active_type::kInvertingButton, "tOn", {20, 20, 40, 60});
    // The array shares the letter t with tOn, so the click reaches it when it clears the group;
    // storing a plain 0 there would lose its three elements.
    Add(active_type::kInvertingButton, "tList", {20, 70, 40, 110});
    OwnedValue list;
    ASSERT_EQ(CreateArrayValue(*list, ValueType::LongintArray, 3), kNoError);
    AsArray(*list).data.current = 1;
    SetProcessVariableValue(PString31("tList"), std::move(list));

    Click({30, 40});
    EXPECT_EQ(Number("tOn"), 1);
    const ValueCell& kept = GetProcessVariableValue(PString31("tList"));
    // The type is asserted first because the array members mean something only in an array cell.
    ASSERT_EQ(kept.type, ValueType::LongintArray);
    EXPECT_EQ(kept.array.count, 3);
    EXPECT_EQ(kept.array.current, 1);
}

TEST_F(ObjectClicks, APictureButtonThatCountsTheClickRunsItsAutomaticAction) {
    // What is drawn between opening and closing is recorded in the picture, which the button's
    // format then finds by the variable vStrip.
    const Handle picture = toolbox::OpenPicture({0, 0, 16, 64});
    toolbox::PaintRect({0, 0, 16, 64});
    toolbox::ClosePicture();
    SetProcessVariableValue(PString31("vStrip"), OwnedValue::OfPicture(picture));
    const Handle button =
        Add(active_type::kPictureButton, "vFrame", {20, 20, 52, 52}, AutomaticAction::Accept);
    ObjectAs<ActiveObject>(button).format.Assign("4;1;vStrip;0;0");
    SetProcessVariableValue(PString31("vFrame"), OwnedValue::OfLongint(0));
    Click({30, 30});
    EXPECT_TRUE(form->done);
    EXPECT_EQ(form->exitAction, AutomaticAction::Accept);
}

// A picture button keeps the frame that a click stepped to; only one that springs back counts as
// a push button, whose variable goes back to 0 after its method. The attributes are those that
// every loaded object carries.
TEST_F(ObjectClicks, APictureButtonKeepsItsFrameUnlessItSpringsBack) {
    const Handle picture = toolbox::OpenPicture({0, 0, 16, 64});
    toolbox::PaintRect({0, 0, 16, 64});
    toolbox::ClosePicture();
    SetProcessVariableValue(PString31("vStrip"), OwnedValue::OfPicture(picture));
    const Handle stepping = Add(active_type::kPictureButton, "vStep", {20, 20, 52, 52});
    const Handle springing = Add(active_type::kPictureButton, "vSpring", {20, 60, 52, 92});
    // The two formats differ only in their fourth part, 0 against 32, and that alone decides
    // whether the variable stays at 1 or returns to 0.
    ObjectAs<ActiveObject>(stepping).format.Assign("4;1;vStrip;0;0");
    ObjectAs<ActiveObject>(springing).format.Assign("4;1;vStrip;32;0");
    for (const Handle button : {stepping, springing}) {
        ObjectAs<ActiveObject>(button).attributes = kDefaultAttributesChosen;
    }
    SetProcessVariableValue(PString31("vStep"), OwnedValue::OfLongint(0));
    SetProcessVariableValue(PString31("vSpring"), OwnedValue::OfLongint(0));
    Click({30, 30});
    EXPECT_EQ(Number("vStep"), 1);
    Click({30, 70});
    EXPECT_EQ(Number("vSpring"), 0);
}

TEST_F(ObjectClicks, TheLastClickableObjectUnderThePointIsHitWhereTheFormIsScrolled) {
    const Handle below = Add(active_type::kButton, "bBelow", {20, 20, 60, 120});
    const Handle above = Add(active_type::kButton, "bAbove", {40, 40, 80, 140});
    // This object is last in the chain and covers bAbove exactly, yet it takes no clicks, so the
    // search must pass over it.
    Add(active_type::kNonEnterable, "vShown", {40, 40, 80, 140});
    // The point lies in both buttons, and the later one wins; (25, 25) lies in bBelow alone. Once
    // bAbove is hidden, the same point falls through to bBelow.
    EXPECT_EQ(FindClickableObjectAt({50, 50}, context), above);
    EXPECT_EQ(FindClickableObjectAt({25, 25}, context), below);
    ObjectOf(above).hidden = 1;
    EXPECT_EQ(FindClickableObjectAt({50, 50}, context), below);
    EXPECT_EQ(FindClickableObjectAt({100, 200}, context), nullptr);
    // Scrolled 30 down and 30 right, the window's point (5, 5) is the form's (35, 35).
    ObjectOf(above).hidden = 0;
    form->scrollV = 30;
    form->scrollH = 30;
    EXPECT_EQ(FindClickableObjectAt({5, 5}, context), below);
    // Scrolled by 30, the point (20, 20) is the form's (50, 50), where both buttons lie and the
    // later one wins again.
    EXPECT_EQ(FindClickableObjectAt({20, 20}, context), above);
}

TEST_F(ObjectClicks, AGoToPageObjectNotesThePageItsVariableHolds) {
    const Handle tabs =
        Add(active_type::kTabStrip, "vPage", {20, 20, 40, 200}, AutomaticAction::GoToVariablePage);
    const Handle plain = Add(active_type::kTabStrip, "vOther", {50, 20, 70, 200});
    // A real loses its fraction, so 2.9 gives page 2 and not 3. Zero names no page and leaves -1.
    // The page keeps only 16 bits: 65537 is 65536 + 1 and gives 1.
    const struct {
        OwnedValue value;
        int16_t page;
    } cases[] = {
        {OwnedValue::OfLongint(3), 3},
        {OwnedValue::OfReal(2.9), 2},
        {OwnedValue::OfLongint(0), -1},
        {OwnedValue::OfLongint(65537), 1},
    };
    for (const auto& [value, page] : cases) {
        form->pendingPage = -1;
        // The cases are const, so each value is copied into the variable, not moved.
        SetProcessVariableValue(PString31("vPage"), OwnedValue::CopyOf(*value));
        NoteGotoPageValue(tabs, *form);
        EXPECT_EQ(form->pendingPage, page);
    }
    // The value 2 would be a usable page, but without the automatic action the object notes
    // nothing.
    SetProcessVariableValue(PString31("vOther"), OwnedValue::OfLongint(2));
    form->pendingPage = -1;
    NoteGotoPageValue(plain, *form);
    EXPECT_EQ(form->pendingPage, -1);
}

}  // namespace
}  // namespace kz
