// The quick report editor on a real display, worked with a real mouse and keyboard on the sample
// order book: opened by a method that names no document, fields put into the grid by a double
// click and by drags, one dropped onto a column to take its place, two sorted and their order
// turned round by dragging in the sort list and then through the column's context menu, a column
// widened by its edge and the total summed;
// the report then saved, read back and printed, and its totals checked against the invoices.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/printed_pages.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

struct Invoice {
    std::string status;
    std::string customer;
    double total = 0;
};

std::vector<Invoice> InvoicesOf(const std::filesystem::path& rows) {
    std::vector<Invoice> invoices;
    std::ifstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Invoice invoice;
        std::string total;
        std::getline(fields, invoice.status, '\t');
        std::getline(fields, invoice.customer, '\t');
        std::getline(fields, total);
        invoice.total = std::stod(total);
        invoices.push_back(invoice);
    }
    return invoices;
}

// The trial tells a place again only when it moves, so the test keeps the last word on each.
class QuickReportEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("quick_report_trial");
        // The method names no document, so one is asked for first; giving up opens the editor. The
        // first opening fills the order book, which takes a while.
        std::string asked;
        for (int wait = 0; wait < kFillingWaits && asked.empty(); ++wait) {
            asked = trial->WaitForLine("asking");
        }
        ASSERT_EQ(asked, "asking") << trial->Transcript();
        Run("sleep " + std::to_string(kDialogSeconds));
        FindHostWindow("KZ");
        Screenshot("quick_report_choose_document");
        Keys("Escape");
        ASSERT_EQ(Until("editor"), "editor") << trial->Transcript();
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string key, second;
            words >> key;
            if (kNumbered.contains(key)) words >> second;
            if (!second.empty()) key += " " + second;
            std::getline(words >> std::ws, told[key]);
            if (line.starts_with(prefix)) return line;
        }
    }

    Point At(const std::string& key) { return PointAfter(told[key], 0); }

    // Down, one move, up: nothing in between for the toolkit to follow the drag by.
    // The pauses let a loaded engine see the button down where it was pressed, and at the end of
    // the jump before it is let go.
    void JumpDrag(Point from, Point to) {
        Run("xdotool mousemove " + VirtualDisplayTest::At(from) + " mousedown 1 sleep 0.15 " +
            "mousemove " + VirtualDisplayTest::At(to) + " sleep 0.15 mouseup 1");
    }

    // A sort list row drags once the button has stayed down on it for half a second.
    void HeldDrag(Point from, Point to) {
        Run("xdotool mousemove " + VirtualDisplayTest::At(from) + " mousedown 1 sleep 0.8 " +
            "mousemove " + VirtualDisplayTest::At(to) + " mouseup 1");
    }

    // Held longer than the grid waits before it opens the menu, and let go in place.
    void HeldPress(Point where) {
        Run("xdotool mousemove " + VirtualDisplayTest::At(where) + " mousedown 1 sleep 0.9 " +
            "mouseup 1");
    }

    static constexpr int kFillingWaits = 6;
    static constexpr int kWidened = 40;
    // The dialog's wait lets no other process run, the trial's watcher neither, so the test gives
    // it this long to show.
    static constexpr int kDialogSeconds = 3;
    static constexpr size_t kInvoices = 30;
    static constexpr double kCent = 0.005;
    inline static const std::set<std::string> kNumbered = {"field", "switch", "header",
                                                           "edge",  "width",  "sortrow"};
    std::map<std::string, std::string> told;
};

TEST_F(QuickReportEditorOnScreen, AReportLaidOutWithTheMousePrintsTheTotalsOfItsInvoices) {
    Screenshot("quick_report_editor_opened");
    Click(At("field Number"), 2);
    ASSERT_EQ(Until("layout "), "layout Number") << trial->Transcript();
    Drag(At("field Status"), At("past") - At("field Status"));
    ASSERT_EQ(Until("layout "), "layout Number Status") << trial->Transcript();
    JumpDrag(At("field Customer"), At("past"));
    ASSERT_EQ(Until("layout "), "layout Number Status Customer") << trial->Transcript();
    // Dropped on the first column, the total takes the number's place.
    JumpDrag(At("field Total"), At("header 1"));
    ASSERT_EQ(Until("layout "), "layout Total Status Customer") << trial->Transcript();

    Click(At("header 2"));
    Click(At("switch sort"));
    ASSERT_EQ(Until("sorts "), "sorts 2") << trial->Transcript();
    Click(At("header 3"));
    Click(At("switch sort"));
    ASSERT_EQ(Until("sorts "), "sorts 2 3") << trial->Transcript();
    ASSERT_FALSE(Until("sortrow 2 ").empty()) << trial->Transcript();
    // The customer's row, held and moved above the status's, puts the customer first.
    HeldDrag(At("sortrow 2"), At("sortrow 1"));
    ASSERT_EQ(Until("sorts "), "sorts 3 2") << trial->Transcript();
    // A press held on a header opens the column's menu, which stays open when the button is let
    // go where it was pressed; its sort item takes the status out of the sort order, and the same
    // item of the menu that the right button opens puts it back at the end.
    HeldPress(At("header 2"));
    Screenshot("quick_report_column_menu");
    Keys("Down Down Down Down Down Return");
    ASSERT_EQ(Until("sorts "), "sorts 3") << trial->Transcript();
    Run("xdotool mousemove " + VirtualDisplayTest::At(At("header 2")) + " click 3");
    Keys("Down Down Down Down Down Return");
    ASSERT_EQ(Until("sorts "), "sorts 3 2") << trial->Transcript();

    Click(At("header 1"));
    Click(At("switch sum"));
    ASSERT_EQ(Until("layout "), "layout Total+sum Status Customer") << trial->Transcript();
    // The customer's column, given a width of its own, is widened by its edge.
    Click(At("header 3"));
    Click(At("switch automatic"));
    const int widthBefore = std::stoi(told["width 3"]);
    JumpDrag(At("edge 3"), At("edge 3") + Point(0, kWidened));
    ASSERT_FALSE(Until("width 3 ").empty()) << trial->Transcript();
    const int widened = std::stoi(told["width 3"]);
    EXPECT_EQ(widened, widthBefore + kWidened);
    Screenshot("quick_report_editor_laid_out");

    Keys("ctrl+s");
    Run("sleep " + std::to_string(kDialogSeconds));
    Run("xdotool type --delay 40 invoices.report");
    Keys("Return");
    Keys("ctrl+w");
    ASSERT_EQ(Until("done "), "done 1") << trial->Transcript();

    // Read back as it was laid out: the total summed, only the customer of a width of its own.
    const std::string columns[] = {Until("column 1 "), Until("column 2 "), Until("column 3 ")};
    EXPECT_TRUE(columns[0].starts_with("column 1 Total ")) << columns[0];
    EXPECT_TRUE(columns[0].ends_with(" 1 1")) << columns[0];
    EXPECT_TRUE(columns[1].starts_with("column 2 Status ")) << columns[1];
    EXPECT_TRUE(columns[1].ends_with(" 1 0")) << columns[1];
    EXPECT_EQ(columns[2], "column 3 Customer " + std::to_string(widened) + " 0 0");
    EXPECT_EQ(Until("sorts "), "sorts 3 2");

    const std::filesystem::path rows = Until("rows ").substr(5);
    const std::filesystem::path pdf = Until("pdf ").substr(4);
    ASSERT_EQ(Until("printed "), "printed 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    const std::vector<Invoice> invoices = InvoicesOf(rows);
    ASSERT_EQ(invoices.size(), kInvoices);
    double sum = 0;
    std::string firstCustomer = invoices.front().customer;
    std::string lastCustomer = firstCustomer;
    for (const Invoice& invoice : invoices) {
        sum += invoice.total;
        firstCustomer = std::min(firstCustomer, invoice.customer);
        lastCustomer = std::max(lastCustomer, invoice.customer);
    }
    const std::string printed = PrintedText(pdf);
    // The grand total is the last figure of the report, printed as the total column prints.
    std::smatch last;
    ASSERT_TRUE(std::regex_search(printed, last, std::regex(R"(([0-9.]+)\s*$)"))) << printed;
    EXPECT_NEAR(std::stod(last[1]), sum, kCent) << printed;
    for (const Invoice& invoice : invoices) {
        EXPECT_NE(printed.find(invoice.customer), std::string::npos) << invoice.customer;
    }
    // Sorted by customer first: the first customer's invoices open the report.
    EXPECT_LT(printed.find(firstCustomer), printed.find(lastCustomer)) << printed;
    EXPECT_LT(printed.find(lastCustomer), static_cast<size_t>(last.position(1))) << printed;
}

}  // namespace
}  // namespace kz::test
