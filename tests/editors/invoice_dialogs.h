// What the tests of the searching and sorting dialogs share: a table of five invoices, the text of
// its selection, and where the front dialog shows a row of one of its lists.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/engine/selections/current_selection.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "support/database_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz::test {

// The field lists are in alphabetical order.
enum InvoiceFieldRow : int { kCustomerRow = 1, kScanRow = 2, kTotalRow = 3 };
enum InvoiceField : FieldNumber { kCustomer = 1, kTotal = 2, kScan = 3 };

// On the screen, the point `fromLeft` pixels into the row of the front dialog's list, or
// `fromRight` before its right edge when that is given.
inline Point ListRowPoint(const char* listName, int row, int fromLeft, int fromRight = 0) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog in front";
        return {};
    }
    HierList* list = HierListFromReference(GetDialogVariableLong(*dialog, listName));
    const Rect rect = HierListRowRect(list, row);
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    const int h = fromRight != 0 ? rect.right - fromRight : rect.left + fromLeft;
    return {static_cast<int16_t>(origin.v + rect.Center().v), static_cast<int16_t>(origin.h + h)};
}

// Over `Base`, a DatabaseTest or a fixture that extends it, such as one that runs method text.
template <class Base = DatabaseTest>
class InvoicesTestOver : public Base {
protected:
    InvoicesTestOver() {
        UseProgramResources();
        invoices = Base::DefineTable("Invoices", {{"Customer", FieldType::Alpha, kFieldIndexed},
                                                  {"Total", FieldType::Real},
                                                  {"Scan", FieldType::Picture}});
        Base::OpenData();
        const struct {
            const char* customer;
            double total;
        } rows[] = {{"Bea", 10}, {"Ada", 5}, {"Bea", 40}, {"Ada", 25}, {"Cy", 1}};
        for (const auto& [customer, total] : rows)
            Base::AddRecord(invoices, {Alpha(customer), total});
        SelectAllRecords(invoices);
    }

    // "customer:total " for each selected record, in the selection's order.
    std::string SelectionText() {
        std::string text;
        for (const RecordNumber record : Base::Selected(invoices)) {
            text += Base::StoredValue(invoices, record, kCustomer) + ":" +
                    Base::StoredValue(invoices, record, kTotal) + " ";
        }
        return text;
    }

    TableNumber invoices = 0;
};

using InvoicesTest = InvoicesTestOver<>;

}  // namespace kz::test
