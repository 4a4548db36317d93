#include "forms/runtime/drawing/changed_values.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "form_window_fixture.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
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
        TbBeginUpdate(window_->window);
        TbEndUpdate(window_->window);
    }
    ~ChangedValues() override {
        while (DisplayLevel > 0) PopDisplayLevel();
    }

    // Blackens the name field, so that a redraw shows as white.
    void Blacken() {
        const ScopedPort port(window_->window);
        TbPaintRect(kNameRect);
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

}  // namespace
}  // namespace kz
