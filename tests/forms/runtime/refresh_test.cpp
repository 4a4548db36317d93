/*
 * Checks what a refresh does to an open form when the selection, the highlight, the window's size
 * or the current record has changed since it was last drawn. Most tests follow one pattern: open a
 * window, reset the draw state to make the present state the known one, change one thing, refresh,
 * then compare. The scroll position lives both in the process's form state and in the window's
 * list state, and the tests keep the two in step. The set of highlighted records and the
 * activation of a form are tested by calling their functions directly.
 */
#include "forms/runtime/events/refresh.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "form_window_fixture.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/layout.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/processes/process_number.h"

namespace kz {
namespace {

class FormRefresh : public test::FormWindowTest {
protected:
    const ListDisplayState& List() const { return CurrentFormState().list; }

    // The list as the window last drew it, scrolled down by `rows`.
    FormWindow& ListScrolledBy(int rows) {
        // The two stored scroll positions are in pixels, at 20 to a row, while the scroll bar
        // counts rows: 30 rows are 600 pixels and a bar value of 30. They are written after the
        // reset, an order the tests keep when they scroll again.
        FormWindow& window = OpenFormWindow(Mode::List, Bars::Shown);
        ResetFormDrawState(ChangeMarks::Keep, Context());
        CurrentFormState().list.vScroll = rows * 20;
        window.listState[0].vScroll = rows * 20;
        toolbox::SetControlValue(window.vScrollBar, rows);
        return window;
    }
};

// The main loop runs as process 0, the same number that says nobody prints.
TEST(PrintingOwnership, NoProcessOwnsThePrintingWhileNothingPrints) {
    for (const ProcessNumber process : {0, 1, 5}) {
        // The process number is put back at the end of each pass, so the tests that follow run
        // under their usual one.
        const ScopedValue<ProcessNumber> running(CurrentProcessNumber, process);
        EXPECT_FALSE(IsPrintingOwner()) << "process " << process;
    }
}

TEST_F(FormRefresh, ANewSelectionGoesBackToTheTopAndDropsTheHighlight) {
    AddPeople(60);
    FormWindow& window = ListScrolledBy(30);
    // No request to show this highlight is set, so the refresh drops it together with the old
    // scroll position.
    MarkRecordHighlighted(40, people_);
    SelectAllRecords(people_);
    RefreshFormWindow(RefreshScope::Values, Context());
    EXPECT_EQ(List().vScroll, 0);
    EXPECT_EQ(toolbox::GetControlValue(window.vScrollBar), 0);
    EXPECT_FALSE(IsRecordHighlighted(40, people_));
    // The refresh uses up this flag. That is why the second refresh below leaves the list at 200
    // pixels, ten rows down.
    EXPECT_FALSE(TableStateOf(people_).selectionReplaced);
    EXPECT_TRUE(window.valuesChanged);

    // Seen once, the selection no longer moves the list.
    ResetFormDrawState(ChangeMarks::Keep, Context());
    CurrentFormState().list.vScroll = 200;
    window.listState[0].vScroll = 200;
    RefreshFormWindow(RefreshScope::Values, Context());
    EXPECT_EQ(List().vScroll, 200);
}

TEST_F(FormRefresh, ANewSelectionKeepsAHighlightTheLanguageAskedToShow) {
    AddPeople(60);
    ListScrolledBy(30);
    SelectAllRecords(people_);
    MarkRecordHighlighted(2, people_);
    // This request is what sets the case apart from the one before. The refresh uses it up and
    // keeps the highlight, but the new selection still sends the list to its top.
    TableStateOf(people_).highlightRequested = true;
    RefreshFormWindow(RefreshScope::Values, Context());
    EXPECT_TRUE(IsRecordHighlighted(2, people_));
    EXPECT_FALSE(TableStateOf(people_).highlightRequested);
    EXPECT_EQ(List().vScroll, 0);
}

TEST_F(FormRefresh, AHighlightOffScreenScrollsToItsRowAndOneOnScreenDoesNot) {
    // With 600 records there are about a hundred rows below record 500, enough for its row to
    // stand at the very top of the window.
    AddPeople(600);
    FormWindow& window = ListScrolledBy(0);
    MarkRecordHighlighted(500, people_);
    TableStateOf(people_).highlightRequested = true;
    RefreshFormWindow(RefreshScope::Values, Context());
    // Row 500 begins at 10000 pixels. Both stored positions and the bar must agree on it, the bar
    // in rows.
    EXPECT_EQ(List().vScroll, 500 * 20);
    EXPECT_EQ(window.listState[0].vScroll, 500 * 20);
    EXPECT_EQ(toolbox::GetControlValue(window.vScrollBar), 500);

    // Record 503 is four rows further down, well inside the window.
    ResetFormDrawState(ChangeMarks::Keep, Context());
    MarkRecordHighlighted(503, people_);
    TableStateOf(people_).highlightRequested = true;
    RefreshFormWindow(RefreshScope::Values, Context());
    // Row 503 begins at 10060, only 60 pixels below the top of the view, so the position must not
    // move even though showing the highlight was requested.
    EXPECT_EQ(List().vScroll, 500 * 20);
}

TEST_F(FormRefresh, UserSetHoldsTheHighlightedRecords) {
    AddPeople(10);
    OpenFormWindow(Mode::List);
    for (RecordNumber record : {1, 4, 7}) MarkRecordHighlighted(record, people_);
    BuildUserSet(Context());
    const NamedSet* set = FindNamedSet(PString80(kUserSetName));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->table, people_);
    // The set holds records of the table but names none of them as current.
    EXPECT_EQ(set->currentRecord, kNoRecord);
    EXPECT_EQ(set->records.Count(), 3);
    EXPECT_TRUE(set->records.Contains(4));

    ClearHighlightedRecords(people_);
    // Building again replaces the earlier contents rather than adding to them. With nothing
    // highlighted the set still exists under its name, only empty, so the lookup below can be
    // followed directly.
    BuildUserSet(Context());
    EXPECT_EQ(FindNamedSet(PString80(kUserSetName))->records.Count(), 0);
}

TEST_F(FormRefresh, AWindowResizedSinceItLastDrewIsLaidOutAgain) {
    AddPeople(2);
    FormWindow& window = OpenFormWindow(Mode::Input);
    ResetFormDrawState(ChangeMarks::Keep, Context());
    // The uncovered area is declared valid, so the new size has to be noticed by the refresh and
    // not through an update of the window.
    toolbox::SizeWindow(window.window, 300, 200, NewArea::Valid);
    RefreshFormWindow(RefreshScope::Values, Context());
    EXPECT_EQ(window.formArea.right, 300);
    EXPECT_TRUE(Context().resizePending);
}

TEST_F(FormRefresh, AnInputFormShowsTheRecordThatBecameCurrent) {
    AddPeople(3);
    LoadRecord(0, people_);
    FormWindow& window = OpenFormWindow(Mode::Input);
    ResetFormDrawState(ChangeMarks::Keep, Context());
    // The position in the selection moves along with the loaded record. Position 1 of three,
    // counted from 0, has a neighbour on either side, which the last two checks need.
    TableStateOf(people_).position = 1;
    LoadRecord(1, people_);
    RefreshFormWindow(RefreshScope::Values, Context());
    EXPECT_EQ(window.record, TableStateOf(people_).record);
    EXPECT_EQ(window.recordNumber, 1);
    EXPECT_TRUE(window.hasNextRecord);
    EXPECT_TRUE(window.hasPreviousRecord);
}

TEST_F(FormRefresh, ActivationWakesTheEntryAndTheScrollBars) {
    FormWindow& window = OpenFormWindow(Mode::Input, Bars::Shown);
    window.entryObject = nameField_;
    window.entryText = toolbox::TextEditNew(kNameRect, kNameRect);
    // A highlight of 255 shows a control as inactive, so the 0 expected below proves that
    // activation woke this bar.
    toolbox::HighlightControl(window.vScrollBar, 255);
    ActivateForm(Activation::Activate, Context(), ActivationEvents::No);
    EXPECT_TRUE((*window.entryText)->active);
    EXPECT_EQ((*window.vScrollBar)->hilite, 0);
    EXPECT_EQ((*window.hScrollBar)->hilite, 0);

    // Without its events a deactivation only puts the entry to sleep.
    ActivateForm(Activation::Deactivate, Context(), ActivationEvents::No);
    EXPECT_FALSE((*window.entryText)->active);
    // The bar stays awake: with its events left out, deactivation reaches the text entry but not
    // the scroll bars.
    EXPECT_EQ((*window.vScrollBar)->hilite, 0);
}

}  // namespace
}  // namespace kz
