// A package moves the entry of the form that runs to an object it names.
#include <gtest/gtest.h>

#include "api/entry_test_block.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/entry_window_fixture.h"
#include "platform/result_code.h"

namespace kz::test {
namespace {

class EntryFormObjects : public EntryWindowTest {
protected:
    EntryFormObjects() {
        OpenTables("  - {name: Notes, fields: [{name: Title, type: alpha}]}\n");
        StartWindow(1);
        ShowWindow();
        window->opened = true;
        title = AddField(1);
        first = AddVariable("vFirst");
        second = AddVariable("vSecond");
        CurrentFormState().currentFormWindow = window;
    }

    // The object that has the entry after the package asked for the one named.
    Handle GoTo(std::string_view name, int32_t instance = 0) {
        Block block;
        block.SetName(name);
        block->number1 = instance;
        EXPECT_EQ(block.Call(KZEpFormGotoObject), 0);
        return window->entryObject;
    }

    Handle title = nullptr;
    Handle first = nullptr;
    Handle second = nullptr;
};

TEST_F(EntryFormObjects, TheEntryMovesToTheNamedVariable) {
    EXPECT_EQ(GoTo("vSecond"), second);
    EXPECT_EQ(GoTo("vFirst"), first);
    // As for a method, a name that no object of the page has leaves the entry.
    EXPECT_EQ(GoTo("vThird"), nullptr);
}

TEST_F(EntryFormObjects, WithoutARunningFormNothingHappens) {
    ASSERT_EQ(GoTo("vFirst"), first);
    CurrentFormState().currentFormWindow = nullptr;
    EXPECT_EQ(GoTo("vSecond"), first);
}

TEST_F(EntryFormObjects, ThePackageReadsTheEntrysTextRecord) {
    const auto entryText = [] {
        Block block;
        block->reference = Ref32<void>::FromValue(7);
        EXPECT_EQ(block.Call(KZEpGetEntryTextRecord), 0);
        return block->reference.Get();
    };
    ASSERT_EQ(GoTo("vFirst"), first);
    ASSERT_NE(window->entryText, nullptr);
    EXPECT_EQ(entryText(), static_cast<void*>(window->entryText));
    CurrentFormState().currentFormWindow = nullptr;
    EXPECT_EQ(entryText(), nullptr) << "no form runs";
}

// A row is dragged only while the form handles a mouse-down; its outline is the package's.
TEST_F(EntryFormObjects, ARowDragNeedsItsOutlineAndAMouseDown) {
    const Rect outline(10, 10, 30, 200);
    Block drag;
    drag->number2 = 3;
    EXPECT_EQ(drag.Call(KZEpSendFormContextMessage), kBadParameter);
    drag->number1 = Ref32<void>(const_cast<Rect*>(&outline)).Value();
    EXPECT_EQ(drag.Call(KZEpSendFormContextMessage), 0);
    EXPECT_EQ(window->dropSourceRow, -1) << "no drag without a mouse-down";
}

// Inside an area's call the form's display begins once; the end of the call closes it.
TEST_F(EntryFormObjects, AnAreasCallBeginsTheFormsDisplayOnce) {
    FormProcessState& state = CurrentFormState();
    const int16_t level = DisplayLevel;
    Block block;
    EXPECT_EQ(block.Call(KZEpInitFormObjects), 0);
    EXPECT_EQ(DisplayLevel, level) << "outside an area's call";
    EXPECT_FALSE(state.redrawRequested);

    state.insidePluginCall = true;
    EXPECT_EQ(block.Call(KZEpInitFormObjects), 0);
    EXPECT_EQ(block.Call(KZEpInitFormObjects), 0);
    EXPECT_EQ(DisplayLevel, level + 1);
    EXPECT_TRUE(state.redrawRequested);
    PopDisplayLevel();
    state.redrawRequested = false;

    CurrentFormState().currentFormWindow = nullptr;
    EXPECT_EQ(block.Call(KZEpInitFormObjects), 0);
    EXPECT_EQ(DisplayLevel, level) << "no form runs";
    state.insidePluginCall = false;
}

}  // namespace
}  // namespace kz::test
