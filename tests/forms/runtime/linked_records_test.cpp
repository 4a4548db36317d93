// A value typed into a field that relates to another table: the related record is looked up, and
// only a value that relates to nothing leads to the offer of a new record.
#include "forms/runtime/entry/linked_records.h"

#include <gtest/gtest.h>

#include "db/engine/process_state.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/entry_window_fixture.h"

namespace kz {
namespace {

// Clients 1 and Invoices 2. Each field of an invoice relates in its own way: to a client, without
// loading it, loading it, or loading it without offering a new one; or to another invoice.
enum InvoiceField : FieldNumber { kUnloaded = 1, kClient, kNoOffer, kParent };
constexpr TableNumber kClients = 1;
constexpr TableNumber kInvoices = 2;

class LinkedRecords : public test::EntryWindowTest {
protected:
    LinkedRecords() {
        OpenTables(R"(  - name: Clients
    fields: [{name: Code, type: alpha, indexed: true}]
  - name: Invoices
    fields:
      - {name: Unloaded, type: alpha, relation: {table: Clients, field: Code}}
      - {name: Client, type: alpha, relation: {table: Clients, field: Code, automatic: one}}
      - name: No offer
        type: alpha
        relation: {table: Clients, field: Code, automatic: one, creates linked records: false}
      - {name: Parent, type: alpha, relation: {table: Invoices, field: Client, automatic: one}}
)");
        AddRecord(kClients, {test::Alpha("ACME")});
        StartWindow(kInvoices);
        unloaded = AddField(kUnloaded);
        client = AddField(kClient);
        noOffer = AddField(kNoOffer);
        parent = AddField(kParent);
    }

    // Drops an entry that was refused, as a cancel would.
    void LeaveAnyway() {
        window->cancelled = true;
        EXPECT_TRUE(LeaveEntryObject(LeaveList::No, context));
        window->cancelled = false;
    }

    // Types the text into the object and leaves it; true when the entry could be left.
    bool TypeAndLeave(Handle object, std::string_view text) {
        EnterObject(window->tableFields, window->record, object, context);
        toolbox::TextEditSetText(text, window->entryText);
        ObjectOf(object).changed = 1;
        return LeaveEntryObject(LeaveList::No, context);
    }

    Handle unloaded = nullptr;
    Handle client = nullptr;
    Handle noOffer = nullptr;
    Handle parent = nullptr;
};

TEST_F(LinkedRecords, OnlyAValueThatRelatesToNothingIsOffered) {
    // A relation that loads nothing by itself looks nothing up and offers nothing.
    EXPECT_TRUE(TypeAndLeave(unloaded, "NOBODY"));

    EXPECT_TRUE(TypeAndLeave(client, "ACME"));  // found: accepted without a question
    EXPECT_EQ(test::Show(GetRecordFieldValue(*TableStateOf(kClients).record, 1)), "ACME");

    // Relating to nothing, the user is asked; a question that cannot be put is not an answer
    // of yes, so the value is refused and the entry stays.
    EXPECT_FALSE(TypeAndLeave(client, "NOBODY"));
    EXPECT_EQ(window->entryObject, client);
    EXPECT_EQ(test::Show(GetRecordFieldValue(*window->record, kClient)), "ACME");
    EXPECT_FALSE(TableStateOf(kClients).IsNew());

    // An empty value asks nothing, unless the relation must be followed for every value.
    LeaveAnyway();
    EXPECT_TRUE(TypeAndLeave(client, ""));
    EXPECT_TRUE(TypeAndLeave(noOffer, "NOBODY"));  // the relation does not offer records
}

TEST_F(LinkedRecords, ARelationToItsOwnTableNeverOffers) {
    EXPECT_TRUE(TypeAndLeave(parent, "NOBODY"));
}

}  // namespace
}  // namespace kz
