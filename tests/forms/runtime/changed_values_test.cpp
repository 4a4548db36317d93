#include "forms/runtime/drawing/changed_values.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "form_window_fixture.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

class ChangedValues : public test::FormWindowTest {
protected:
    ChangedValues() {
        AddPeople(2);
        LoadRecord(0, people_);
        window_ = &OpenFormWindow(Mode::Input);
        // The form has shown the record as it is.
        window_->record->changedSinceShown.reset();
        toolbox::BeginUpdate(window_->window);
        toolbox::EndUpdate(window_->window);
    }
    ~ChangedValues() override {
        EXPECT_GE(DisplayLevel, 0) << "a redraw closed a level that no display opened";
        while (DisplayLevel > 0) PopDisplayLevel();
        DisplayLevel = 0;
    }

    // Blackens the name field, so that a redraw shows as white.
    void Blacken() {
        const ScopedPort port(window_->window);
        toolbox::PaintRect(kNameRect);
    }
    bool NameRedrawn() const { return PixelAt({kNameRect.top + 3, kNameRect.right - 3}) != 0; }

    bool Redraw() {
        return RedrawFormValues(window_->pageObjects, window_->tableFields, window_->record.get(),
                                nullptr, nullptr, people_, window_);
    }

    FormWindow* window_ = nullptr;
};

TEST_F(ChangedValues, OnlyAFieldWhoseRecordChangedSinceTheDisplayBeganIsDrawnAgain) {
    BeginFormDisplay(window_->pageObjects, window_->record.get());
    Blacken();
    Redraw();
    EXPECT_FALSE(NameRedrawn());
    EXPECT_EQ(DisplayLevel, 0);

    BeginFormDisplay(window_->pageObjects, window_->record.get());
    SetFields(people_, {test::Alpha("Changed")});
    Blacken();
    Redraw();
    EXPECT_TRUE(NameRedrawn());
}

TEST_F(ChangedValues, ALevelThatHoldsNoSnapshotDrawsEverything) {
    for (int level = 1; level <= kDeepestDisplayLevel; ++level) PushDisplayLevel();
    // The thirty-second level took no snapshot of the record stamps to compare with.
    BeginFormDisplay(window_->pageObjects, window_->record.get());
    ASSERT_EQ(DisplayLevel, 32);
    Blacken();
    Redraw();
    EXPECT_TRUE(NameRedrawn());
}

TEST_F(ChangedValues, BeyondTheDeepestLevelOnlyMarkedObjectsAreDrawn) {
    for (int level = 1; level <= 33; ++level) PushDisplayLevel();
    ASSERT_EQ(DisplayLevel, 33);
    Blacken();
    Redraw();
    EXPECT_FALSE(NameRedrawn());

    // A marked object is invalidated and loses its mark; what was invalidated is drawn at once.
    PushDisplayLevel();
    ObjectOf(nameField_).changed = 1;
    Redraw();
    EXPECT_EQ(ObjectOf(nameField_).changed, 0);
    EXPECT_TRUE(NameRedrawn());
    EXPECT_TRUE(window_->window->updateRegion.IsEmpty());
}

// A list without a scroll bar whose row changes is drawn again to its right edge: the strip that a
// bar would take was once left as it was, with the old row's highlight in it.
TEST_F(ChangedValues, AListWithoutABarIsDrawnAgainAcrossItsWidth) {
    constexpr Rect kListRect{60, 10, 120, 200};
    Handle list = NewActiveObject();
    ActiveObject& area = ObjectAs<ActiveObject>(list);
    area.objectType = active_type::kScrollableArea;
    area.rect = kListRect;
    area.lineHeight = 20;
    area.font = 1;
    area.size = 12;
    area.variableName.Assign("aRows");
    Handle last = window_->pageObjects;
    while (ObjectOf(last).next != nullptr) last = ObjectOf(last).next;
    ObjectOf(last).next = list;
    const auto rows = [](int selected) {
        OwnedValue array;
        EXPECT_EQ(CreateArrayValue(*array, ValueType::TextArray, 2), kNoError);
        for (int i = 1; i <= 2; ++i)
            static_cast<void>(SetArrayElement(AsArray(*array), i, *OwnedValue::OfText("Row")));
        AsArray(*array).data.current = static_cast<int16_t>(selected);
        SetProcessVariableValue(PString31("aRows"), std::move(array));
    };
    // Each redraw closes the level that its display opened.
    rows(1);
    PushDisplayLevel();
    Redraw();
    {
        const ScopedPort port(window_->window);
        toolbox::PaintRect(kListRect);
    }
    rows(2);
    PushDisplayLevel();
    Redraw();
    ObjectOf(last).next = nullptr;
    DisposeFormObjectList(list);
    // Row 1 is no longer selected: white to the edge.
    EXPECT_NE(PixelAt({kListRect.top + 10, kListRect.right - 3}),
              PixelAt({kListRect.top + 30, kListRect.right - 3}));
    EXPECT_EQ(PixelAt({kListRect.top + 10, kListRect.right - 3}),
              PixelAt({kListRect.top + 10, kListRect.left + 60}));
}

}  // namespace
}  // namespace kz
