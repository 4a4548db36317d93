// A data file for tables that the test defines in code.
//
//   const TableNumber people = DefineTable("People", {{"Id", FieldType::Longint, kFieldIndexed},
//                                                     {"Name", FieldType::Alpha}});
//   OpenData();
//   AddRecord(people, {7, Alpha("Ada")});
//
// The database works outside a process too; use RunInProcess where yielding matters.
#pragma once

#include <string>
#include <vector>

#include "db/engine/records/field_value.h"
#include "db/files/structure.h"
#include "support/engine_fixture.h"

namespace kz::test {

struct FieldSpec {
    const char* name;
    FieldType type;
    // Beside those that every field has.
    unsigned attributes = 0;
    std::vector<FieldSpec> subfields = {};
    TableNumber relatedTable = 0;
    FieldNumber relatedField = 0;
};

inline FieldValue Alpha(std::string_view text) {
    return PString80(text);
}

// The value as text, for comparing and for failure messages.
std::string Show(const FieldValue& value);

class DatabaseTest : public EngineTest {
protected:
    static constexpr size_t kSmallCache = 128 << 10;

    // Errors are not shown: see TakeError.
    DatabaseTest();
    // Ends the processes, closes a structure that the test opened, drops the data file unflushed,
    // forgets the tables and frees the engine's heap if the opening made one.
    ~DatabaseTest() override;

    static TableNumber DefineTable(PStringView name, const std::vector<FieldSpec>& fields);

    static std::string DataPath();
    static void OpenData(size_t cacheBytes = kSmallCache);
    // Closes it, which flushes and resets every process's tables, and opens it again.
    static void ReopenData(size_t cacheBytes = kSmallCache);

    // Sets the current record's fields from the first on; std::monostate skips one.
    static void SetFields(TableNumber table, const std::vector<FieldValue>& values);
    // Saves a new record and unloads it. kNoRecord when it was refused.
    static RecordNumber AddRecord(TableNumber table, const std::vector<FieldValue>& values);
    // Loads, changes, saves and unloads it.
    static bool ChangeRecord(TableNumber table, RecordNumber record,
                             const std::vector<FieldValue>& values);
    // Show of a stored field as the running process sees it; "-" when there is no such record.
    static std::string StoredValue(TableNumber table, RecordNumber record, FieldNumber field);

    // The record numbers of the current selection, in order.
    static std::vector<RecordNumber> Selected(TableNumber table);

    // ErrorVariable, which is cleared.
    static int TakeError();
    static void ExpectSoundDataFile();
};

}  // namespace kz::test
