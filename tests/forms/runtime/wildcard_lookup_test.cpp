// A related field that looks its record up by the beginning of its value: typed into an input form
// on the desktop in memory, taken by the real record-entry loop.
#include <gtest/gtest.h>

#include "db/engine/selections/current_selection.h"
#include "form_application.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Invoices
    fields:
      - name: Customer
        type: alpha
        length: 8
        relation: {table: Customers, field: Code, automatic: one, wildcard lookup: true,
                   shown field: Name}
    forms: [forms/invoice.yaml]
    input form: Invoice
  - name: Customers
    fields:
      - {name: Code, type: alpha, length: 8, unique: true}
      - {name: Name, type: alpha, length: 20}
    forms: [forms/customer.yaml]
    input form: Customer
)";

constexpr std::string_view kInvoiceForm = R"(name: Invoice
objects:
  - {field: Customer, at: [20, 100], width: 80}
  - {field: Name, table: Customers, at: [20, 200], width: 120, entry: {enterable: false}}
  - {default button: bOK, title: OK, action: accept, rect: [100, 120, 120, 200]}
)";

constexpr std::string_view kCustomerForm = R"(name: Customer
objects:
  - {field: Code, at: [20, 100], width: 80}
  - {default button: bOK, title: OK, action: accept, rect: [100, 120, 120, 200]}
)";

// One customer whose code begins with A, three with B.
constexpr std::string_view kFill = R"(For ($i; 1; 4)
    CreateRecord([Customers])
    [Customers]Code := ExtractSubstring("ABBB"; $i; 1) + "0" + ConvertToText($i)
    [Customers]Name := "Customer " + ConvertToText($i)
    SaveRecord([Customers])
EndFor
)";

// What the form showed of the customer when it was accepted, and the OK it gave.
constexpr std::string_view kAdd = R"(AddRecordThroughForm([Invoices])
vOK := ConvertToText(OK)
vSeen := [Customers]Name
)";

class WildcardLookup : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/invoice.yaml", std::string(kInvoiceForm)},
                          {"forms/customer.yaml", std::string(kCustomerForm)},
                          {"methods/Fill.txt", std::string(kFill)},
                          {"methods/Add.txt", std::string(kAdd)}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
        AttachDesktop();
    }

    // Adds an invoice with what the keys do, and answers its customer as stored, or what went
    // wrong.
    static std::string AddInvoice(const std::function<void()>& keys) {
        std::string ok, seen;
        const ProcessNumber entry = StartWindowedProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName("Add"));
            ok = TextVariable("vOK");
            seen = TextVariable("vSeen");
        });
        keys();
        RunUntilEnded(entry);
        if (ok != "1") return "not accepted";
        int32_t invoices = 0;
        RunInProcess([&] { invoices = SelectAllRecords(1); });
        return StoredValue(1, invoices - 1, 1) + " " + seen;
    }
};

TEST_F(WildcardLookup, TheOnlyRecordThatBeginsWithTheTextIsTaken) {
    // No record of that name is offered to be made: the one found is loaded, and the field
    // holds its code.
    EXPECT_EQ(AddInvoice([] { Type("A\t\r"); }), "A01 Customer 1");
    int32_t customers = 0;
    RunInProcess([&] { customers = SelectAllRecords(2); });
    EXPECT_EQ(customers, 4);
}

TEST_F(WildcardLookup, SeveralRecordsAreListedToChooseFrom) {
    // The list shows the three, the first chosen; it takes the arrow keys and gives the row
    // chosen by Return.
    EXPECT_EQ(AddInvoice([] {
                  Type("B\t");
                  user::HitKey(VirtualKey::Down);
                  Type("\r\r");
              }),
              "B03 Customer 3");
    // Cancelling the list refuses the text, which stays to be mended.
    EXPECT_EQ(AddInvoice([] {
                  Type("B\t\x1b");
                  Type("\b\bA\t\r");
              }),
              "A01 Customer 1");
}

}  // namespace
}  // namespace kz::test
