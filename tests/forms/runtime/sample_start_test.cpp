// The sample order book's first start: its start-up method makes up the book in the user process,
// which then stays for the rest of the run, and every other process must find those records free.
#include <gtest/gtest.h>

#include "form_application.h"
#include "language/runtime/methods.h"
#include "shell/processes/scheduler.h"

namespace kz::test {
namespace {

// The records of each table that another process finds held: the newest invoice and its lines,
// which the book makes last, and every customer and product.
constexpr std::string_view kHeldRecords = R"(vHeld := ""
Query([Invoices]; [Invoices]Number = 11500)
If IsLocked([Invoices])
    vHeld := vHeld + "invoice "
EndIf
RelateMany([Invoices]Number)
For ($i; 1; RecordsInSelection([Lines]))
    GotoSelectedRecord([Lines]; $i)
    If IsLocked([Lines])
        vHeld := vHeld + "line "
    EndIf
EndFor
AllRecords([Customers])
For ($i; 1; RecordsInSelection([Customers]))
    GotoSelectedRecord([Customers]; $i)
    If IsLocked([Customers])
        vHeld := vHeld + [Customers]Code + " "
    EndIf
EndFor
AllRecords([Products])
For ($i; 1; RecordsInSelection([Products]))
    GotoSelectedRecord([Products]; $i)
    If IsLocked([Products])
        vHeld := vHeld + [Products]Code + " "
    EndIf
EndFor
vCounts := ConvertToText(RecordsInTable([Invoices])) + ";" + ConvertToText(RecordsInTable([Products]))
)";

class SampleStart : public FormApplicationTest {};

TEST_F(SampleStart, TheMadeUpBookIsLeftFreeForTheUsersOtherProcesses) {
    std::map<std::string, std::string> files = SampleSources();
    files["methods/HeldRecords.txt"] = kHeldRecords;
    WriteApplication(files);
    ASSERT_EQ(CompileAndOpen(), "");

    bool filled = false;
    bool done = false;
    // As the program's user process: the start-up method, then the wait under the menus.
    StartProcess(
        [&] {
            RunDatabaseMethod(DatabaseMethod::Startup);
            filled = true;
            WaitUntil([&] { return done; });
        },
        "User");
    RunUntil([&] { return filled; });

    // As a menu item's process of its own, which opens an invoice or a customer to change it.
    RunInProcess([] {
        ASSERT_TRUE(RunProjectMethodByName("HeldRecords"));
        EXPECT_EQ(TextVariable("vCounts"), "1500;29");
        EXPECT_EQ(TextVariable("vHeld"), "");
    });
    done = true;
}

}  // namespace
}  // namespace kz::test
