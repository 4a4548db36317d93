/*
 * Checks how a form's active objects are made ready for use: their variables are given a suitable
 * type and start value, choices are loaded into arrays, and scroll bars are created. The fixture
 * builds a chain of objects, which a test wraps in a form or passes by its first object. Objects
 * and variables are tied together by name, so results are mostly read back from the process
 * variables.
 */
#include "forms/runtime/objects/active_objects.h"

#include <gtest/gtest.h>

#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/compiled_code.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// Keeps the handles in chain_ in the order they were added, each object linked to the one after
// it, and frees the whole chain at the end.
class ActivePreparation : public test::LanguageTest {
protected:
    ~ActivePreparation() override {
        if (form_ != nullptr) {
            // The form header is put in front of the chain, so that one call disposes of both.
            // Without a form, the chain is disposed of from its first object.
            ObjectOf(form_).next = chain_.empty() ? nullptr : chain_.front();
            DisposeFormObjectList(form_);
        } else if (!chain_.empty()) {
            DisposeFormObjectList(chain_.front());
        }
        // The mode is global, and a test that switches it on must not affect those that follow.
        CompiledMode = false;
    }

    // Appends to the chain, so the order of the calls is the order of the objects. The font and
    // size set here are the ones the scroll bar test measures its line height with.
    Handle Add(uint8_t type, std::string_view variable, const Rect& rect = {10, 10, 30, 100}) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.variableName.Assign(variable);
        object.rect = rect;
        object.font = 1;
        object.size = 12;
        if (!chain_.empty()) ObjectOf(chain_.back()).next = handle;
        chain_.push_back(handle);
        return handle;
    }
    // The chain as the only page of a form.
    Handle Form() {
        form_ = NewFormHeader();
        // A page is given by its first and last object, so at least one object must have been
        // added before this is called.
        FormPages(form_)[1] = {chain_.front(), chain_.back()};
        return form_;
    }
    // Writes the choices as a little-endian block: a four-character tag, a 16-bit count, then each
    // item as a Pascal string. The count must equal the number of strings that follow.
    static void GiveChoices(Handle object, std::initializer_list<std::string_view> items) {
        ByteWriter out(ByteOrder::Little);
        out.Bytes(AsBytes(std::string_view("#RTS")));
        out.I16(static_cast<int16_t>(items.size()));
        for (const std::string_view item : items) out.WritePString(item);
        ObjectAs<ActiveObject>(object).valueList = NewHandleFrom(out.View());
    }
    static const ValueCell& Value(std::string_view name) {
        return GetProcessVariableValue(PString31(name));
    }

    std::vector<Handle> chain_;
    Handle form_ = nullptr;
};

TEST_F(ActivePreparation, NumericControlsStartAtZero) {
    Add(active_type::kCheckBox, "ckDone");
    Add(active_type::kButton, "bCount");
    SetProcessVariableValue(PString31("ckDone"), OwnedValue::OfLongint(1));
    SetProcessVariableValue(PString31("bCount"), OwnedValue::OfText("x"));
    // The flag is set directly on the variable's slot so that the test can see the reset clear it.
    ProcessVariables().Find(PString31("ckDone"))->flags |= VariableSlot::kDisabled;
    ResetFormVariables(Form());
    // The reset replaces a value that is not a number with a real but keeps a numeric type: bCount
    // turns from text into a real, while ckDone stays a longint and goes from 1 to 0.
    EXPECT_EQ(Value("bCount").type, ValueType::Real);  // not a number: it becomes one
    EXPECT_EQ(Value("ckDone").type, ValueType::Longint);
    EXPECT_EQ(Value("ckDone").longint, 0);
    EXPECT_FALSE(ProcessVariables().Find(PString31("ckDone"))->IsDisabled());
}

TEST_F(ActivePreparation, AListIsFilledFromItsChoicesKeepingItsSelection) {
    const Handle list = Add(active_type::kPopUpMenu, "atFruit");
    GiveChoices(list, {"Apples", "Pears", "Plums"});
    // The variable has no value yet, so loading creates the text array and selects its first
    // element.
    LoadChoiceListIntoArray(list);
    ASSERT_EQ(Value("atFruit").type, ValueType::TextArray);
    EXPECT_EQ(Value("atFruit").array.count, 3);
    EXPECT_EQ(Value("atFruit").array.current, 1);
    EXPECT_EQ(test::Show(Value("atFruit")), "{Apples, Pears, Plums}");

    ValueCell copy;
    // Value gives read-only access, so the selection is changed on a duplicate, which then
    // replaces the variable's value. The second load must leave element 3 selected and not go back
    // to 1.
    ASSERT_TRUE(DuplicateValueCell(Value("atFruit"), copy));
    copy.array.current = 3;
    SetProcessVariableValue(PString31("atFruit"), OwnedValue::TakenFrom(copy));
    LoadChoiceListIntoArray(list);
    EXPECT_EQ(Value("atFruit").array.current, 3);
}

// The choices have two items and the array four reals. If the list were loaded in compiled mode,
// both the type and the count would change, so the test checks both.
TEST_F(ActivePreparation, CompiledStructuresFillOnlyTextArrays) {
    const Handle list = Add(active_type::kPopUpMenu, "arNumbers");
    GiveChoices(list, {"One", "Two"});
    OwnedValue numbers;
    ASSERT_EQ(CreateArrayValue(*numbers, ValueType::RealArray, 4), kNoError);
    SetProcessVariableValue(PString31("arNumbers"), std::move(numbers));
    // Switched on only after the array is in place, just before the load it is meant to affect.
    CompiledMode = true;
    LoadChoiceListIntoArray(list);
    EXPECT_EQ(Value("arNumbers").type, ValueType::RealArray);
    EXPECT_EQ(Value("arNumbers").array.count, 4);
}

// The area is exactly ten lines high. With 25 rows, 15 are out of view and the bar's maximum is
// 15; with 5 rows everything fits and the maximum is 0.
TEST_F(ActivePreparation, AScrollableAreaGetsAScrollBarOverTheRowsOutOfView) {
    int lineHeight = 0;
    {
        const ScopedTextState text;
        // Font and size must match those given by Add, or the area would not hold ten whole lines.
        toolbox::SetTextFont(1);
        toolbox::SetTextSize(12);
        toolbox::SetTextFace(0);
        lineHeight = toolbox::GetFontInfo().LineHeight();
    }
    const Handle area = Add(active_type::kScrollableArea, "atRows", {0, 0, 10 * lineHeight, 80});
    Handle extras = NewObjectExtrasHandle();
    BlockAs<ObjectExtras>(extras)->scrollBar = 1;
    ObjectAs<ActiveObject>(area).extras = extras;
    WindowPtr port = toolbox::NewWindow(nullptr, {0, 0, 400, 400}, "", WindowShown::Yes, 0, nullptr,
                                        CloseBox::Without, 0);
    FormWindow* window = NewFormWindow();
    window->window = port;
    Handle controls = nullptr;
    int16_t count = 0;
    bool noButton = false;
    for (const auto& [rows, maximum] : {std::pair{25, 15}, std::pair{5, 0}}) {
        OwnedValue array;
        ASSERT_EQ(CreateArrayValue(*array, ValueType::TextArray, rows), kNoError);
        SetProcessVariableValue(PString31("atRows"), std::move(array));
        // The band from -1000 to 32000 is wide enough to take in the whole area. The same controls
        // handle and count are passed in both rounds, and the count must be 1 each time, not add
        // up.
        PrepareActiveObjects(chain_.front(), controls, count, -1000, 32000, &noButton,
                             ActiveObjectReset::Reset, ReuseControls::No, window);
        ASSERT_EQ(count, 1) << rows;
        const auto bar = static_cast<ControlHandle>(ObjectAs<ActiveObject>(area).runValue);
        ASSERT_NE(bar, nullptr);
        // The new control is recorded twice, in the object's runValue and in the list of controls.
        EXPECT_EQ(BlockAs<ControlHandle>(controls)[0], bar);
        EXPECT_EQ(toolbox::GetControlMaximum(bar), maximum) << rows;
        // The bar starts at the area's right edge, 80, is 16 wide, and reaches one pixel past the
        // area at top and bottom.
        EXPECT_EQ((*bar)->bounds, (Rect{-1, 80, 10 * lineHeight + 1, 96}));
        // Controls are not reused, so each round makes a new bar and the test disposes of the old
        // one.
        toolbox::DisposeControl(bar);
    }
    EXPECT_TRUE(noButton);  // the band has no button
    toolbox::DisposeHandle(controls);
    DisposeFormWindow(window);
    toolbox::DisposeWindow(port);
}

TEST_F(ActivePreparation, OnlyTheObjectsOfTheBandArePrepared) {
    Add(active_type::kButton, "bInside", {10, 0, 20, 50});
    Add(active_type::kButton, "bBelow", {300, 0, 320, 50});
    SetProcessVariableValue(PString31("bInside"), OwnedValue::OfText("x"));
    SetProcessVariableValue(PString31("bBelow"), OwnedValue::OfText("x"));
    Handle controls = nullptr;
    int16_t count = 0;
    // Starts as true, so the false expected below can only come from the call. The scroll bar test
    // starts from false for the same reason.
    bool noButton = true;
    // The band runs from 0 to 100. bInside, at 10 to 20, lies in it and its text becomes a real
    // even though values are to be kept; bBelow, at 300 to 320, is left untouched.
    PrepareActiveObjects(chain_.front(), controls, count, 0, 100, &noButton,
                         ActiveObjectReset::Keep, ReuseControls::No, nullptr);
    EXPECT_EQ(Value("bInside").type, ValueType::Real);
    EXPECT_EQ(Value("bBelow").type, ValueType::Text);
    EXPECT_FALSE(noButton);
}

}  // namespace
}  // namespace kz
