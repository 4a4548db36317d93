// The order-by editor on a real display, worked with a real mouse and keyboard on the sample order
// book: the customer dragged from the fields into the criteria, the total as a formula written in
// the formula editor and turned to descending by its mark, the two dragged round and back; the
// sort leaves the invoices by customer, the largest total first within each, as the same sort
// written as a method does.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

struct Invoice {
    std::string customer;
    double total = 0;
};

// The trial's "customer:total" words.
std::vector<Invoice> InvoicesOf(const std::string& told) {
    std::vector<Invoice> invoices;
    std::istringstream words(told);
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        if (colon == std::string::npos) continue;
        invoices.push_back({word.substr(0, colon), std::stod(word.substr(colon + 1))});
    }
    return invoices;
}

class OrderByEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("order_by_trial");
        ASSERT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
        ASSERT_EQ(Until("front "), "front Order By") << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it.
    // A place is told again only when it moves, so the last one of each name is kept.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string word, name;
            words >> word;
            if (word == "place" && words >> name) places[name] = PointAfter(line, 2);
            if (line.starts_with(prefix)) return line;
        }
    }

    Point At(const std::string& name) {
        const auto found = places.find(name);
        EXPECT_NE(found, places.end()) << name << "\n" << trial->Transcript();
        return found != places.end() ? found->second : Point{};
    }

    void Type(const std::string& text) { Run("xdotool type --delay 40 " + Quoted(text)); }
    // A dialog's window takes a moment to come up after it is in front.
    void Settle() { Run("sleep 1"); }

    std::map<std::string, Point> places;
};

TEST_F(OrderByEditorOnScreen, ACustomerAndAFormulaSortAsTheMethodDoes) {
    Settle();
    Screenshot("order_by_opened");
    Drag(At("tFields:Customer"), At("tSortedFields") - At("tFields:Customer"));
    ASSERT_EQ(Until("criteria "), "criteria up [Invoices]Customer") << trial->Transcript();

    Click(At("bAdd"));
    ASSERT_EQ(Until("front "), "front Calc Editor") << trial->Transcript();
    Settle();
    Click(At("vFormula"));
    Type("[Invoices]Total*1");
    Screenshot("order_by_formula");
    Click(At("bOK"));
    ASSERT_EQ(Until("criteria "), "criteria up [Invoices]Customer | up [Invoices]Total * 1")
        << trial->Transcript();
    ASSERT_EQ(Until("front "), "front Order By") << trial->Transcript();

    Click(At("mark:2"));
    EXPECT_EQ(Until("criteria "), "criteria up [Invoices]Customer | down [Invoices]Total * 1");

    // Dragged within the criteria, a criterion moves to the row it is dropped on.
    const std::string total = "tSortedFields:[Invoices]Total_*_1";
    const std::string customer = "tSortedFields:[Invoices]Customer";
    Settle();
    Drag(At(total), At(customer) - At(total));
    EXPECT_EQ(Until("criteria "), "criteria down [Invoices]Total * 1 | up [Invoices]Customer");
    Settle();
    Drag(At(customer), At(total) - At(customer));
    EXPECT_EQ(Until("criteria "), "criteria up [Invoices]Customer | down [Invoices]Total * 1");
    Settle();
    Screenshot("order_by_criteria");
    Click(At("bOK"));

    const std::string sorted = Until("sorted");
    const std::string method = Until("method");
    const std::vector<Invoice> invoices = InvoicesOf(sorted);
    ASSERT_GT(invoices.size(), 2u) << sorted;
    for (size_t at = 1; at < invoices.size(); ++at) {
        const Invoice& before = invoices[at - 1];
        const Invoice& after = invoices[at];
        ASSERT_LE(before.customer, after.customer) << at << sorted;
        if (before.customer == after.customer) {
            ASSERT_GE(before.total, after.total) << at << sorted;
        }
    }
    EXPECT_EQ(sorted.substr(std::string("sorted").size()),
              method.substr(std::string("method").size()));
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
