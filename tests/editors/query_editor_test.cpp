// The query editor worked by a scripted user: lines composed from the field, comparison and
// conjunction lists and a typed value, added, inserted and deleted, then the accepted lines
// searched in the table or in its selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/engine/queries/query.h"
#include "editors/invoice_dialogs.h"
#include "editors/query_editors.h"
#include "platform/toolbox/paths.h"
#include "support/test_folders.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {
namespace {

using test::user::Click;
using test::user::Then;

using test::kCustomer;
using test::kCustomerRow;
using test::kTotalRow;

enum OperatorRow : int { kEqualRow = 1, kGreaterRow = 3, kContainsRow = 7 };
enum ConjunctionRow : int { kAndRow = 1, kOrRow = 2, kExceptRow = 3 };

Point RowPoint(const char* listName, int row) {
    return test::ListRowPoint(listName, row, 30);
}

void ClickRow(const char* listName, int row) {
    Then([=] { Click(RowPoint(listName, row)); });
}

// One line composed and added, or inserted by "bins": the conjunction is passed over for the first
// line.
void AddLine(int fieldRow, int operatorRow, const char* value, int conjunctionRow = kAndRow,
             const char* button = "badd") {
    ClickRow("lfields", fieldRow);
    ClickRow("lcomp", operatorRow);
    ClickRow("llogic", conjunctionRow);
    test::ClickDialogObjectWhenShown("rechval");
    Then([value] { test::user::Type(value); });
    test::ClickDialogObjectWhenShown(button);
}

class QueryEditor : public test::InvoicesTest {
protected:
    struct Outcome {
        bool accepted = false;
        size_t lines = 0;
        QueryScope scope = QueryScope::Table;
        std::string found;  // the selection after the search, or as it was when cancelled
    };

    // Runs the editor with the script given so far, on the selection that `start` finds (all
    // records when it is empty), and searches by what it accepted.
    Outcome RunEditor(const std::vector<QueryLine>& start = {}) {
        Outcome outcome;
        RunInProcess([&] {
            // What an earlier editor had typed into a list is long forgotten by a real user.
            ResetHierListTypeAhead();
            SelectAllRecords(invoices);
            if (!start.empty()) {
                EXPECT_TRUE(RunQuery(invoices, start));
            }
            const std::optional<AcceptedQuery> accepted = RunQueryEditor(invoices, start);
            outcome.accepted = accepted.has_value();
            if (accepted) {
                outcome.lines = accepted->lines.size();
                outcome.scope = accepted->scope;
                EXPECT_TRUE(RunQuery(invoices, accepted->lines, accepted->scope));
            }
            outcome.found = SelectionText();
        });
        return outcome;
    }
};

TEST_F(QueryEditor, TheAcceptedLinesSelectTheirRecords) {
    const struct {
        std::function<void()> script;
        size_t lines;
        const char* found;
    } cases[] = {
        {[] {
             AddLine(kCustomerRow, kEqualRow, "Bea");
             AddLine(kTotalRow, kGreaterRow, "20", kAndRow);
         },
         2, "Bea:40 "},
        {[] {
             AddLine(kCustomerRow, kEqualRow, "Cy");
             AddLine(kTotalRow, kGreaterRow, "20", kOrRow);
         },
         2, "Bea:40 Ada:25 Cy:1 "},
        // A line composed but not added is the last line.
        {[] {
             ClickRow("lfields", kCustomerRow);
             ClickRow("lcomp", kContainsRow);
             test::ClickDialogObjectWhenShown("rechval");
             Then([] { test::user::Type("d"); });
         },
         1, "Ada:5 Ada:25 "},
        // The second line is deleted; the first is left alone.
        {[] {
             AddLine(kCustomerRow, kEqualRow, "Ada");
             AddLine(kTotalRow, kGreaterRow, "20");
             ClickRow("sfields", 2);
             test::ClickDialogObjectWhenShown("bdel");
         },
         1, "Ada:5 Ada:25 "},
        // The field list selects the field whose name begins with what is typed into it.
        {[] {
             ClickRow("lfields", kCustomerRow);
             Then([] { test::user::Type("t"); });
             ClickRow("lcomp", kGreaterRow);
             test::ClickDialogObjectWhenShown("rechval");
             Then([] { test::user::Type("20"); });
             test::ClickDialogObjectWhenShown("badd");
         },
         1, "Bea:40 Ada:25 "},
        // Inserted before the first line, a line takes its place and the former first line takes
        // the conjunction chosen: Ada except above 20, where added it would be above 20 except Ada.
        {[] {
             AddLine(kTotalRow, kGreaterRow, "20");
             ClickRow("sfields", 1);
             AddLine(kCustomerRow, kEqualRow, "Ada", kExceptRow, "bins");
         },
         2, "Ada:5 "},
        // Inserted before the second line: Bea, or Cy, and above 5.
        {[] {
             AddLine(kCustomerRow, kEqualRow, "Bea");
             AddLine(kTotalRow, kGreaterRow, "5");
             ClickRow("sfields", 2);
             AddLine(kCustomerRow, kEqualRow, "Cy", kOrRow, "bins");
         },
         3, "Bea:10 Bea:40 "},
    };
    for (const auto& [script, lines, found] : cases) {
        script();
        test::ClickDialogObjectWhenShown("bOK");
        const Outcome outcome = RunEditor();
        EXPECT_TRUE(outcome.accepted) << found;
        EXPECT_EQ(outcome.lines, lines) << found;
        EXPECT_EQ(outcome.found, found);
    }
}

// Before any line is added, the search takes the line that the lists and the value show, as they
// were when the editor opened; with nothing to search by, the user is told so.
TEST_F(QueryEditor, TheFirstSearchTakesTheLineShown) {
    test::ClickDialogObjectWhenShown("rechval");
    Then([] { test::user::Type("Bea"); });
    test::ClickDialogObjectWhenShown("bOK");
    test::ClickDialogObjectWhenShown("bCancel");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 1u);
    EXPECT_EQ(outcome.found, "Bea:10 Bea:40 ");
}

// By the button or by Escape.
TEST_F(QueryEditor, CancellingChangesNothing) {
    const std::function<void()> cancels[] = {
        [] { test::ClickDialogObjectWhenShown("bCancel"); },
        [] { Then([] { test::user::HitKey(VirtualKey::Escape); }); },
    };
    for (const auto& cancel : cancels) {
        AddLine(kCustomerRow, kEqualRow, "Bea");
        cancel();
        const Outcome outcome = RunEditor();
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.found, "Bea:10 Ada:5 Bea:40 Ada:25 Cy:1 ");
    }
}

// With the keyboard alone: the field list has the focus first and selects by what is typed, Tab
// goes on to the comparisons, where the arrow keys choose, and past the conjunctions to the value.
// Return there adds the line and goes back to the fields for the next one, whose comparison stays
// as it was chosen; Return in the fields searches by the lines added: totals above 20 of the
// customers after Ada.
TEST_F(QueryEditor, LinesAreAddedAndSearchedWithTheKeyboardAlone) {
    const auto line = [](const char* field, int downs, const char* value) {
        test::user::Type(field);
        test::user::HitKey(VirtualKey::Tab);
        for (int down = 0; down < downs; ++down) test::user::HitKey(VirtualKey::Down);
        test::user::HitKey(VirtualKey::Tab);
        test::user::HitKey(VirtualKey::Tab);
        test::user::Type(value);
        test::user::HitKey(VirtualKey::Return);
    };
    Then([&] {
        line("t", 2, "20");
        // Once those keys are taken the user pauses, as the list expects before another initial.
        Then([&] {
            ResetHierListTypeAhead();
            line("c", 0, "Ada");
            test::user::HitKey(VirtualKey::Return);
        });
    });
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 2u);
    EXPECT_EQ(outcome.found, "Bea:40 ");
}

// A total typed as "2x" is not added; the user mends it and the search runs on 20.
TEST_F(QueryEditor, AValueThatItsFieldCannotReadIsRefused) {
    AddLine(kTotalRow, kGreaterRow, "2x");
    Then([] { test::user::HitKey(VirtualKey::Return); });  // the alert
    test::ClickDialogObjectWhenShown("rechval");
    Then([] {
        test::user::HitKey(VirtualKey::Backspace);
        test::user::Type("0");
    });
    test::ClickDialogObjectWhenShown("badd");
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 1u);
    EXPECT_EQ(outcome.found, "Bea:40 Ada:25 ");
}

// The second search button searches only the records selected: among Ada's, those above 20.
TEST_F(QueryEditor, SearchInSelectionKeepsToTheSelection) {
    test::ClickDialogObjectWhenShown("bClearAll");
    AddLine(kTotalRow, kGreaterRow, "20");
    test::ClickDialogObjectWhenShown("bOK2");
    const Outcome outcome = RunEditor({QueryLine{
        .field = kCustomer, .comparison = QueryOperator::Equal, .value = PString80("Ada")}});
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.scope, QueryScope::Selection);
    EXPECT_EQ(outcome.found, "Ada:25 ");
}

// The lines of the last search are shown again and can be accepted as they are.
TEST_F(QueryEditor, StartsFromTheGivenLines) {
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome outcome = RunEditor({QueryLine{
        .field = kCustomer, .comparison = QueryOperator::Equal, .value = PString80("Cy")}});
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 1u);
    EXPECT_EQ(outcome.found, "Cy:1 ");
}

// Saved under the name that the save dialog proposes, then loaded into a fresh editor; a file that
// cannot be read is told and leaves the lines.
TEST_F(QueryEditor, SavedLinesLoadIntoTheNextEditor) {
    const std::filesystem::path folder = test::ScratchFolder() / "searches";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    std::ofstream(folder / "damaged.fnd") << "\xFF";

    AddLine(kCustomerRow, kEqualRow, "Bea");
    test::ClickDialogObjectWhenShown("bsave");
    Then([] { test::user::HitKey(VirtualKey::Return); });
    test::ClickDialogObjectWhenShown("bCancel");
    EXPECT_FALSE(RunEditor().accepted);
    EXPECT_TRUE(std::filesystem::exists(folder / "Search.fnd"));

    test::ClickDialogObjectWhenShown("bload");
    Then([] { test::user::Type("damaged.fnd\n"); });
    Then([] { test::user::HitKey(VirtualKey::Return); });  // the message
    test::ClickDialogObjectWhenShown("bload");
    Then([] { test::user::Type("Search.fnd\n"); });
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome loaded = RunEditor();
    EXPECT_TRUE(loaded.accepted);
    EXPECT_EQ(loaded.lines, 1u);
    EXPECT_EQ(loaded.found, "Bea:10 Bea:40 ");
}

}  // namespace
}  // namespace kz
