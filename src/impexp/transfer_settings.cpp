/*
 * Turns a session into a stream of bytes and back, and saves or loads that stream as a settings
 * document. The stream is a short version part, a header of options in a fixed order, and, when a
 * table is set, the columns of one direction. The Put and Take functions are pairs: a change in
 * the order or size of what one side writes must be made on the other side too. Reading writes
 * straight into the session, and a value that is out of range or cannot be read leaves the member
 * as it was.
 */
#include "impexp/transfer_settings.h"

#include "commands/documents/document_access.h"
#include "commands/documents/safe_save.h"
#include "db/files/structure.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/paths.h"
#include "shell/application.h"

namespace kz {
namespace {

// Must match exactly on reading, so a stream with another layout number is refused before the
// session is touched.
constexpr uint16_t kLayoutVersion = 1;
// The byte-order mark: the numbers of the stream are little-endian, or big-endian.
constexpr uint8_t kLittleEndianMark = 2;
constexpr uint8_t kBigEndianMark = 1;
constexpr int32_t kEightBitText = 0;
constexpr int32_t kSixteenBitText = 2;
// The writers cut at this length and the reader accepts up to it, so a string written here fits
// when it is read back.
constexpr size_t kLongestString = 255;
constexpr size_t kGroupSize = 4;
constexpr size_t kLongestGroup = 3;

// Writing ------------------------------------------------------------------------------------

void PutGroup(ByteWriter& out, std::string_view characters) {
    // At most three characters are kept, so at least one zero always ends the group: CR LF is
    // stored as 0D 0A 00 00.
    const std::string_view kept = characters.substr(0, kLongestGroup);
    out.Bytes({reinterpret_cast<const uint8_t*>(kept.data()), kept.size()});
    out.Zeros(kGroupSize - kept.size());
}

// The count leaves out the closing zero, which the reader adds back. "Name" takes 13 bytes: 4 for
// the count, 4 for the encoding, 4 characters and the zero. An empty text is its count alone, with
// no encoding or zero, and the reader relies on that.
void PutText(ByteWriter& out, std::string_view text) {
    const std::string_view kept = text.substr(0, kLongestString);
    out.I32(static_cast<int32_t>(kept.size()));
    if (kept.empty()) return;
    out.I32(kEightBitText);
    out.Bytes({reinterpret_cast<const uint8_t*>(kept.data()), kept.size()});
    out.U8(0);
}

// A path of the engine's character set as 16-bit characters.
void PutWideText(ByteWriter& out, std::string_view text) {
    const std::string_view kept = text.substr(0, kLongestString);
    // Counts characters, not bytes: two characters take 4 bytes here and the closing zero 2 more.
    out.I32(static_cast<int32_t>(kept.size()));
    if (kept.empty()) return;
    out.I32(kSixteenBitText);
    for (const char character : kept)
        out.U16(static_cast<uint16_t>(MacRomanToUnicode(static_cast<uint8_t>(character))));
    out.U16(0);
}

void PutFlag(ByteWriter& out, bool flag) {
    out.U8(flag ? 1 : 0);
}

// The variable's text is present only when the field number is 0, which is how the reader knows to
// expect it. A column bound to nothing therefore writes 0, 0 and an empty text. Names and the
// types or names chosen by the user are not stored.
void PutColumns(ByteWriter& out, const std::vector<TransferColumn>& columns) {
    out.U16(static_cast<uint16_t>(columns.size()));
    for (const TransferColumn& column : columns) {
        const bool field = column.IsFieldSource();
        out.I16(field ? column.table : int16_t{0});
        out.I16(field ? column.fieldNumber : int16_t{0});
        if (!field) PutText(out, column.variable);
        out.U8(static_cast<uint8_t>(column.type));
        out.I16(column.width);
        PutText(out, column.formatText);
        out.I16(column.formatNumber);
    }
}

// Reading ------------------------------------------------------------------------------------

// A string longer than its receiver can hold is passed over, leaving `text` as it was.
void TakeText(ByteReader& in, std::string& text) {
    const int32_t count = in.I32();
    if (!in.Ok()) return;
    // An empty text has nothing behind its count, so reading on would take bytes of the next
    // value.
    if (count <= 0) {
        text.clear();
        return;
    }
    const int32_t encoding = in.I32();
    // One more than the count, for the closing zero; widened first, so the largest count cannot
    // overflow.
    const size_t units = static_cast<size_t>(count) + 1;
    if (encoding == kSixteenBitText) {
        std::string read;
        for (size_t index = 0; index < units && in.Ok(); ++index) {
            // The last unit is the closing zero: it is read to move past it, then dropped. With a
            // count of 2, three units are read and two kept. A character that Mac Roman lacks
            // becomes a question mark.
            const uint16_t unit = in.U16();
            if (index + 1 == units) break;
            read += static_cast<char>(UnicodeToMacRoman(unit).value_or('?'));
        }
        if (in.Ok() && read.size() <= kLongestString) text = std::move(read);
        return;
    }
    // The count comes from the file, so it is held against the bytes that are left before they are
    // taken. An unknown encoding fails as well, because the length of its text in bytes cannot be
    // told.
    if (encoding != kEightBitText || units > in.Remaining()) {
        in.Fail();
        return;
    }
    const std::string_view read = AsText(in.Bytes(units)).substr(0, units - 1);
    if (read.size() <= kLongestString) text = std::string(read);
}

void TakeGroup(ByteReader& in, std::string& characters) {
    const std::string_view group = AsText(in.Bytes(kGroupSize));
    if (!in.Ok()) return;
    // Ends at the first zero, or after three characters when there is none before; a group that
    // starts with a zero gives an empty text.
    characters = std::string(group.substr(0, std::min(group.find('\0'), kLongestGroup)));
}

// The caller's argument is read from the stream before this body runs, so Ok already covers that
// very read, and a failed one does not overwrite the field.
template <typename T>
void Take(ByteReader& in, T& field, T value) {
    if (in.Ok()) field = value;
}

// Whether a stored number is one of an enum's values, which run from `first` to `last`.
template <typename Enum, typename Number>
bool IsStoredValueOf(Number stored, Enum first, Enum last) {
    return stored >= static_cast<Number>(first) && stored <= static_cast<Number>(last);
}

void TakeFlag(ByteReader& in, bool& flag) {
    const uint8_t byte = in.U8();
    Take(in, flag, byte != 0);
}

// The stored numbers name a table and field of the structure, or nothing.
void BindStoredSource(TransferColumn& column, int16_t table, int16_t field,
                      const std::string& variable) {
    // Cleared first, so that a table or field the structure lacks leaves the column without a
    // source instead of with its former one.
    column.variable.clear();
    column.table = 0;
    column.fieldNumber = 0;
    if (field == 0) {
        column.variable = variable;
        return;
    }
    if (table == 0 || FindField(table, field) == nullptr) return;
    column.table = table;
    column.fieldNumber = field;
}

// A column as the stream has it, before its numbers are checked against the structure. The type is
// a bare byte cast to the enum and may be none of its values.
struct StoredColumn {
    int16_t table = 0;
    int16_t field = 0;
    std::string variable;
    FieldType type = FieldType::Alpha;
    int16_t width = 0;
    std::string formatText;
    int16_t formatNumber = 0;
};

bool TakeColumn(ByteReader& in, StoredColumn& stored) {
    stored.table = in.I16();
    stored.field = in.I16();
    if (stored.field == 0) TakeText(in, stored.variable);
    stored.type = static_cast<FieldType>(in.U8());
    stored.width = in.I16();
    TakeText(in, stored.formatText);
    stored.formatNumber = in.I16();
    return in.Ok();
}

// Builds a new list and replaces the session's at the end. If a record breaks off, the whole
// columns before it are still taken; if the count itself cannot be read, the session keeps its old
// list.
void TakeExportColumns(ByteReader& in, ImportExportSession& session) {
    const uint16_t count = in.U16();
    if (!in.Ok()) return;
    std::vector<TransferColumn> columns;
    for (uint16_t index = 0; index < count; ++index) {
        StoredColumn stored;
        if (!TakeColumn(in, stored)) break;
        // A field without its table names nothing.
        if (stored.field != 0 && stored.table == 0) continue;
        TransferColumn column{.type = stored.type,
                              .width = stored.width,
                              .formatText = stored.formatText,
                              .formatNumber = stored.formatNumber};
        BindStoredSource(column, stored.table, stored.field, stored.variable);
        // The structure decides the type of a bound field, which may have changed since the
        // settings were saved. Without a field the stored type is used, or alpha when a file
        // cannot hold it.
        if (column.IsFieldSource()) {
            column.type = FindField(column.table, column.fieldNumber)->type;
        } else if (!IsTransferableFieldType(column.type)) {
            column.type = FieldType::Alpha;
        }
        columns.push_back(std::move(column));
    }
    session.exportColumns = std::move(columns);
}

// The file gave the columns their types; the settings bind them and give widths and formats.
void TakeImportColumns(ByteReader& in, ImportExportSession& session) {
    const uint16_t count = in.U16();
    if (!in.Ok()) return;
    for (uint16_t index = 0; index < count; ++index) {
        StoredColumn stored;
        if (!TakeColumn(in, stored)) break;
        if (index >= session.importColumns.size()) session.importColumns.emplace_back();
        TransferColumn& column = session.importColumns[index];
        column.width = stored.width;
        column.formatText = stored.formatText;
        column.formatNumber = stored.formatNumber;
        BindStoredSource(column, stored.table, stored.field, stored.variable);
    }
}

// The numbers of the stream are in the writer's order, which its mark, behind the first two,
// tells.
bool TakeVersion(ByteReader& in) {
    // Behind the 4 bytes of the engine version and the 2 of the layout. The mark is a single byte,
    // so it can be read before the order is known.
    constexpr size_t kMarkPosition = 6;
    in.Seek(kMarkPosition);
    const uint8_t mark = in.U8();
    // Must come before the layout number is read: 00 01 is 1 in big-endian order but 256 in
    // little-endian.
    in.SetOrder(mark == kBigEndianMark ? ByteOrder::Big : ByteOrder::Little);
    in.Seek(0);
    // The engine version is passed over without a check; the layout number alone decides whether
    // the stream can be read. After the mark is skipped too, the reader stands at byte 7, where
    // the header begins.
    in.Skip(4);
    const uint16_t layout = in.U16();
    in.Skip(1);
    return in.Ok() && layout == kLayoutVersion;
}

// Follows the order of WriteTransferSettings value by value. Each number is read before it is
// tested, so one that is out of range is ignored while the values behind it still line up. The
// skipped bytes are the zeros that the writer puts there.
void TakeHeader(ByteReader& in, ImportExportSession& session) {
    Take(in, session.tableNumber, in.I16());
    const uint8_t kind = in.U8();
    if (kind <= kLastFormatKind) Take(in, session.formatKind, static_cast<FormatKind>(kind));
    Take(in, session.savedInputForm, in.I16());
    Take(in, session.formNumber, in.I16());
    const uint8_t notation = in.U8();
    if (IsStoredValueOf(notation, DelimiterNotation::Characters, DelimiterNotation::Hexadecimal))
        Take(in, session.delimiterNotation, static_cast<DelimiterNotation>(notation));
    TakeGroup(in, session.alphaPad);
    TakeGroup(in, session.numberPad);
    TakeGroup(in, session.datePad);
    TakeGroup(in, session.delimiters.field);
    TakeGroup(in, session.delimiters.record);
    TakeGroup(in, session.endOfFileText);
    in.Skip(1);
    const uint8_t platform = in.U8();
    if (IsStoredValueOf(platform, TextPlatform::Macintosh, TextPlatform::Windows))
        Take(in, session.platform, static_cast<TextPlatform>(platform));
    Take(in, session.convertCharacters, in.U8());
    TakeFlag(in, session.useForm);
    in.Skip(2);
    TakeFlag(in, session.allRecords);
    Take(in, session.advancedOptions, in.U8());
    TakeFlag(in, session.createTable);
    TakeFlag(in, session.writeTitle);
    TakeFlag(in, session.columnTitles);
    TakeFlag(in, session.lineNumbers);
    const int32_t firstLine = in.I32();
    if (firstLine >= 1) Take(in, session.firstLine, firstLine);
    TakeText(in, session.titleText);
    TakeFlag(in, session.arrayMode);
    const int16_t mode = in.I16();
    if (IsStoredValueOf(mode, ImportMode::ImportAdd, ImportMode::ImportUpdate))
        Take(in, session.importMode, static_cast<ImportMode>(mode));
    // The name is stored as 8-bit text and the path behind it as 16-bit text; TakeText tells them
    // apart by the stored encoding.
    TakeText(in, session.newTableName);
    TakeText(in, session.fileName);
}

// Raises the path's letters to upper case before comparing, so the extension constant has to be in
// upper case. Gives 0 for any other extension.
FourCharCode DocumentTypeOf(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    if (extension.size() != kSettingsDocumentExtension.size()) return 0;
    for (size_t index = 0; index < extension.size(); ++index) {
        const char letter = extension[index];
        const char upper = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
        if (upper != kSettingsDocumentExtension[index]) return 0;
    }
    return kSettingsDocumentType;
}

}  // namespace

std::string WriteTransferSettings(const ImportExportSession& session, TransferDirection direction,
                                  ByteOrder order) {
    ByteWriter out(order);
    out.U32(kEngineVersionCode);
    out.U16(kLayoutVersion);
    out.U8(order == ByteOrder::Big ? kBigEndianMark : kLittleEndianMark);
    out.I16(session.tableNumber);
    out.U8(static_cast<uint8_t>(session.formatKind));
    out.I16(session.savedInputForm);
    out.I16(session.formNumber);
    out.U8(static_cast<uint8_t>(session.delimiterNotation));
    PutGroup(out, session.alphaPad);
    PutGroup(out, session.numberPad);
    PutGroup(out, session.datePad);
    PutGroup(out, session.delimiters.field);
    PutGroup(out, session.delimiters.record);
    PutGroup(out, session.endOfFileText);
    out.U8(0);
    out.U8(static_cast<uint8_t>(session.platform));
    out.U8(session.convertCharacters);
    PutFlag(out, session.useForm);
    out.Zeros(2);
    PutFlag(out, session.allRecords);
    out.U8(session.advancedOptions);
    PutFlag(out, session.createTable);
    PutFlag(out, session.writeTitle);
    PutFlag(out, session.columnTitles);
    PutFlag(out, session.lineNumbers);
    out.I32(session.firstLine);
    PutText(out, session.titleText);
    PutFlag(out, session.arrayMode);
    out.I16(static_cast<int16_t>(session.importMode));
    PutText(out, session.newTableName);
    PutWideText(out, session.fileName);
    // Without a table there is no column list, not even a count; the reader stops at the same
    // point.
    if (session.tableNumber != 0) {
        PutColumns(out, direction == TransferDirection::Import ? session.importColumns
                                                               : session.exportColumns);
    }
    return std::string(AsText(out.View()));
}

SettingsRead ReadTransferSettings(ImportExportSession& session, ByteSpan bytes,
                                  TransferDirection direction) {
    ByteReader in(bytes, ByteOrder::Little);
    // Comes before any change to the session, so a stream of another version leaves it as it was.
    if (!TakeVersion(in)) return SettingsRead::OtherVersion;
    TakeHeader(in, session);
    // A stream that breaks off in the header also counts as read: the values taken so far stay in
    // the session and the columns are not looked for.
    if (!in.Ok() || session.tableNumber == 0) return SettingsRead::Read;
    if (direction == TransferDirection::Export) {
        TakeExportColumns(in, session);
    } else {
        TakeImportColumns(in, session);
    }
    return SettingsRead::Read;
}

ResultCode SaveSettingsDocument(const ImportExportSession& session, TransferDirection direction,
                                PStringView path) {
    // The bytes stay in this local until the save returns, since the span passed on only points at
    // them.
    const std::string bytes = WriteTransferSettings(session, direction);
    return SaveDocumentSafely(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

ResultCode LoadSettingsDocument(ImportExportSession& session, TransferDirection direction,
                                PStringView path) {
    // Goes by the extension alone and before the file is opened. After that, a read error is
    // passed on as it is, and another version gives kBadParameter; settingsLoaded is set only when
    // all the steps have succeeded.
    if (DocumentTypeOf(path) != kSettingsDocumentType) return kNotThisFormat;
    ByteVector bytes;
    if (const ResultCode code = ReadWholeDocument(path, bytes)) return code;
    if (ReadTransferSettings(session, bytes, direction) != SettingsRead::Read) return kBadParameter;
    session.settingsLoaded = true;
    return kNoError;
}

}  // namespace kz
