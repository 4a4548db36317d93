/*
 * Sets up the state of one transfer and builds or binds its columns from the table's structure. A
 * new session starts with the language's delimiters and a name for a table it may create. For an
 * export the columns are then made from the table's fields; for an import the columns already
 * present are tied to the fields by position. Both steps read tableNumber, so it must be set
 * before them, and both ask the same test which field types can take part.
 */
#include "impexp/transfer_session.h"

#include "db/files/structure.h"
#include "foundation/resources.h"
#include "language/process_hooks.h"
#include "platform/toolbox/paths.h"

namespace kz {
namespace {

constexpr int16_t kNewTableNameList = 22;
constexpr int16_t kNewTableNameItem = 15;
// For an alpha column not bound to an alpha field, whose own length would otherwise decide.
constexpr int16_t kDefaultAlphaWidth = 80;
// Each as wide as the longest text of its type, so that no value is cut.
constexpr int16_t kRealWidth = 16;
constexpr int16_t kTextWidth = 80;
constexpr int16_t kDateWidth = 10;
constexpr int16_t kTimeWidth = 8;
constexpr int16_t kBooleanWidth = 10;
// -32768 takes 6 characters, and -2147483648 takes the 11 of a longint.
constexpr int16_t kIntegerWidth = 6;
constexpr int16_t kLongintWidth = 11;
constexpr int16_t kEightByteWidth = 20;

// Folds only A to Z; other characters must match exactly. Comparing the lengths first keeps the
// index inside both texts.
bool SameLetters(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) return false;
    for (size_t index = 0; index < first.size(); ++index) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(first[index]) != lower(second[index])) return false;
    }
    return true;
}

}  // namespace

bool IsTransferableFieldType(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time:
        case FieldType::EightByte: return true;
        default: return false;
    }
}

// Letter case does not matter, so "dbf" gives dBASE too. Fixed-width text is never the answer, as
// no extension stands for it.
FormatKind FormatKindOfPath(std::string_view path) {
    struct Extension {
        std::string_view letters;
        FormatKind kind;
    };
    static constexpr Extension kExtensions[] = {
        {"DIF", FormatKind::FormatDif},
        {"SLK", FormatKind::FormatSylk},
        {"DBF", FormatKind::FormatDbase},
        {"KZI", FormatKind::FormatKzie},
    };
    const std::string_view extension = ExtensionOf(path);
    for (const Extension& row : kExtensions) {
        if (SameLetters(row.letters, extension)) return row.kind;
    }
    return FormatKind::FormatTextDelimited;
}

ImportExportSession::ImportExportSession(bool fromCommand) : fromCommand(fromCommand) {
    newTableName = GetIndStringCached(kNewTableNameList, kNewTableNameItem).ToString();
    // With 3 tables in the structure the name ends in 4.
    newTableName += std::to_string(TableCount() + 1);
    ResetDelimiters();
}

// Works from platform and formatKind as they are at the call, so after a change of either it must
// run again. Delimiters and end-of-file text set before are lost.
void ImportExportSession::ResetDelimiters() {
    const Delimiters language = GetImportExportDelimiters();
    delimiters.field.assign(1, static_cast<char>(language.field));
    delimiters.record.assign(1, static_cast<char>(language.record));
    if (platform == TextPlatform::Windows && language.record == '\r') delimiters.record += '\n';
    if (formatKind == FormatKind::FormatTextFixed) delimiters.field.clear();
    endOfFileText.clear();
}

int16_t ImportExportSession::GetDefaultWidth(const TransferColumn& column) const {
    switch (column.type) {
        case FieldType::Alpha: {
            // An alpha field of length 20 gives 20; a variable's column, or a field that is not
            // found, gives 80.
            const FieldDescriptor* field =
                column.IsFieldSource() ? FindField(column.table, column.fieldNumber) : nullptr;
            return field != nullptr && field->type == FieldType::Alpha ? field->alphaLength
                                                                       : kDefaultAlphaWidth;
        }
        case FieldType::Real: return kRealWidth;
        case FieldType::Text: return kTextWidth;
        case FieldType::Date: return kDateWidth;
        case FieldType::Time: return kTimeWidth;
        case FieldType::Boolean: return kBooleanWidth;
        case FieldType::Integer: return kIntegerWidth;
        case FieldType::Longint: return kLongintWidth;
        case FieldType::EightByte: return kEightByteWidth;
        default: return 0;
    }
}

// The old columns go first, so a number that names no table leaves the list empty. With a picture
// as field 2 of 3, the two columns carry field numbers 1 and 3.
void ImportExportSession::ExportColumnsFromFields() {
    exportColumns.clear();
    if (!IsTableNumber(tableNumber)) return;
    const FieldArray& fields = TableFields(tableNumber);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        const FieldDescriptor& descriptor = fields.Field(field);
        if (!IsTransferableFieldType(descriptor.type)) continue;
        TransferColumn column{.table = tableNumber,
                              .fieldNumber = field,
                              .type = descriptor.type,
                              .name = descriptor.name.ToString()};
        // Needs the type, table and field number in place, since an alpha's width comes from its
        // field.
        column.width = GetDefaultWidth(column);
        exportColumns.push_back(std::move(column));
    }
}

void ImportExportSession::BindColumnsToFields() {
    if (!IsTableNumber(tableNumber)) return;
    const FieldArray& fields = TableFields(tableNumber);
    for (size_t index = 0; index < importColumns.size(); ++index) {
        TransferColumn& column = importColumns[index];
        const auto field = static_cast<FieldNumber>(index + 1);
        if (!fields.HasField(field)) break;
        const FieldType type = fields.Field(field).type;
        // A variable left here would count as the column's source once fieldNumber is 0.
        column.variable.clear();
        if (IsTransferableFieldType(type)) {
            column.table = tableNumber;
            column.fieldNumber = field;
        } else {
            // The column still uses up its place: with a picture as field 2, the second column is
            // unbound and the third goes to field 3.
            column.table = 0;
            column.fieldNumber = 0;
        }
    }
}

}  // namespace kz
