// The commands that open the query and order-by editors, run from method text: OK tells the method
// whether the user accepted or cancelled, and an accepted editor's work is done.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editors/invoice_dialogs.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/toolbox/windows.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using test::user::Click;
using test::user::DoubleClick;
using test::user::Then;

using test::kCustomerRow;
using test::kTotalRow;

constexpr int kEqualRow = 1;

void ClickRow(const char* listName, int row) {
    Then([=] { Click(test::ListRowPoint(listName, row, 30)); });
}

class EditorCommands : public test::InvoicesTestOver<test::LanguageTest> {
protected:
    struct Outcome {
        std::string ok;
        std::string selection;
    };

    // Runs the method with the script given so far, OK being 7 before it, and reads OK after it.
    Outcome Run(const std::string& source) {
        Outcome outcome;
        RunInProcess([&] {
            outcome.ok = RunMethod("OK := 7\n" + source + "\n$0 := OK");
            outcome.selection = SelectionText();
        });
        return outcome;
    }
};

TEST_F(EditorCommands, OKSaysWhetherTheEditorWasAccepted) {
    const std::function<void()> searchForAda = [] {
        ClickRow("lfields", kCustomerRow);
        ClickRow("lcomp", kEqualRow);
        test::ClickDialogObjectWhenShown("rechval");
        Then([] { test::user::Type("Ada"); });
        test::ClickDialogObjectWhenShown("bOK");
    };
    const std::function<void()> sortByTotal = [] {
        Then([] { DoubleClick(test::ListRowPoint("tFields", kTotalRow, 30)); });
        test::ClickDialogObjectWhenShown("bOK");
    };
    // Opened to search the selection, the editor offers only its second search button, which
    // Return presses: Return in the value goes on to a new line, and Return there searches.
    bool tableSearchOffered = true;
    const std::function<void()> searchAmongThem = [&tableSearchOffered] {
        ClickRow("lfields", kCustomerRow);
        ClickRow("lcomp", kEqualRow);
        test::ClickDialogObjectWhenShown("rechval");
        Then([&tableSearchOffered] {
            test::user::Type("Ada");
            test::user::HitKey(VirtualKey::Return);
            Then([&tableSearchOffered] {
                tableSearchOffered =
                    IsDialogVariableEnabled(*DialogOfWindow(toolbox::FrontWindow()), "bOK");
                test::user::HitKey(VirtualKey::Return);
            });
        });
    };
    const std::function<void()> cancel = [] { test::ClickDialogObjectWhenShown("bCancel"); };
    const struct {
        const char* source;
        std::function<void()> script;
        const char* ok;
        const char* selection;
    } cases[] = {
        {"Query([Invoices])", searchForAda, "1", "Ada:5 Ada:25 "},
        {"Query([Invoices])", cancel, "0", "Bea:10 Ada:5 Bea:40 Ada:25 Cy:1 "},
        {"QueryInSelection([Invoices])", searchAmongThem, "1", "Ada:5 Ada:25 "},
        {"RunQueryEditor([Invoices])", searchForAda, "1", "Ada:5 Ada:25 "},
        {"RunQueryEditor([Invoices])", cancel, "0", "Bea:10 Ada:5 Bea:40 Ada:25 Cy:1 "},
        {"OrderBy([Invoices])", sortByTotal, "1", "Cy:1 Ada:5 Bea:10 Ada:25 Bea:40 "},
        {"OrderByFields([Invoices])", sortByTotal, "1", "Cy:1 Ada:5 Bea:10 Ada:25 Bea:40 "},
        {"OrderBy([Invoices])", cancel, "0", "Bea:10 Ada:5 Bea:40 Ada:25 Cy:1 "},
    };
    for (const auto& [source, script, ok, selection] : cases) {
        script();
        const Outcome outcome = Run(std::string("AllRecords([Invoices])\n") + source);
        EXPECT_EQ(outcome.ok, ok) << source;
        EXPECT_EQ(outcome.selection, selection) << source;
    }
    EXPECT_FALSE(tableSearchOffered);
}

}  // namespace
}  // namespace kz
