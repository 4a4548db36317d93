// Entries finished as a user finishes them: keys and clicks posted to the process's queue and taken
// by the real record-entry loop of a window on screen.
#include <gtest/gtest.h>

#include "db/engine/selections/current_selection.h"
#include "form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz::test {
namespace {

// Orders of customers, with the lines of each order in a related table.
constexpr std::string_view kApplication = R"(tables:
  - name: Orders
    fields:
      - {name: Quantity, type: integer}
      - {name: Number, type: longint, unique: true}
      - {name: Reference, type: alpha, length: 10}
      - name: Customer
        type: longint
        relation: {table: Customers, field: Id}
    forms: [forms/order.yaml, forms/orders.yaml]
    input form: Order
    output form: Order list
  - name: Customers
    fields:
      - {name: Id, type: longint, unique: true}
      - {name: Name, type: alpha}
    forms: [forms/customer.yaml]
    input form: Customer
  - name: Lines
    fields:
      - {name: Order, type: longint, relation: {table: Orders, field: Number}}
      - {name: Item, type: alpha}
    forms: [forms/line.yaml]
)";

// The entry order is the list order, which differs from the order on screen: Number is entered
// before Quantity although it is shown below it.
constexpr std::string_view kOrderForm = R"(name: Order
method: order.txt
objects:
  - {field: Number, at: [50, 100], width: 80, method: number.txt}
  - {field: Quantity, at: [20, 100], width: 80, method: quantity.txt}
  - {field: Reference, at: [80, 100], width: 80, entry: {filter: "~A##-##"}}
  - {field: Customer, at: [110, 100], width: 80}
  - name: lines
    included list: {table: Lines, list form: Line row, rows: entered}
    rect: [140, 20, 240, 300]
  - {button: bAddRow, title: Add, action: add row, rect: [250, 20, 270, 80]}
  - {button: bDeleteRow, title: Delete, action: delete row, rect: [250, 90, 270, 150]}
  - {button: bCancel, title: Cancel, action: cancel, rect: [300, 20, 320, 100]}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
)";

constexpr std::string_view kOrderList = R"(name: Order list
bands: [20, 40, 45]
objects:
  - {text: Number, at: [2, 10]}
  - {field: Number, at: [22, 10], width: 80, framed: false}
  - {field: Quantity, at: [22, 100], width: 60, framed: false}
)";

constexpr std::string_view kCustomerForm = R"(name: Customer
objects:
  - {field: Id, at: [20, 100], width: 80}
  - {field: Name, at: [50, 100], width: 120}
  - {default button: bOK, title: OK, action: accept, rect: [100, 120, 120, 200]}
)";

constexpr std::string_view kLineRow = R"(name: Line row
bands: [0, 20, 20]
objects:
  - {field: Item, at: [2, 10], width: 150, framed: false}
)";

// Methods note the events of leaving and entering objects in vLog.
constexpr std::string_view kLogEvent =
    R"(If (GetFormEventCode = 14) | (GetFormEventCode = 15) | (GetFormEventCode = 20)
    vLog := vLog + "%s" + ConvertToText(GetFormEventCode) + ";"
EndIf
)";

std::string LogMethod(std::string_view who) {
    std::string text(kLogEvent);
    text.replace(text.find("%s"), 2, who);
    return text;
}

constexpr std::string_view kAddMethod = "AddRecordThroughForm([Orders])\nvOK := OK\n";

// Where the buttons are, in the window.
constexpr Point kOkButton{310, 160};
constexpr Point kCancelButton{310, 60};

class ScriptedEntry : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/order.yaml", std::string(kOrderForm)},
                          {"forms/order.txt", LogMethod("f")},
                          {"forms/number.txt", LogMethod("n")},
                          {"forms/quantity.txt", LogMethod("q")},
                          {"forms/orders.yaml", std::string(kOrderList)},
                          {"forms/customer.yaml", std::string(kCustomerForm)},
                          {"forms/line.yaml", std::string(kLineRow)},
                          {"methods/Add.txt", std::string(kAddMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Starts an entry through the input form on screen; the test then plays the user.
    static ProcessNumber StartAdding() {
        return StartWindowedProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Add"));
            ErrorVariable = 0;
            Ok = std::stoi(TextVariable("vOK"));
        });
    }

    static int32_t RecordCount() {
        int32_t count = 0;
        RunInProcess([&] { count = SelectAllRecords(1); });
        return count;
    }

    static inline int Ok = -1;
};

TEST_F(ScriptedEntry, ReturnAndTheOkButtonAcceptWhatWasTyped) {
    const ProcessNumber first = StartAdding();
    Type("7\t12\r");
    RunUntilEnded(first);
    EXPECT_EQ(Ok, 1);

    const ProcessNumber second = StartAdding();
    Type("8\t5\t");
    Click(second, kOkButton);
    RunUntilEnded(second);
    EXPECT_EQ(Ok, 1);

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 2);
    EXPECT_EQ(StoredValue(1, 0, 1), "12");
    EXPECT_EQ(StoredValue(1, 0, 2), "7");
    EXPECT_EQ(StoredValue(1, 1, 1), "5");
    EXPECT_EQ(StoredValue(1, 1, 2), "8");
}

TEST_F(ScriptedEntry, EscapeAndTheCancelButtonStoreNothing) {
    const ProcessNumber first = StartAdding();
    Type("7\t12\x1b");
    RunUntilEnded(first);
    EXPECT_EQ(Ok, 0);

    const ProcessNumber second = StartAdding();
    Type("8\t5");
    Click(second, kCancelButton);
    RunUntilEnded(second);
    EXPECT_EQ(Ok, 0);

    ASSERT_EQ(Restart(), "");
    EXPECT_EQ(RecordCount(), 0);
}

}  // namespace
}  // namespace kz::test
