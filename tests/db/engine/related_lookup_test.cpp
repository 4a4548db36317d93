#include "db/engine/queries/related_lookup.h"

#include "db/engine/selections/current_selection.h"
#include "shell/processes/process_record.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

using RelatedLookup = DatabaseTest;

// A search that stops part of the way must not answer with what it had found so far, nor with the
// selection that the table had before.
TEST_F(RelatedLookup, AStoppedSearchAnswersNoRecordAndSelectsNothing) {
    const TableNumber people = DefineTable("People", {{"Name", FieldType::Alpha, kFieldIndexed}});
    OpenData();
    // Enough matches for the search to look at its stop flag on the way.
    constexpr int kMatches = 3000;
    for (int i = 0; i < kMatches; ++i) AddRecord(people, {Alpha("Smith")});
    AddRecord(people, {Alpha("Jones")});
    SelectAllRecords(people);

    CurrentProcess->abortRequested = true;
    EXPECT_EQ(LookUpRelatedRecord(1, people, kNoListField, Alpha("Smith")), kNoRecord);
    CurrentProcess->abortRequested = false;
    EXPECT_EQ(Selected(people), std::vector<RecordNumber>{});
    EXPECT_EQ(TakeError(), 0) << "a stop is not an error";

    EXPECT_EQ(LookUpRelatedRecord(1, people, kNoListField, Alpha("Jones")), kMatches);
    EXPECT_EQ(Selected(people), std::vector<RecordNumber>{kMatches});
}

}  // namespace
}  // namespace kz::test
