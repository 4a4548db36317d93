// A list row of a table with an automatic relation to another shows its own related record: each
// row's record is loaded with its related one before the row's display methods run and it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Orders
    fields:
      - {name: Number, type: longint}
      - name: Customer
        type: longint
        relation: {table: Customers, field: Id, automatic: one}
    forms: [forms/orders.yaml]
    output form: Order list
  - name: Customers
    fields:
      - {name: Id, type: longint, unique: true}
      - {name: Name, type: alpha}
)";

// The row's method notes the customer that each row shows.
constexpr std::string_view kOrderList = R"(name: Order list
method: orders.txt
bands: [20, 40, 45]
objects:
  - {field: Number, at: [22, 10], width: 60, framed: false}
  - {field: Name, table: Customers, at: [22, 80], width: 120, framed: false}
)";

constexpr std::string_view kRowMethod = R"(If (GetFormEventCode = 8)
    vLog := vLog + ConvertToText([Orders]Number) + [Customers]Name + ";"
EndIf
)";

// Three customers; the orders name them out of order, and the last order names the first.
constexpr std::string_view kFill = R"(For ($i; 1; 3)
    CreateRecord([Customers])
    [Customers]Id := $i
    [Customers]Name := ExtractSubstring("AnnBobCyd"; $i * 3 - 2; 3)
    SaveRecord([Customers])
EndFor
For ($i; 1; 4)
    CreateRecord([Orders])
    [Orders]Number := $i
    [Orders]Customer := ConvertToNumber(ExtractSubstring("2311"; $i; 1))
    SaveRecord([Orders])
EndFor
)";

class ListRelatedRecords : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/orders.yaml", std::string(kOrderList)},
                          {"forms/orders.txt", std::string(kRowMethod)},
                          {"methods/Fill.txt", std::string(kFill)},
                          {"methods/List.txt",
                           "vLog := \"\"\nAllRecords([Orders])\nDisplaySelection([Orders])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Fill")); });
        AttachDesktop();
    }
};

TEST_F(ListRelatedRecords, EachRowShowsItsOwnRelatedRecord) {
    static std::string log;
    const ProcessNumber list = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("List"));
        ErrorVariable = 0;
        log = TextVariable("vLog");
    });
    RunUntil([] {
        const FormWindow* window = FindFormWindowOf(toolbox::FrontWindow());
        return window != nullptr && window->drawn && toolbox::FrontWindow()->updateRegion.IsEmpty();
    });
    SaveScreenshot("list_related_records");
    Type("\x1b");
    RunUntilEnded(list);
    // The rows in order, each with its own customer; later drawings repeat them.
    EXPECT_EQ(log.substr(0, 20), "1Bob;2Cyd;3Ann;4Ann;") << log;
}

}  // namespace
}  // namespace kz::test
