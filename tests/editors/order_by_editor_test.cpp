// The order-by editor worked by a scripted user: fields added from the list, criteria turned round,
// removed and moved, then the selection sorted by what the dialog accepted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/engine/queries/sort.h"
#include "db/engine/table_state.h"
#include "editors/invoice_dialogs.h"
#include "editors/query_editors.h"
#include "forms/dialogs/dialog_user.h"
#include "language/code/method_code.h"

namespace kz {
namespace {

using test::user::Click;
using test::user::DoubleClick;
using test::user::Then;

using test::kCustomer;
using test::kCustomerRow;
using test::kScanRow;
using test::kTotal;
using test::kTotalRow;

// Where on the screen the front dialog shows a row of its list: the middle of the row's text, or
// the middle of its direction mark, which ends 5 pixels before the row's right edge.
enum class RowSpot { Text, DirectionMark };
Point RowPoint(const char* listName, int row, RowSpot spot = RowSpot::Text) {
    return spot == RowSpot::Text ? test::ListRowPoint(listName, row, 30)
                                 : test::ListRowPoint(listName, row, 0, 5 + 8);
}

void ClickRow(const char* listName, int row, RowSpot spot = RowSpot::Text) {
    Then([=] { Click(RowPoint(listName, row, spot)); });
}
void DoubleClickRow(const char* listName, int row) {
    Then([=] { DoubleClick(RowPoint(listName, row)); });
}

class OrderByEditor : public test::InvoicesTest {
protected:
    std::vector<SortCriterion>& Criteria() { return TableStateOf(invoices).sortCriteria.criteria; }

    struct Outcome {
        bool accepted = false;
        std::string shape;  // "field+" or "field-" for each criterion
        std::string order;  // of the selection afterwards
        std::string before;
    };

    // Runs the editor with the script given so far on the whole table, after `prepare`, and sorts
    // when it was accepted. The criteria and the selection are those of the process.
    Outcome RunEditor(const std::function<void()>& prepare = {}) {
        Outcome outcome;
        RunInProcess([&] {
            SelectAllRecords(invoices);
            if (prepare) prepare();
            outcome.before = Order();
            outcome.accepted = RunOrderByDialog(invoices);
            if (outcome.accepted) {
                EXPECT_TRUE(SortSelection(invoices));
            }
            outcome.shape = Shape();
            outcome.order = Order();
        });
        return outcome;
    }

    std::string Shape() {
        std::string shape;
        for (const SortCriterion& criterion : Criteria()) {
            if (!shape.empty()) shape += ' ';
            shape += criterion.formula
                         ? std::string("formula")
                         : std::string(TableFields(invoices).Field(criterion.field).name.View());
            shape += criterion.direction == SortDirection::Ascending ? '+' : '-';
        }
        return shape;
    }

    std::string Order() { return SelectionText(); }
};

TEST_F(OrderByEditor, TheAcceptedCriteriaSortTheSelection) {
    DoubleClickRow("tFields", kCustomerRow);
    ClickRow("tFields", kTotalRow);
    test::ClickDialogObjectWhenShown("bOne");
    ClickRow("tSortedFields", 2, RowSpot::DirectionMark);
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.shape, "Customer+ Total-");
    EXPECT_EQ(outcome.order, "Ada:25 Ada:5 Bea:40 Bea:10 Cy:1 ");
}

// What the user changed stays for the next order-by, but nothing is sorted.
TEST_F(OrderByEditor, CancellingSortsNothing) {
    DoubleClickRow("tFields", kTotalRow);
    test::ClickDialogObjectWhenShown("bCancel");
    const Outcome outcome = RunEditor();
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.order, outcome.before);
    EXPECT_EQ(outcome.shape, "Total+");
}

TEST_F(OrderByEditor, CriteriaAreRemovedMovedAndRefused) {
    enum class Step { RemoveSelected, DeleteKey, BackspaceKey, RemoveAll, AddPicture };
    const struct {
        Step step;
        const char* shape;
    } cases[] = {
        {Step::RemoveSelected, "Total+"},       {Step::DeleteKey, "Total+"},
        {Step::BackspaceKey, "Total+"},         {Step::RemoveAll, ""},
        {Step::AddPicture, "Customer+ Total+"},
    };
    for (const auto& [step, shape] : cases) {
        DoubleClickRow("tFields", kCustomerRow);
        DoubleClickRow("tFields", kTotalRow);
        switch (step) {
            case Step::RemoveSelected:
                ClickRow("tSortedFields", 1);
                test::ClickDialogObjectWhenShown("bRemoveOne");
                break;
            case Step::DeleteKey:
            case Step::BackspaceKey:
                ClickRow("tSortedFields", 1);
                Then([step] {
                    test::user::HitKey(step == Step::DeleteKey ? VirtualKey::Delete
                                                               : VirtualKey::Backspace);
                });
                break;
            case Step::RemoveAll: test::ClickDialogObjectWhenShown("bRemoveAll"); break;
            case Step::AddPicture: DoubleClickRow("tFields", kScanRow); break;
        }
        test::ClickDialogObjectWhenShown("bCancel");
        const Outcome outcome = RunEditor([this] { Criteria().clear(); });
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.shape, shape) << static_cast<int>(step);
    }
}

// Thirty criteria fill the list; without any, the dialog cannot be accepted and Sort is dimmed.
TEST_F(OrderByEditor, TheListHoldsThirtyCriteriaAndOKNeedsOne) {
    DoubleClickRow("tFields", kCustomerRow);
    test::ClickDialogObjectWhenShown("bCancel");
    const Outcome full = RunEditor([this] {
        for (size_t i = 0; i < kMaxSortCriteria; ++i) {
            ASSERT_TRUE(AddSortCriterion(invoices, {.field = kTotal}));
        }
    });
    EXPECT_FALSE(full.accepted);
    EXPECT_EQ(full.shape.find("Customer"), std::string::npos);

    test::ClickDialogObjectWhenShown("bOK");
    test::ClickDialogObjectWhenShown("bCancel");
    const Outcome empty = RunEditor([this] { Criteria().clear(); });
    EXPECT_FALSE(empty.accepted);

    // Sort stays dimmed through the events on which the form updates its buttons, and comes on
    // with the first criterion. Each look is taken once the click before it has been handled.
    std::vector<bool> offered;
    const auto lookAfterAClick = [&offered] {
        Then([&offered] {
            Click(RowPoint("tFields", kTotalRow));
            Then([&offered] {
                offered.push_back(
                    IsDialogVariableEnabled(*DialogOfWindow(toolbox::FrontWindow()), "bOK"));
            });
        });
    };
    ClickRow("tFields", kCustomerRow);
    lookAfterAClick();
    DoubleClickRow("tFields", kCustomerRow);
    lookAfterAClick();
    test::ClickDialogObjectWhenShown("bCancel");
    EXPECT_FALSE(RunEditor([this] { Criteria().clear(); }).accepted);
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kz
