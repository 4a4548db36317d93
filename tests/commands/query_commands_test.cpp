#include <gtest/gtest.h>

#include "db/engine/process_state.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "selection_runs.h"
#include "support/application_text.h"

namespace kz {
namespace {

using enum SyntaxError;

// Cy 7, Ada 36 a member, Bob 41, Dee 36 a member: records 0 to 3, all selected.
class QueryCommands : public test::SelectionTest {
protected:
    QueryCommands() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha, indexed: true}
      - {name: Age, type: longint, indexed: true}
      - {name: Member, type: boolean}
      - {name: Notes, type: text}
      - {name: Score, type: real, indexed: true}
)"),
                  "");
        AddRecord(people_, {test::Alpha("Cy"), 7, false});
        AddRecord(people_, {test::Alpha("Ada"), 36, true});
        AddRecord(people_, {test::Alpha("Bob"), 41, false});
        AddRecord(people_, {test::Alpha("Dee"), 36, true});
        CurrentDatabaseState().defaultTable = people_;
    }

    std::string Found(std::string_view source) { return SelectionAfter(people_, source); }

    void ExpectFound(const std::vector<Case>& cases) {
        for (const auto& [source, expected] : cases) EXPECT_EQ(Found(source), expected) << source;
    }

    const TableNumber people_ = 1;
};

TEST_F(QueryCommands, LinesBuiltOneAtATime) {
    ExpectFound({
        {"QueryLine([People]; [People]Age; \"=\"; 36)", "13"},
        {"QueryLine([People]Age; \">=\"; \"36\")", "123"},
        {"QueryLine([People]Age; <; 36)", "0"},
        {"QueryLine([People]Age; \"~\"; 41)", "2"},
        {"QueryLine(#; [People]Age; \"=\"; 7)", "0"},
        {"QueryLine([People]Age; \">\"; 30; *)\nQueryLine(|; [People]Name; \"=\"; \"c@\"; *)\n"
         "QueryLine(&; [People]Member; \"=\"; True)",
         "13"},
        {"QueryLine([People]Age; \"=\"; 36; *)\nQueryLine(#; [People]Name; \"=\"; \"dee\")", "1"},
        {"QueryLine([People]Member; \"=\"; \"True\")", "13"},
        {"QueryLine([People]Member; \"=\"; \"nope\")", "02"},
        {"QueryLine([People]Age; \"=\"; '2024-01-01')", Error(WrongValueType)},
        {"QueryLine([People]Name; \"=\"; 7)", Error(WrongValueType)},
        {"QueryLine([People]; 7; \"=\"; 7)", Error(FieldExpected)},
    });
    // The list that ran is replaced by the next line.
    ExpectFound({{"QueryLine([People]Age; \"=\"; 7)\nQueryLine([People]Age; \"=\"; 41)", "2"}});
    CurrentDatabaseState().defaultTable = 0;
    EXPECT_EQ(Found("QueryLine([People]Age; \"=\"; 7)"), Error(NoDefaultTable));
}

TEST_F(QueryCommands, WithinTheSelectionAndByFormula) {
    ExpectFound({
        {"QueryLine([People]Age; \"=\"; 36)\nQueryLineInSelection([People]Name; \"=\"; \"d@\")",
         "3"},
        {"Query([People]; [People]Age > 30)", "123"},
        {"Query([People]Age > 30 & [People]Member)", "13"},
        {"Query([People]; [People]Age > 30)\nQueryInSelection([People]; [People]Name # \"bob\")",
         "13"},
        {"Query([People]; [People]Age < 40)\nQueryByScan([People]; [People]Name = \"@y\")", "0"},
        {"Query([People])", Error(kNotAvailable)},
        {"RunQueryEditor([People])", Error(kNotAvailable)},
    });
    EXPECT_EQ(RunMethod("Query([People]; [People]Age > 30)\n$0 := RecordNumber([People])"), "1");
}

// A search that takes a formula's comparisons of texts for the whole formula finds what the
// formula, run on each record, finds.
TEST_F(QueryCommands, FormulasOnTextsFindWhatTheOperatorFinds) {
    const Case cases[] = {
        {"[People]Name = \"ADA\"", "1"},
        {"[People]Name = \"@e@\"", "3"},
        {"[People]Name = \"b@\"", "2"},
        {"([People]Name = \"cy\") | ([People]Name = \"DEE\")", "03"},
        {"([People]Name = \"@\") & ([People]Age = 36)", "13"},
        {"[People]Notes = \"\"", "0123"},
        {"[People]Name > \"b\"", "023"},
    };
    for (const auto& [formula, expected] : cases) {
        EXPECT_EQ(Found("Query([People]; " + formula + ")"), expected) << formula;
        EXPECT_EQ(Found("QueryByScan([People]; " + formula + ")"), expected) << formula;
    }
}

// Values past the first 80 characters count as much as the others.
TEST_F(QueryCommands, LongValuesAreComparedWhole) {
    const std::string common(80, 'x');
    const std::string longer = common + "ada";
    const auto text = [](const std::string& bytes) {
        return ByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    const std::monostate keep;
    ASSERT_TRUE(ChangeRecord(people_, 0, {test::Alpha(common)}));
    ASSERT_TRUE(ChangeRecord(people_, 1, {keep, keep, keep, text(longer)}));
    ASSERT_TRUE(ChangeRecord(people_, 2, {keep, keep, keep, text(common)}));
    ExpectFound({
        {R"(QueryLine([People]Notes; "="; ("x" * 80) + "ada"))", "1"},
        {R"(QueryLine([People]Notes; "#"; ("x" * 80) + "ada"))", "023"},
        {R"(QueryLine([People]Notes; "="; "x" * 80))", "2"},
        {R"(QueryLine([People]Notes; ">"; ("x" * 80) + "a"))", "1"},
        {R"(QueryLine([People]Name; "="; ("x" * 80) + "y"))", ""},
        {R"(QueryLine([People]Name; "<"; ("x" * 80) + "y"))", "0123"},
    });
}

// Near the edge of the comparison precision a search through the index finds what the language
// calls equal. The difference from 0.0000009 of the first is rounded to exactly the precision; the
// second is one real further out; the third lies between them and 0.0000009 - the precision.
TEST_F(QueryCommands, SearchesOnRealsAgreeWithTheLanguageAtThePrecision) {
    const std::monostate keep;
    ASSERT_TRUE(ChangeRecord(people_, 0, {keep, keep, keep, keep, -0x1.ad7f29abcaf4fp-24}));
    ASSERT_TRUE(ChangeRecord(people_, 1, {keep, keep, keep, keep, -0x1.ad7f29abcaf50p-24}));
    ASSERT_TRUE(ChangeRecord(people_, 2, {keep, keep, keep, keep, -0x1.ad7f29abcaf4cp-24}));
    for (const char* comparison : {"=", "#", "<", "<=", ">", ">="}) {
        const std::string formula =
            std::string("([People]; [People]Score ") + comparison + " 0.0000009)";
        EXPECT_EQ(Found("Query" + formula), Found("QueryByScan" + formula)) << formula;
    }
    EXPECT_EQ(Found("Query([People]; [People]Score = 0.0000009)"), "023");
    EXPECT_EQ(Found("Query([People]; [People]Score < 0.0000009)"), "1");
}

TEST_F(QueryCommands, DestinationsAndLimits) {
    EXPECT_EQ(Found("SetQueryDestination(1; \"Old\")\nQuery([People]; [People]Age > 30)"), "0123");
    EXPECT_EQ(CountNamedSetRecords("Old"), 3);
    EXPECT_EQ(RunMethod("SetQueryDestination(3; $n)\nQuery([People]; [People]Age = 36)\n$0 := $n"),
              "2");
    EXPECT_EQ(Found("SetQueryDestination(1; \"\")\nQuery([People]; [People]Age = 41)"), "2");
    EXPECT_EQ(Found("SetQueryDestination(0)\nSetQueryLimit(1)\nQuery([People]; [People]Age > 8)"),
              "1");
    EXPECT_EQ(Found("SetQueryLimit(0)\nQuery([People]; [People]Age > 8)"), "123");
}

// Members Ada (1), Bob (2) and Cy (3); each loan loads its member automatically.
class QueriesOverRelatedTables : public test::SelectionTest {
protected:
    QueriesOverRelatedTables() {
        EXPECT_EQ(test::OpenTables(R"(  - name: Members
    fields: [{name: Id, type: longint, indexed: true}, {name: Name, type: alpha}]
  - name: Loans
    fields:
      - {name: Member, type: longint, relation: {table: Members, field: Id, automatic: one}}
      - {name: Amount, type: real}
)"),
                  "");
        AddRecord(members_, {1, test::Alpha("Ada")});
        AddRecord(members_, {2, test::Alpha("Bob")});
        AddRecord(members_, {3, test::Alpha("Cy")});
        for (const auto& [member, amount] : {std::pair{1, 10.0}, {2, 5.0}, {1, 20.0}, {2, 1.5}}) {
            AddRecord(loans_, {member, amount});
        }
    }

    const TableNumber members_ = 1;
    const TableNumber loans_ = 2;
};

// Each member's loans are found through the loan's own field and through its related member, which
// loads each loan's member as the search goes.
TEST_F(QueriesOverRelatedTables, ALoopOverOneTableQueryingTheOtherSeesEveryRecord) {
    for (const char* search :
         {"[Loans]Member = $id", "[Members]Id = $id", "[Members]Name = $name"}) {
        EXPECT_EQ(RunMethod("AllRecords([Members])\n$0 := \"\"\n"
                            "For ($i; 1; RecordsInSelection([Members]))\n"
                            "GotoSelectedRecord([Members]; $i)\n$id := [Members]Id\n"
                            "$name := [Members]Name\nQuery([Loans]; " +
                            std::string(search) +
                            ")\n$0 := $0 + [Members]Name + \" \" + "
                            "ConvertToText(ComputeSum([Loans]Amount)) + \";\"\nEndFor"),
                  "Ada 30;Bob 6.5;Cy 0;")
            << search;
    }
}

TEST_F(QueriesOverRelatedTables, SearchesAndSortsLeaveTheRelatedTableAsItWas) {
    // The related record still decides what matches and in which order; fields without an index
    // are searched as well as the others.
    const Case cases[] = {
        {"Query([Loans]; [Members]Name = \"Bob\")", "13"},
        {"Query([Loans]; [Loans]Amount > 2)", "012"},
        {"Query([Loans]; ([Loans]Amount >= 5) & ([Loans]Member = 2))", "1"},
        {"Query([Loans]; ([Loans]Amount < 2) | ([Loans]Member = 1))", "023"},
        {"Query([Loans]; ([Loans]Amount = 10) & ([Members]Name = \"Ada\"))", "0"},
        {"SetQueryLimit(2)\nQuery([Loans]; [Loans]Amount > 2)\nSetQueryLimit(0)", "01"},
        {"QueryByScan([Loans]; [Members]Name # \"Ada\")", "13"},
        {"OrderBy([Loans]; \"\" + [Members]Name; >; [Loans]Amount; <)", "2013"},
    };
    for (const auto& [search, expected] : cases) {
        (void)SelectAllRecords(loans_);
        (void)SelectAllRecords(members_);
        EXPECT_EQ(RunMethod("GotoSelectedRecord([Members]; 3)\n" + std::string(search) +
                            "\n$0 := ConvertToText(RecordsInSelection([Members])) + [Members]Name"),
                  "3Cy")
            << search;
        std::string found;
        for (const RecordNumber record : Selected(loans_)) found += std::to_string(record);
        EXPECT_EQ(found, expected) << search;
    }
}

}  // namespace
}  // namespace kz
