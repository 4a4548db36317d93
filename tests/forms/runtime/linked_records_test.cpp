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

enum InvoiceField : FieldNumber { kClient = 1, kParent };

class LinkedRecords : public test::EntryWindowTest {
protected:
    LinkedRecords() {
        clients = DefineTable("Clients", {{"Code", FieldType::Alpha, kFieldIndexed}});
        invoices = DefineTable("Invoices", {{"Client", FieldType::Alpha, 0, {}, clients, 1},
                                            {"Parent", FieldType::Alpha}});
        // An invoice may refer to another invoice.
        TableFields(invoices).Field(kParent).relatedTable = invoices;
        TableFields(invoices).Field(kParent).relatedField = kClient;
        OpenData();
        AddRecord(clients, {test::Alpha("ACME")});
        StartWindow(invoices);
        client = AddField(kClient);
        parent = AddField(kParent);
    }

    // Drops an entry that was refused, as a cancel would.
    void LeaveAnyway() {
        window->cancelled = true;
        EXPECT_TRUE(LeaveEntryObject(LeaveList::No, context));
        window->cancelled = false;
    }

    FieldDescriptor& Field(FieldNumber field) { return TableFields(invoices).Field(field); }

    // Types the text into the object and leaves it; true when the entry could be left.
    bool TypeAndLeave(Handle object, std::string_view text) {
        EnterObject(window->tableFields, window->record, object, context);
        TbTESetText(text, window->entryText);
        ObjectOf(object).changed = 1;
        return LeaveEntryObject(LeaveList::No, context);
    }

    TableNumber clients = 0;
    TableNumber invoices = 0;
    Handle client = nullptr;
    Handle parent = nullptr;
};

TEST_F(LinkedRecords, OnlyAValueThatRelatesToNothingIsOffered) {
    // Without the relation's flags nothing is looked up or offered.
    EXPECT_TRUE(TypeAndLeave(client, "NOBODY"));

    Field(kClient).Set(kFieldAutomaticOne);
    EXPECT_TRUE(TypeAndLeave(client, "ACME"));  // found: accepted without a question
    EXPECT_EQ(test::Show(GetRecordFieldValue(*TableStateOf(clients).record, 1)), "ACME");

    // Relating to nothing, the user is asked; a question that cannot be put is not an answer
    // of yes, so the value is refused and the entry stays.
    EXPECT_FALSE(TypeAndLeave(client, "NOBODY"));
    EXPECT_EQ(window->entryObject, client);
    EXPECT_EQ(test::Show(GetRecordFieldValue(*window->record, kClient)), "ACME");
    EXPECT_FALSE(TableStateOf(clients).IsNew());

    // An empty value asks nothing, unless the relation must be followed for every value.
    LeaveAnyway();
    EXPECT_TRUE(TypeAndLeave(client, ""));
    Field(kClient).relationOptions &= static_cast<uint16_t>(~kRelationCreatesLinkedRecord);
    EXPECT_TRUE(TypeAndLeave(client, "NOBODY"));  // the relation does not offer records
}

TEST_F(LinkedRecords, ARelationToItsOwnTableNeverOffers) {
    Field(kParent).Set(kFieldAutomaticOne);
    EXPECT_TRUE(TypeAndLeave(parent, "NOBODY"));
}

}  // namespace
}  // namespace kz
