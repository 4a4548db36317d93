/*
 * Builds tables from short specs, keeps their data file in the scratch folder and moves records
 * through the table's current record: load, set the fields, save, unload. Stored values are read
 * back through a buffer of their own. The helpers are static because they work on the engine's
 * global state, which the destructor clears so that the next test starts without it.
 */
#include "support/database_fixture.h"

#include <sstream>

#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/close_database.h"
#include "language/errors.h"
#include "shell/shell_services.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// Works through nested specs by calling itself: once a field is appended and has a subtable, its
// subfields go into that subtable.
void AppendFields(FieldArray& fields, const std::vector<FieldSpec>& specs) {
    for (const FieldSpec& spec : specs) {
        FieldDescriptor field;
        field.name = spec.name;
        field.type = spec.type;
        field.alphaLength = spec.type == FieldType::Alpha ? kMaxAlphaLength : 0;
        // Adds to the attributes that a new descriptor starts with instead of replacing them.
        field.attributes |= static_cast<uint16_t>(spec.attributes);
        field.relatedTable = spec.relatedTable;
        field.relatedField = spec.relatedField;
        // `field` has been moved from, so the stored descriptor is looked up by the number that
        // Append answers.
        const FieldDescriptor& added = fields.Field(fields.Append(std::move(field)));
        if (added.subtable) AppendFields(*added.subtable, spec.subfields);
    }
}

}  // namespace

std::string Show(const FieldValue& value) {
    std::ostringstream text;
    // With the default of 6 digits, 1234567.5 would show as 1.23457e+06.
    text.precision(15);
    if (const auto* date = std::get_if<Date>(&value)) {
        // Months and days are not padded: the fifth of March 2024 shows as 2024-3-5.
        text << date->year << '-' << date->month << '-' << date->day;
    } else if (const auto* eightBytes = std::get_if<int64_t>(&value)) {
        text << *eightBytes;
    } else if (std::holds_alternative<PString80>(value) ||
               std::holds_alternative<ByteSpan>(value)) {
        text << FieldValueText(value);
    } else if (!std::holds_alternative<std::monostate>(value)) {
        text << FieldValueNumber(value);
    }
    return text.str();
}

DatabaseTest::DatabaseTest() {
    CurrentErrorPresenter = [](const ErrorNotice&) { return true; };
}

// Processes end first, while the tables and files they may be using still exist. The data file is
// deleted last, after it has been let go.
DatabaseTest::~DatabaseTest() {
    EndAllProcesses();
    if (StructureOpen) CloseDatabaseFiles();
    AbandonDataFile();
    TableDirectory.clear();
    // Opening a structure made the engine's heap, which the quit would have freed after the files.
    ReleaseEngineHeap();
    std::filesystem::remove(DataPath());
}

TableNumber DatabaseTest::DefineTable(PStringView name, const std::vector<FieldSpec>& fields) {
    const TableNumber table = AppendTable(name);
    AppendFields(TableFields(table), fields);
    return table;
}

std::string DatabaseTest::DataPath() {
    return ScratchFolder() / "Test.KZD";
}

void DatabaseTest::OpenData(size_t cacheBytes) {
    ASSERT_EQ(OpenDataFile(DataPath(), {cacheBytes}), kNoError);
}

void DatabaseTest::ReopenData(size_t cacheBytes) {
    // A failed ASSERT leaves only this helper, so the file is not opened again, but the calling
    // test goes on.
    ASSERT_EQ(CloseDataFile(), kNoError);
    OpenData(cacheBytes);
}

void DatabaseTest::SetFields(TableNumber table, const std::vector<FieldValue>& values) {
    const RecordPtr record = TableStateOf(table).record;
    ASSERT_TRUE(record);
    FieldNumber field = 0;
    for (const FieldValue& value : values) {
        // Counted before the skip, so a skipped value still takes up its field: {7,
        // std::monostate(), Alpha("Ada")} sets fields 1 and 3.
        ++field;
        if (std::holds_alternative<std::monostate>(value)) continue;
        ASSERT_EQ(SetRecordFieldValue(*record, field, value), kNoError) << "field " << field;
    }
}

RecordNumber DatabaseTest::AddRecord(TableNumber table, const std::vector<FieldValue>& values) {
    LoadRecord(kNewRecord, table);
    SetFields(table, values);
    // The number is read while the record is still the current one, before it is unloaded.
    const RecordNumber record = SaveRecord(table) ? TableStateOf(table).recordNumber : kNoRecord;
    UnloadCurrentRecord(table);
    return record;
}

bool DatabaseTest::ChangeRecord(TableNumber table, RecordNumber record,
                                const std::vector<FieldValue>& values) {
    // False means either that the record could not be loaded or that the save was refused. A
    // refused record is unloaded as well.
    if (!LoadRecord(record, table)) return false;
    SetFields(table, values);
    const bool saved = SaveRecord(table);
    UnloadCurrentRecord(table);
    return saved;
}

std::string DatabaseTest::StoredValue(TableNumber table, RecordNumber record, FieldNumber field) {
    const RecordPtr buffer = ReadRecordIntoBuffer(record, table);
    // "-" sets a missing record apart from an empty value, which Show gives as "".
    return buffer ? Show(GetRecordFieldValue(*buffer, field)) : "-";
}

std::vector<RecordNumber> DatabaseTest::Selected(TableNumber table) {
    const Selection& selection = TableStateOf(table).selection;
    std::vector<RecordNumber> records;
    for (int32_t i = 0; i < selection.Count(); ++i) records.push_back(selection.At(i));
    return records;
}

int DatabaseTest::TakeError() {
    return std::exchange(ErrorVariable, kNoError);
}

void DatabaseTest::ExpectSoundDataFile() {
    // Comparing with an empty list, and not just testing for one, makes a failure print the
    // problems found.
    EXPECT_EQ(CheckDataFile(), std::vector<std::string>());
}

}  // namespace kz::test
