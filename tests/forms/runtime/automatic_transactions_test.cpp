// An application whose included lists and linked records are entered inside a transaction: the
// entry that opened the transaction ends it, so a record and the rows added to it are kept or
// dropped together, and a transaction the method began stays the method's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/engine/selections/current_selection.h"
#include "form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(settings:
  automatic transactions: true
tables:
  - name: Orders
    fields:
      - {name: Number, type: longint, unique: true}
    forms: [forms/order.yaml]
    input form: Order
  - name: Lines
    fields:
      - name: Order
        type: longint
        relation: {table: Orders, field: Number, copies value: true, automatic: many}
      - {name: Item, type: alpha}
    forms: [forms/line.yaml]
)";

constexpr std::string_view kOrderForm = R"(name: Order
objects:
  - {field: Number, at: [20, 100], width: 80}
  - name: lines
    included list: {table: Lines, list form: Line row, rows: entered}
    rect: [60, 20, 160, 300]
  - {button: bAddRow, title: Add, action: add row, rect: [170, 20, 190, 80]}
  - {button: bCancel, title: Cancel, action: cancel, rect: [200, 20, 220, 100]}
  - {default button: bOK, title: OK, action: accept, rect: [200, 120, 220, 200]}
)";

constexpr std::string_view kLineRow = R"(name: Line row
bands: [0, 20, 20]
objects:
  - {field: Item, at: [2, 10], width: 150, framed: false}
)";

// Each notes in vIn whether the process is in a transaction once the entry is over.
constexpr std::string_view kNoteTransaction =
    "vOK := OK\nvIn := \"no\"\nIf (IsInTransaction)\n    vIn := \"yes\"\nEndIf\n";

constexpr std::string_view kMethods[][2] = {
    {"Add", "AddRecordThroughForm([Orders])\n"},
    {"Inside a transaction", "StartTransaction\nAddRecordThroughForm([Orders])\n"},
};

constexpr Point kLinesList{100, 150};
constexpr Point kAddRowButton{180, 50};
constexpr Point kCancelButton{210, 60};
constexpr Point kOkButton{210, 160};

class AutomaticTransactions : public FormApplicationTest {
protected:
    static constexpr TableNumber kOrders = 1;
    static constexpr TableNumber kLines = 2;

    void SetUp() override {
        std::map<std::string, std::string> files{{"application.yaml", std::string(kApplication)},
                                                 {"forms/order.yaml", std::string(kOrderForm)},
                                                 {"forms/line.yaml", std::string(kLineRow)}};
        for (const auto& [name, text] : kMethods) {
            files["methods/" + std::string(name) + ".txt"] =
                std::string(text) + std::string(kNoteTransaction);
        }
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // Runs the method in a process of its own on screen while `user` plays the entry; answers
    // the OK the entry gave and whether the process was still in a transaction after it.
    static std::pair<std::string, std::string> Enter(
        std::string_view method, const std::function<void(ProcessNumber)>& user) {
        static std::string ok, inTransaction;
        ok.clear();
        inTransaction.clear();
        const ProcessNumber entry = StartWindowedProcess([method = std::string(method)] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            ok = TextVariable("vOK");
            inTransaction = TextVariable("vIn");
        });
        user(entry);
        RunUntilEnded(entry);
        return {ok, inTransaction};
    }

    // The user types the order number, adds a row for each item and ends with the button.
    static std::function<void(ProcessNumber)> Script(std::string number,
                                                     std::vector<std::string> items, Point end) {
        return [=](ProcessNumber entry) {
            Type(number + "\t");
            Click(entry, kLinesList);
            for (const std::string& item : items) {
                Click(entry, kAddRowButton);
                Type(item);
            }
            Click(entry, end);
        };
    }

    static int32_t RecordCount(TableNumber table) {
        int32_t count = 0;
        RunInProcess([&] { count = SelectAllRecords(table); });
        return count;
    }
};

TEST_F(AutomaticTransactions, AcceptingKeepsTheRecordAndItsRowsAndCancellingDropsBoth) {
    const struct {
        const char* what;
        std::string number;
        std::vector<std::string> items;
        Point end;
        const char* ok;
    } entries[] = {
        {"accepted without rows", "7", {}, kOkButton, "1"},
        {"accepted with two rows", "8", {"pen", "ink"}, kOkButton, "1"},
        {"cancelled with a row", "9", {"cap"}, kCancelButton, "0"},
    };
    for (const auto& entry : entries) {
        const auto [ok, inTransaction] = Enter("Add", Script(entry.number, entry.items, entry.end));
        EXPECT_EQ(ok, entry.ok) << entry.what;
        EXPECT_EQ(inTransaction, "no") << entry.what;
    }

    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(kOrders), 2);
    EXPECT_EQ(StoredValue(kOrders, 0, 1), "7");
    EXPECT_EQ(StoredValue(kOrders, 1, 1), "8");
    ASSERT_EQ(RecordCount(kLines), 2);
    for (RecordNumber line = 0; line < 2; ++line) {
        EXPECT_EQ(StoredValue(kLines, line, 1), "8") << line;
    }
    EXPECT_EQ(StoredValue(kLines, 0, 2), "pen");
    EXPECT_EQ(StoredValue(kLines, 1, 2), "ink");
}

TEST_F(AutomaticTransactions, AnEntryInsideTheMethodsTransactionLeavesItToTheMethod) {
    // The method ends without validating, so its transaction is cancelled with the process.
    const auto [ok, inTransaction] = Enter("Inside a transaction", Script("5", {"pen"}, kOkButton));
    EXPECT_EQ(ok, "1");
    EXPECT_EQ(inTransaction, "yes");

    ASSERT_EQ(Restart(), "");
    EXPECT_EQ(RecordCount(kOrders), 0);
    EXPECT_EQ(RecordCount(kLines), 0);
}

}  // namespace
}  // namespace kz::test
