// Running an import or an export through one of the language's commands: every record of the
// table's current selection goes out, one record of the file comes in as one new record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "foundation/last_error.h"
#include "impexp/sessions.h"
#include "impexp/spreadsheet_formats.h"
#include "impexp/transfer_session.h"
#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

constexpr FourCharCode kTextType = "TEXT"_code;
constexpr FourCharCode kDifType = "DIFF"_code;
constexpr FourCharCode kSylkType = "SYLK"_code;
constexpr RuntimeErrorItem kWriteErrorItem = 29;
constexpr RuntimeErrorItem kReadErrorItem = 30;

FormatKind KindOf(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Dif: return FormatKind::FormatDif;
        case ExchangeFormat::Sylk: return FormatKind::FormatSylk;
        case ExchangeFormat::DelimitedText: break;
    }
    return FormatKind::FormatTextDelimited;
}

FourCharCode FileTypeOf(FormatKind kind) {
    switch (kind) {
        case FormatKind::FormatDif: return kDifType;
        case FormatKind::FormatSylk: return kSylkType;
        default: return kTextType;
    }
}

template <typename T>
T ValueOr(const FieldValue& value, T fallback) {
    const T* held = std::get_if<T>(&value);
    return held ? *held : fallback;
}

// The text a file holds for the value: the language's own forms, so that an import reads it back.
std::string ValueText(const FieldValue& value, FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: return std::string(FieldValueText(value));
        case FieldType::Real: return RealToText(ValueOr(value, 0.0));
        case FieldType::Date: return DateToText(ValueOr(value, Date{}), 0);
        case FieldType::Boolean: return BooleanToText(ValueOr(value, false)).ToString();
        case FieldType::Integer:
        case FieldType::Longint: return std::to_string(ValueOr<int32_t>(value, 0));
        case FieldType::Time: return TimeToText(ValueOr<int32_t>(value, 0), 0);
        case FieldType::EightByte: return std::to_string(ValueOr<int64_t>(value, 0));
        default: return {};
    }
}

int64_t RoundedNumber(std::string_view text, int64_t lowest, int64_t highest) {
    double number = 0;
    if (!TextToReal(text, number) || !std::isfinite(number)) return 0;
    return static_cast<int64_t>(std::llround(
        std::clamp(number, static_cast<double>(lowest), static_cast<double>(highest))));
}

// The field's value for a text of the file; a text that reads as nothing gives the empty value.
// An alpha or text value borrows from `text`.
FieldValue ValueOfText(std::string_view text, FieldType type) {
    switch (type) {
        case FieldType::Alpha: return PString80(text);
        case FieldType::Text:
            return ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        case FieldType::Real: {
            double number = 0;
            return TextToReal(text, number) ? number : 0.0;
        }
        case FieldType::Date: {
            Date date;
            return TextToDate(text, date) ? date : Date{};
        }
        case FieldType::Boolean: return TextToBoolean(text);
        case FieldType::Integer:
        case FieldType::Longint:
            return static_cast<int32_t>(RoundedNumber(text, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        case FieldType::Time: {
            int32_t seconds = 0;
            return TextToTime(text, seconds) ? seconds : 0;
        }
        case FieldType::EightByte: {
            int64_t number = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, number);
            if (error == std::errc() && stop == end) return number;
            return RoundedNumber(text, std::numeric_limits<int64_t>::min() / 2,
                                 std::numeric_limits<int64_t>::max() / 2);
        }
        default: return EmptyFieldValue(type);
    }
}

// The values of the table's current record, one for each column.
TransferRow CurrentRecordRow(const ImportExportSession& session) {
    TransferRow row;
    for (const TransferColumn& column : session.exportColumns) {
        const TableState& state = TableStateOf(column.table);
        row.push_back(
            state.record
                ? ValueText(GetRecordFieldValue(*state.record, column.fieldNumber), column.type)
                : std::string());
    }
    return row;
}

std::vector<TransferRow> SelectionRows(const ImportExportSession& session) {
    std::vector<TransferRow> rows;
    const TableNumber table = session.tableNumber;
    const int32_t count = TableStateOf(table).selection.Count();
    for (int32_t position = 0; position < count && ErrorVariable == 0; ++position) {
        const RecordNumber record = GetSelectedRecordNumber(position, table);
        if (record < 0 || !LoadRecord(record, table)) continue;
        rows.push_back(CurrentRecordRow(session));
        UnloadCurrentRecord(table);
    }
    return rows;
}

std::string EncodeFile(const ImportExportSession& session, const std::vector<TransferRow>& rows) {
    std::vector<FieldType> types;
    for (const TransferColumn& column : session.exportColumns) types.push_back(column.type);
    std::string out;
    switch (session.formatKind) {
        case FormatKind::FormatDif: EncodeDifFile(rows, types, session.platform, out); break;
        case FormatKind::FormatSylk: EncodeSylkFile(rows, types, session.platform, out); break;
        default:
            for (const TransferRow& row : rows)
                WriteDelimitedRecord(out, row, session.delimiters, session.platform);
    }
    return out;
}

DecodedFile DecodeFile(ImportExportSession& session, ByteSpan bytes) {
    switch (session.formatKind) {
        case FormatKind::FormatDif: return DecodeDifFile(bytes);
        case FormatKind::FormatSylk: return DecodeSylkFile(bytes);
        default: break;
    }
    const TextPlatform platform = DetectPlatform(bytes);
    if (platform != session.platform) {
        session.platform = platform;
        session.ResetDelimiters();
    }
    DelimitedTextReader reader(bytes, session.delimiters, session.platform);
    for (int32_t line = 1; line < session.firstLine && reader.SkipRecord(); ++line) {
    }
    DecodedFile file;
    TransferRow row;
    while (reader.ReadRecord(row)) file.rows.push_back(row);
    return file;
}

void StoreRow(const ImportExportSession& session, const TransferRow& row) {
    const TableNumber table = session.tableNumber;
    LoadRecord(kNewRecord, table);
    TableState& state = TableStateOf(table);
    if (!state.record) return;
    for (size_t index = 0; index < session.importColumns.size(); ++index) {
        const TransferColumn& column = session.importColumns[index];
        if (column.fieldNumber == 0) continue;
        const std::string_view text = index < row.size() ? std::string_view(row[index]) : "";
        DiscardResult(
            SetRecordFieldValue(*state.record, column.fieldNumber, ValueOfText(text, column.type)),
            "a value the field cannot take leaves it empty");
    }
    if (!SaveNewRecord(table, Triggers::Skip) || state.recordNumber < 0) return;
    const int32_t count = state.selection.Count();
    SetSelectionSize(table, count + 1);
    SetSelectedRecordNumber(count, table, state.recordNumber);
}

// Empty when the user cancelled the dialog.
PString255 ChosenPath(std::string_view path, FormatKind kind, bool forImport) {
    PString255 chosen(path);
    if (forImport) {
        ChooseOpenDocument(chosen, FileTypeOf(kind), DocumentVariable::Set);
    } else {
        ChooseSaveDocumentIfUnnamed(chosen, FileTypeOf(kind));
    }
    return chosen;
}

}  // namespace

void RunExportSession(std::string_view path, TableNumber table, ExchangeFormat format) {
    SetOKVariable(false);
    ImportExportSession session(true);
    session.tableNumber = table;
    session.formatKind = KindOf(format);
    session.ExportColumnsFromForm();
    if (!session.useForm) session.ExportColumnsFromFields();
    const PString255 chosen = ChosenPath(path, session.formatKind, false);
    if (chosen.empty()) return;
    const std::vector<TransferRow> rows = SelectionRows(session);
    if (ErrorVariable != 0 || rows.empty()) return;
    const std::string out = EncodeFile(session, rows);
    const ResultCode code = SaveDocumentSafely(
        chosen, ByteSpan(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kWriteErrorItem, code, chosen);
    SetOKVariable(true);
}

void RunImportSession(std::string_view path, TableNumber table, ExchangeFormat format) {
    SetOKVariable(false);
    ImportExportSession session(true);
    session.tableNumber = table;
    session.formatKind = KindOf(format);
    const PString255 chosen = ChosenPath(path, session.formatKind, true);
    if (chosen.empty()) return;
    ByteVector bytes;
    const ResultCode opened = ReadWholeDocument(chosen, bytes);
    LastError = opened;
    if (opened != kNoError) return RaiseErrorWithText(kReadErrorItem, opened, chosen);
    const DecodedFile decoded = DecodeFile(session, bytes);
    if (decoded.code == kNotThisFormat)
        return RaiseErrorWithText(kReadErrorItem, kNotThisFormat, chosen);
    const std::vector<TransferRow>& rows = decoded.rows;
    size_t columns = 0;
    for (const TransferRow& row : rows) columns = std::max(columns, row.size());
    session.importColumns.assign(columns, TransferColumn{});
    session.BindColumnsToForm();
    if (!session.useForm) session.BindColumnsToFields();
    SetSelectionSize(table, 0);
    SetOKVariable(true);
    for (const TransferRow& row : rows) {
        if (ErrorVariable != 0) break;
        StoreRow(session, row);
    }
    UnloadCurrentRecord(table);
    if (decoded.code != kNoError) {
        // The records before the damage stay; the message says where it is.
        PString255 place(chosen);
        place.Append(", line " + std::to_string(decoded.damagedLine));
        RaiseErrorWithText(kReadErrorItem, decoded.code, place);
    }
}

}  // namespace kz
