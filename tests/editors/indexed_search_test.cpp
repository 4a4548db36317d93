// The search by indexed fields worked by a scripted user: the values typed into the entries of the
// indexed fields select the records that have all of them.
#include <gtest/gtest.h>

#include <string>

#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "editors/query_editors.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "support/database_fixture.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

enum PartField : FieldNumber { kName = 1, kSize = 2, kPrice = 3, kCode = 4 };

// The Cancel button, from the bottom right corner of the window in front.
constexpr Point kCancelFromCorner{-25, -130};

class IndexedSearch : public DatabaseTest {
protected:
    IndexedSearch() {
        UseProgramResources();
        parts = DefineTable("Parts", {{"Name", FieldType::Alpha, kFieldIndexed},
                                      {"Size", FieldType::Longint, kFieldIndexed},
                                      {"Price", FieldType::Real},
                                      {"Code", FieldType::Integer, kFieldIndexed}});
        plain = DefineTable("Notes", {{"Text", FieldType::Alpha}});
        OpenData();
        const struct {
            const char* name;
            int32_t size;
            int32_t code;
        } rows[] = {{"bolt", 10, 1}, {"nut", 10, 2}, {"bolt", 20, 3}, {"washer", 5, 4}};
        for (const auto& [name, size, code] : rows)
            AddRecord(parts, {Alpha(name), size, 1.5, code});
    }

    struct Outcome {
        std::string found;
        int16_t ok = -1;
    };

    // Runs the window with the script given so far, from a selection of every part.
    Outcome Search(TableNumber table) {
        Outcome outcome;
        RunInProcess([&] {
            SelectAllRecords(parts);
            RunIndexedSearchDialog(table);
            outcome.ok = CurrentProcess->okFlag;
            for (const RecordNumber record : Selected(parts))
                outcome.found += StoredValue(parts, record, kName) + ":" +
                                 StoredValue(parts, record, kSize) + " ";
        });
        return outcome;
    }

    TableNumber parts = 0;
    TableNumber plain = 0;
};

constexpr const char* kEveryPart = "bolt:10 nut:10 bolt:20 washer:5 ";

TEST_F(IndexedSearch, TheTypedValuesSelectTheRecordsThatHaveThemAll) {
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"bolt\t10\r", "bolt:10 "},
        {"bolt\r", "bolt:10 bolt:20 "},
        {"\t10\r", "bolt:10 nut:10 "},
        // Tab after the page's last entry comes back to its first.
        {"\t\t\twasher\r", "washer:5 "},
        {"\t\t3\r", "bolt:20 "},
        // A size that is no number matches nothing.
        {"\tten\r\r", ""},
        // With nothing typed the selection stays as it was.
        {"\r", kEveryPart},
    };
    for (const auto& [typed, found] : cases) {
        user::Type(typed);
        const Outcome outcome = Search(parts);
        EXPECT_EQ(outcome.found, found) << typed;
        EXPECT_EQ(outcome.ok, 1) << typed;
    }
}

TEST_F(IndexedSearch, AFieldWhoseIndexIsNotReadyIsSearchedThroughItsRecords) {
    user::Type("bolt\t10");
    user::Then([this] {
        SaveScreenshot("indexed_search");
        TableFields(parts).Field(kSize).Set(kFieldIndexPending);
    });
    user::Type("\r");
    const Outcome outcome = Search(parts);
    EXPECT_EQ(outcome.found, "bolt:10 ");
    EXPECT_EQ(outcome.ok, 1);
}

// A part saved inside the transaction that is under way is found with the others.
TEST_F(IndexedSearch, APartOfTheTransactionUnderWayIsFound) {
    user::Type("bolt\r");
    std::string found;
    RunInProcess([&] {
        StartTransaction();
        AddRecord(parts, {Alpha("bolt"), int32_t{30}, 2.5, int32_t{5}});
        SelectAllRecords(parts);
        RunIndexedSearchDialog(parts);
        for (const RecordNumber record : Selected(parts))
            found += StoredValue(parts, record, kSize) + " ";
        CancelTransaction();
    });
    EXPECT_EQ(found, "10 20 30 ");
}

TEST_F(IndexedSearch, CancellingLeavesTheSelectionAndClearsOK) {
    user::Type("bolt");
    user::Then([] {
        const Point corner = toolbox::FrontWindow()->contentRegion.Bounds().BottomRight();
        user::Click({static_cast<int16_t>(corner.v + kCancelFromCorner.v),
                     static_cast<int16_t>(corner.h + kCancelFromCorner.h)});
    });
    const Outcome outcome = Search(parts);
    EXPECT_EQ(outcome.found, kEveryPart);
    EXPECT_EQ(outcome.ok, 0);
}

TEST_F(IndexedSearch, ATableWithoutIndexedFieldsSaysSoAndClearsOK) {
    user::Type("\r");  // answers the message
    const Outcome outcome = Search(plain);
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.found, kEveryPart);
}

}  // namespace
}  // namespace kz::test
