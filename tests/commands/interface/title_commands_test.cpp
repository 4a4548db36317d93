// The commands that give tables and fields the titles and the order in which lists present them.
#include <gtest/gtest.h>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

class TitleCommands : public LanguageTest {
protected:
    TitleCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: integer}
      - {name: City, type: alpha}
  - {name: Orders, fields: [{name: Total, type: real}]}
  - {name: Items, fields: [{name: Label, type: alpha}]}
)"),
                  "");
        InitTableTitles();
    }
    ~TitleCommands() override { ResetTableTitles(); }

    // "title:table" for each entry, in order.
    static std::string Listed() {
        std::string listed;
        for (const TableTitle& entry : TableTitles()) {
            if (!listed.empty()) listed += " ";
            listed += entry.title.ToString() + ":" + std::to_string(entry.table);
        }
        return listed;
    }
};

constexpr std::string_view kDeclare = R"(DeclareTextArray(aTitles; 3)
DeclareLongintArray(aNumbers; 3)
)";

TEST_F(TitleCommands, TablesTakeTheirTitlesInTheOrderGivenAndTheOthersLoseTheirs) {
    RunInProcess([] {
        EXPECT_EQ(RunMethod(std::string(kDeclare) + "aTitles{1} := \"Sales\"\naNumbers{1} := 2\n"
                                                    "aTitles{2} := \"Nowhere\"\naNumbers{2} := 9\n"
                                                    "aTitles{3} := \"Clients\"\naNumbers{3} := 1\n"
                                                    "SetTableTitles(aTitles; aNumbers)"),
                  "undefined");
        EXPECT_EQ(Listed(), "Sales:2 Clients:1");
        EXPECT_EQ(
            RunMethod(
                std::string(kDeclare) +
                "aTitles{1} := \"Goods\"\naNumbers{1} := 3\nDeclareLongintArray(aNumbers; 1)\n"
                "SetTableTitles(aTitles; aNumbers)"),
            "undefined");
        EXPECT_EQ(Listed(), "Goods:3");
    });
}

TEST_F(TitleCommands, FieldTitlesKeepOnlyTheFieldsOfTheTable) {
    RunInProcess([] {
        EXPECT_EQ(RunMethod(std::string(kDeclare) + "aTitles{1} := \"Town\"\naNumbers{1} := 3\n"
                                                    "aTitles{2} := \"None\"\naNumbers{2} := 0\n"
                                                    "aTitles{3} := \"Years\"\naNumbers{3} := 2\n"
                                                    "SetFieldTitles([People]; aTitles; aNumbers)"),
                  "undefined");
        const TableTitle* entry = FindTableTitle(TableFields(1));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->fields.has_value());
        ASSERT_EQ(entry->fields->size(), 2u);
        EXPECT_EQ((*entry->fields)[0].title, "Town");
        EXPECT_EQ((*entry->fields)[0].field, 3);
        EXPECT_EQ((*entry->fields)[1].title, "Years");
        EXPECT_EQ((*entry->fields)[1].field, 2);
    });
}

TEST_F(TitleCommands, ArraysOfTheWrongKindAreRefused) {
    RunInProcess([] {
        EXPECT_EQ(RunMethod("DeclareLongintArray(aTitles; 1)\nDeclareLongintArray(aNumbers; 1)\n"
                            "SetTableTitles(aTitles; aNumbers)"),
                  Error(SyntaxError::ArrayExpected));
        EXPECT_EQ(RunMethod("DeclareTextArray(aTitles; 1)\nDeclareTextArray(aNumbers; 1)\n"
                            "SetFieldTitles([People]; aTitles; aNumbers)"),
                  Error(SyntaxError::ArrayExpected));
        EXPECT_EQ(Listed(), "");
    });
}

}  // namespace
}  // namespace kz::test
