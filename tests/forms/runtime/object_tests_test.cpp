/*
 * Checks what form objects answer about themselves: which events they receive, where they lie in
 * the form and the window, and whether they are splitters or plugin areas, as well as what setting
 * a value does to their variable. The tests fill in types, rectangles and masks by hand and
 * compare the answers; the fixture disposes of the objects afterwards. The last test works on
 * toolbox controls that come and go with the pages of a form window.
 */
#include "forms/runtime/objects/object_tests.h"

#include <gtest/gtest.h>

#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/windows.h"
#include "support/language_fixture.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz {
namespace {

class ObjectTests : public test::LanguageTest {
protected:
    ~ObjectTests() override {
        // Each entry is disposed of as a list of its own, so objects that a test has linked must
        // be unlinked before it ends, or one of them would be disposed of twice.
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }
    Handle Keep(Handle object) {
        objects_.push_back(object);
        return object;
    }
    // Rectangles are given as top, left, bottom, right, so the default one is 20 high and 90 wide.
    Handle Active(uint8_t type, uint8_t subtype = 0, const Rect& rect = {10, 10, 30, 100}) {
        Handle handle = Keep(NewActiveObject());
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.automaticAction = subtype;
        object.rect = rect;
        return handle;
    }

    std::vector<Handle> objects_;
};

TEST_F(ObjectTests, EventMasksOfFormsAndObjects) {
    const Handle form = Keep(NewFormHeader());
    const Handle field = Keep(NewFieldObject());
    ObjectAs<FormHeader>(form).formFlags = 1u << FormEventNumber(FormEvent::Click);
    ObjectAs<FieldObject>(field).eventMask = 1u << FormEventNumber(FormEvent::DataChange);
    using enum FormEvent;
    // The mask is read modulo 32: this number reads the bit of the data change.
    const FormEvent beyondTheMask = FormEventOfNumber(FormEventNumber(DataChange) + 32);
    // The form's mask holds just the click bit, yet Unmasked and During pass, so those two don't
    // depend on the mask. Without an object, During is refused by the form's question but let
    // through by the object's.
    const struct {
        Handle object;
        FormEvent event;
        bool formEnabled;    // IsFormEventEnabled
        bool objectEnabled;  // IsObjectEventEnabled
        FormEvent effective;
    } cases[] = {
        {form, Click, true, true, Click},
        // A double click passes by the click's bit.
        {form, DoubleClick, true, true, Click},
        {form, DataChange, false, false, DataChange},
        {form, Unmasked, true, true, Unmasked},
        {form, During, true, true, During},
        {field, DataChange, true, true, DataChange},
        // Every object but a form receives form events; its own mask is another matter.
        {field, Click, true, false, Click},
        {field, beyondTheMask, true, true, beyondTheMask},
        {nullptr, Click, false, false, Click},
        {nullptr, During, false, true, During},
    };
    for (const auto& c : cases) {
        const int16_t number = FormEventNumber(c.event);
        EXPECT_EQ(IsFormEventEnabled(c.object, c.event), c.formEnabled) << number;
        // No case expects Load, so a call that left the variable untouched would show.
        FormEvent effective = Load;
        EXPECT_EQ(IsObjectEventEnabled(c.object, c.event, &effective), c.objectEnabled) << number;
        EXPECT_EQ(effective, c.effective) << number;
    }
}

TEST_F(ObjectTests, HiddenObjectsAnswerTheirVisibleRectangle) {
    // A hidden object is kept 10000 up and to the left: the stored top of -9990 is answered as 10,
    // the left of -9980 as 20. SetRect takes visible coordinates and moves them the same way, so
    // 50 is stored as -9950.
    const Handle object = Active(active_type::kButton, 0, {-9990, -9980, -9970, -9900});
    ObjectOf(object).hidden = 1;
    FormObjectRef ref(object, nullptr);
    EXPECT_EQ(ref.GetRect(), (Rect{10, 20, 30, 100}));
    ref.SetRect({50, 60, 70, 80});
    EXPECT_EQ(ObjectOf(object).rect, (Rect{-9950, -9940, -9930, -9920}));
    EXPECT_EQ(ref.GetRect(), (Rect{50, 60, 70, 80}));
    ObjectOf(object).hidden = 0;
    ref.SetRect({1, 2, 3, 4});
    EXPECT_EQ(ObjectOf(object).rect, (Rect{1, 2, 3, 4}));
}

TEST_F(ObjectTests, WindowRectanglesFollowTheScrollAndTheirExtras) {
    FormWindow* window = NewFormWindow();
    window->scrollH = 5;
    window->scrollV = 20;
    const Handle button = Active(active_type::kButton);
    const Handle defaultButton = Active(active_type::kDefaultButton);
    const Handle area = Active(active_type::kExternalArea);
    // The scroll is subtracted: the top is 10 - 20 = -10, the left 10 - 5 = 5. The update
    // rectangle can be larger: by 4 on each side for the default button, and by 16 on the right
    // for the external area, where 95 becomes 111.
    EXPECT_EQ(FormObjectRef(button, window).GetWindowRect(), (Rect{-10, 5, 10, 95}));
    EXPECT_EQ(FormObjectRef(button, window).GetUpdateRect(), (Rect{-10, 5, 10, 95}));
    EXPECT_EQ(FormObjectRef(defaultButton, window).GetUpdateRect(), (Rect{-14, 1, 14, 99}));
    EXPECT_EQ(FormObjectRef(area, window).GetUpdateRect(), (Rect{-10, 5, 10, 111}));
    EXPECT_EQ(FormObjectRef(button, nullptr).GetWindowRect(), (Rect{10, 10, 30, 100}));
    DisposeFormWindow(window);
}

TEST_F(ObjectTests, SplittersAndPluginAreas) {
    using active_type::kBevelButton, active_type::kButton, active_type::kDefaultButton;
    constexpr auto kSplitter = static_cast<uint8_t>(AutomaticAction::Splitter);
    using active_type::kExternalArea, active_type::kPluginArea, active_type::kSeparatorLine;
    const struct {
        uint8_t type;
        uint8_t subtype;
        bool splitter;
        bool pluginArea;
    } cases[] = {
        {kButton, kSplitter, true, false},        {kButton, 3, false, false},
        {kDefaultButton, kSplitter, true, false}, {kBevelButton, kSplitter, true, false},
        {kSeparatorLine, 0, true, false},         {active_type::kCheckBox, kSplitter, false, false},
        {kExternalArea, 0, false, true},          {kPluginArea, 0, false, true},
    };
    for (const auto& c : cases) {
        const Handle object = Active(c.type, c.subtype, {0, 0, 4, 100});
        // Starts as true because false is expected for a rectangle 4 high and 100 wide; a splitter
        // that left it unwritten would fail. For other objects the value isn't looked at.
        bool vertical = true;
        EXPECT_EQ(IsSplitterObject(object, &vertical), c.splitter) << +c.type;
        if (c.splitter) {
            EXPECT_FALSE(vertical) << +c.type;  // wider than high
        }
        EXPECT_EQ(IsPluginAreaObject(object), c.pluginArea) << +c.type;
    }
    EXPECT_FALSE(IsPluginAreaObject(nullptr));
    EXPECT_FALSE(IsPluginAreaObject(Keep(NewFieldObject())));
}

TEST_F(ObjectTests, TheLastPluginAreaUnderThePointIsFound) {
    const Handle first = Active(active_type::kExternalArea, 0, {0, 0, 50, 50});
    const Handle second = Active(active_type::kExternalArea, 0, {20, 20, 60, 60});
    const Handle other = Active(active_type::kPluginArea, 0, {0, 0, 100, 100});
    ObjectOf(first).next = second;
    ObjectOf(second).next = other;
    // The form state is shared beyond this test, so the guard restores drawRect at the end, also
    // after the plain assignment further down.
    const ScopedValue wholePlane(CurrentFormState().drawRect, kWholePlane);
    // Both external areas contain {30, 30}, and the later one in the chain wins. {10, 10} lies
    // outside the second, which begins at 20, so the first is found.
    EXPECT_EQ(FindPluginAreaAt(first, 0, 0, {30, 30}), second);
    EXPECT_EQ(FindPluginAreaAt(first, 0, 0, {10, 10}), first);
    EXPECT_EQ(FindPluginAreaAt(first, 0, 0, {80, 80}), nullptr);   // type 11 is not looked for
    // A horizontal offset of 100 puts the first area at columns -100 to -50, so column -90 falls
    // on the area's own column 10.
    EXPECT_EQ(FindPluginAreaAt(first, 100, 0, {10, -90}), first);  // the offsets move the areas
    // Only what the form draws is looked in.
    CurrentFormState().drawRect = {0, 0, 25, 25};
    EXPECT_EQ(FindPluginAreaAt(first, 0, 0, {10, 10}), first);
    EXPECT_EQ(FindPluginAreaAt(first, 0, 0, {30, 30}), nullptr);
    ObjectOf(first).next = nullptr;
    ObjectOf(second).next = nullptr;
}

TEST_F(ObjectTests, SettingAValueKeepsTheVariableType) {
    const Handle button = Active(active_type::kButton);
    ObjectAs<ActiveObject>(button).variableName.Assign("vLevel");
    SetProcessVariableValue(PString31("vLevel"), OwnedValue::OfReal(0));
    FormObjectRef ref(button, nullptr);
    // The variable is a Real beforehand, so the long 3 is converted and stored as 3.0 and doesn't
    // turn the variable into a Longint.
    ref.SetLong(3);
    EXPECT_EQ(GetProcessVariableValue(PString31("vLevel")).type, ValueType::Real);
    EXPECT_EQ(ref.GetNumber(), 3.0);

    // Without a conversion the interpreted variable takes the value as it is.
    SetProcessVariableValue(PString31("vLevel"), OwnedValue::OfDate(Date{2, 1, 2024}));
    ref.SetLong(7);
    EXPECT_EQ(GetProcessVariableValue(PString31("vLevel")).type, ValueType::Longint);
    EXPECT_EQ(ref.GetNumber(), 7.0);
}

TEST_F(ObjectTests, PageControlsAreWithdrawnAndGivenBack) {
    WindowPtr port = toolbox::NewWindow(nullptr, {0, 0, 200, 200}, "", WindowShown::Yes, 0, nullptr,
                                        CloseBox::Without, 0);
    FormWindow* window = NewFormWindow();
    const auto make = [&](bool visible) {
        return toolbox::NewControl(port, {0, 0, 20, 20}, "",
                                   visible ? ControlShown::Yes : ControlShown::No, 0, 0, 1,
                                   kPushButton, 0);
    };
    const ControlHandle onePage1 = make(true);
    // Hidden from the start, which differs from being withdrawn by a page change: this control
    // must stay hidden even when its own page is shown.
    const ControlHandle neverShown = make(false);
    const ControlHandle onePage2 = make(true);
    AddPageControl(*window, onePage1, 1);
    AddPageControl(*window, neverShown, 1);
    AddPageControl(*window, onePage2, 2);
    EXPECT_TRUE(IsPageControl(*window, onePage1));
    ShowPageControls(*window, 1);  // page 2's shown control is withdrawn
    EXPECT_NE((*onePage2)->visible, kControlShown);
    EXPECT_EQ((*onePage1)->visible, kControlShown);
    ShowPageControls(*window, 2);
    EXPECT_EQ((*onePage2)->visible, kControlShown);
    EXPECT_NE((*onePage1)->visible, kControlShown);
    EXPECT_NE((*neverShown)->visible, kControlShown);  // never visible: left alone
    ShowPageControls(*window, 1);
    EXPECT_EQ((*onePage1)->visible, kControlShown);
    EXPECT_NE((*neverShown)->visible, kControlShown);
    // The controls were made in the port, so the port goes last, after the form window in which
    // they are entered.
    DisposeFormWindow(window);
    toolbox::DisposeWindow(port);
}

}  // namespace
}  // namespace kz
