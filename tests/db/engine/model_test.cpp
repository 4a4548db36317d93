// Several processes do random work on one table through a cache of a few pages, and everything that
// they see is compared with a plain model.
#include <map>
#include <random>
#include <set>

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/queries/query.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "platform/scope_guard.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

constexpr int kProcesses = 4;
constexpr int32_t kIds = 400;

enum : FieldNumber { kId = 1, kRank, kName, kAmount, kText };

struct Row {
    int32_t rank;
    std::string name;
    double amount;
    std::string text;
};
using Rows = std::map<int32_t, Row>;
using Ids = std::vector<int32_t>;

// The model has three layers: `flushed` is what the file must hold after it is abandoned, `stored`
// is what is committed, and one Changes for each process is what its open transaction adds on top.
// Save and Delete do the same work on the table and, through Note, on the model. End then merges a
// process's layer into `stored` or drops it.
class Model : public DatabaseTest {
protected:
    // What a process's transaction has done: nothing in place of a row for one it has deleted.
    struct Changes {
        bool open = false;
        std::map<int32_t, std::optional<Row>> rows;
        // The ids of the stored records among them, which it holds.
        std::set<int32_t> held;
    };

    // Out of 100 draws, 55 save, 15 delete, 15 query and 2 flush. Draws 87 to 91 start a
    // transaction, or end the open one, which is validated two times in three. The rest leave
    // things as they are.
    void Step(Changes& own) {
        const unsigned choice = Below(100);
        if (choice < 55) return Save(own);
        if (choice < 70) return Delete(own);
        if (choice < 85) return QueryAndSort(own);
        if (choice < 87) return Flush();
        if (own.open) return choice < 92 ? End(own, Below(3) != 0) : void();
        if (choice < 92) StartTransaction();
        own.open = InTransaction();
    }

    void Flush() {
        ASSERT_EQ(FlushDataFile(), kNoError);
        flushed = stored;
    }

    void ExpectAllRecords() {
        SelectAllRecords(table);
        ASSERT_EQ(Selected(table).size(), stored.size());
        for (const RecordNumber record : Selected(table)) {
            const Row& row = stored[IdOf(record)];
            EXPECT_EQ(std::stoi(StoredValue(table, record, kRank)), row.rank);
            EXPECT_EQ(StoredValue(table, record, kName), row.name);
            EXPECT_EQ(std::stod(StoredValue(table, record, kAmount)), row.amount);
            EXPECT_EQ(StoredValue(table, record, kText), row.text);
        }
        ExpectSoundDataFile();
    }

    unsigned Below(unsigned limit) { return static_cast<unsigned>(random_() % limit); }

    Rows stored;
    Rows flushed;
    std::array<Changes, kProcesses> changes;
    const TableNumber table =
        DefineTable("Rows", {{"Id", FieldType::Longint, kFieldIndexed | kFieldUnique},
                             {"Rank", FieldType::Longint, kFieldIndexed},
                             {"Name", FieldType::Alpha, kFieldIndexed},
                             {"Amount", FieldType::Real},
                             {"Text", FieldType::Text}});

private:
    Rows View(const Changes& own) const {
        Rows view = stored;
        for (const auto& [id, row] : own.rows) row ? void(view[id] = *row) : void(view.erase(id));
        return view;
    }

    // Another process has stored an id that this one has created too: it sees both, and will fail.
    bool HasConflict(const Changes& own) const {
        return std::ranges::any_of(own.rows, [&](const auto& entry) {
            return entry.second && stored.contains(entry.first) && !own.held.contains(entry.first);
        });
    }

    // `own` is told apart by its address, so it must be the element of `changes` itself; a copy
    // would find its own ids held by another.
    bool IsHeldByAnother(int32_t id, const Changes& own) const {
        return std::ranges::any_of(changes, [&](const Changes& other) {
            return &other != &own && other.held.contains(id);
        });
    }

    int32_t IdOf(RecordNumber record) const { return std::stoi(StoredValue(table, record, kId)); }

    // Takes the first match, so an id must not be there twice. Save and Delete therefore end a
    // conflicting transaction before they look for an id.
    RecordNumber Find(int32_t id) const {
        RunQuery(table, {{.field = kId, .comparison = QueryOperator::Equal, .value = id}});
        return GetSelectedRecordNumber(0, table);
    }

    // Outside a transaction the change is committed at once. Inside one, an id is held from the
    // first touch of its stored row, which must be tested before `rows` gets its entry. Say 7 is
    // not stored: creating and then deleting it leaves no entry, whereas deleting a stored 7
    // leaves an empty one that hides the row in View.
    void Note(Changes& own, int32_t id, const std::optional<Row>& row) {
        if (!own.open) return row ? void(stored[id] = *row) : void(stored.erase(id));
        if (stored.contains(id) && !own.rows.contains(id)) own.held.insert(id);
        own.rows[id] = row;
        if (!row && !own.held.contains(id)) own.rows.erase(id);
    }

    void Save(Changes& own) {
        if (HasConflict(own)) return End(own, true);
        const auto id = static_cast<int32_t>(Below(kIds));
        // Names are at most 69 equal letters and a z. About one text in ten may be up to 8,999
        // bytes long, the others stay below 200. The letter of the text follows from the id, so a
        // text that ended up under a neighbouring id can be noticed.
        const Row row{int32_t(Below(20)), std::string(Below(70), char('a' + Below(4))) + "z",
                      Below(1000) / 4.0,
                      std::string(Below(10) == 0 ? Below(9000) : Below(200), char('a' + id % 26))};
        const std::vector<FieldValue> values{id, row.rank, Alpha(row.name), row.amount,
                                             AsBytes(row.text)};
        const RecordNumber record = Find(id);
        const bool saved = record == kNoRecord ? AddRecord(table, values) != kNoRecord
                                               : ChangeRecord(table, record, values);
        // An id that isn't found can't be held by another process, since held ids stay in `stored`
        // until their holder's transaction is validated. Adding must therefore succeed.
        ASSERT_EQ(saved, !IsHeldByAnother(id, own) || IsTransactionRecord(record));
        if (saved) Note(own, id, row);
    }

    void Delete(Changes& own) {
        if (HasConflict(own)) return End(own, true);
        const auto id = static_cast<int32_t>(Below(kIds));
        const RecordNumber record = Find(id);
        ASSERT_EQ(record != kNoRecord,
                  own.rows.contains(id) ? own.rows[id].has_value() : stored.contains(id));
        if (record == kNoRecord) return;
        const ResultCode result = DeleteRecord(table, record);
        UnloadCurrentRecord(table);
        ASSERT_EQ(result, IsHeldByAnother(id, own) ? kRecordInUse : kNoError);
        if (result == kNoError) Note(own, id, std::nullopt);
    }

    // Only a transaction with rows can conflict, and Note records rows only while one is open, so
    // callers that come here on a conflict do have a transaction to end. A failed validation
    // leaves `stored` as it was; its error is taken here because the test expects none after a
    // step.
    void End(Changes& own, bool validate) {
        if (!validate) {
            CancelTransaction();
        } else if (HasConflict(own)) {
            EXPECT_FALSE(ValidateTransaction());
            EXPECT_EQ(TakeError(), kDuplicateKey);
        } else {
            EXPECT_TRUE(ValidateTransaction());
            stored = View(own);
        }
        own = {};
    }

    // (rank >= r or name = prefix@) except amount < a, by rank downwards and then by id.
    void QueryAndSort(Changes& own) {
        if (HasConflict(own)) return End(own, true);
        const auto rank = static_cast<int32_t>(Below(20));
        const std::string prefix(Below(60), char('a' + Below(4)));
        const double amount = Below(250);
        // The lines apply from first to last: (A or B) except C. An empty prefix gives "@", which
        // matches every name. Names and prefixes are in lower case, so starts_with agrees with a
        // comparison that ignores case.
        ASSERT_TRUE(RunQuery(
            table, {{QueryConjunction::And, 0, {}, kRank, QueryOperator::GreaterOrEqual, rank},
                    {QueryConjunction::Or, 0, {}, kName, QueryOperator::Equal, Alpha(prefix + "@")},
                    {QueryConjunction::Except, 0, {}, kAmount, QueryOperator::Less, amount}}));
        ClearSortCriteria(table);
        AddSortCriterion(table, {.direction = SortDirection::Descending, .field = kRank});
        AddSortCriterion(table, {.field = kId});
        ASSERT_TRUE(SortSelection(table));
        Ids found;
        for (const RecordNumber record : Selected(table)) found.push_back(IdOf(record));

        Rows view = View(own);
        Ids expected;
        for (const auto& [id, row] : view) {
            if ((row.rank >= rank || row.name.starts_with(prefix)) && row.amount >= amount) {
                expected.push_back(id);
            }
        }
        // The map yields ids in ascending order and the stable sort keeps that among equal ranks:
        // ids 1, 2, 3 with ranks 5, 9, 5 become 2, 1, 3.
        std::ranges::stable_sort(expected, std::greater(),
                                 [&](int32_t id) { return view[id].rank; });
        ASSERT_EQ(found, expected);
    }

    std::mt19937 random_{1};
};

TEST_F(Model, ARandomRunAgreesWithIt) {
    OpenData(1);
    for (int round = 0; round < 6 && !HasFailure(); ++round) {
        std::vector<ProcessNumber> processes;
        for (Changes& own : changes) {
            processes.push_back(StartProcess([&] {
                // The model takes each step as one, so the processes take turns only between steps.
                const ScopedValue noSwitch(NoProcessSwitch, true);
                for (int step = 0; step < 120 && !HasFailure(); ++step) {
                    Step(own);
                    EXPECT_EQ(TakeError(), 0);
                    YieldToScheduler();
                }
                // Ending cancels what is open.
                own = {};
            }));
        }
        for (const ProcessNumber process : processes) RunUntilEnded(process);

        if (round % 2 == 0) Flush();
        AbandonDataFile();
        // Rounds 0, 2 and 4 flush at their end. After the others, what was committed since the
        // last flush is lost with the abandoned file, so the model has to go back as well before
        // the comparison.
        stored = flushed;
        OpenData(1);
        ExpectAllRecords();
    }
}

}  // namespace
}  // namespace kz::test
