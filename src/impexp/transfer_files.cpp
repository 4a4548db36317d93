/*
 * Turns the bytes of an import file into columns and rows, and exported rows into the text of a
 * file. On the way in, RecogniseFormat picks a format and ReadImportFile sends the bytes to that
 * format's reader, text formats first passing through the process's input map and a change of
 * character set. On the way out, text formats go line by line through TextExportWriter, while the
 * other formats are encoded whole by WriteExportFile. Reading can change the session's platform
 * and record delimiter, so a session may differ after a read. The character maps come from
 * CurrentProcess, which must be set for text imports and for exports.
 */
#include "impexp/transfer_files.h"

#include <algorithm>

#include "db/files/structure.h"
#include "foundation/resources.h"
#include "impexp/formats/dbase_format.h"
#include "impexp/formats/fixed_width_text.h"
#include "impexp/transfer_values.h"
#include "language/formats/format_settings.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/paths.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr int16_t kTransferTexts = 440;
constexpr int16_t kLineNumberTitleItem = 9;
// Caps the columns that FromDecoded makes; the rows keep any values beyond it.
constexpr size_t kMostColumns = 511;

bool IsIdentity(const CharacterMap& map) {
    return map == IdentityCharacterMap();
}

// The process's input map over every character of a text file.
ByteSpan MappedInput(ByteSpan bytes, ByteVector& mapped) {
    const CharacterMap& map = CurrentProcess->inputMap;
    // An identity map changes nothing, so the caller's bytes are passed on without a copy and
    // `mapped` stays empty.
    if (IsIdentity(map)) return bytes;
    mapped.assign(bytes.begin(), bytes.end());
    for (uint8_t& byte : mapped) byte = map[byte];
    // The result views `mapped`, so that buffer must outlive every use of the span.
    return mapped;
}

// The process's output map over the values of a text file; delimiters are written as they are.
void MapOutput(TransferRow& row) {
    const CharacterMap& map = CurrentProcess->outputMap;
    for (std::string& value : row)
        for (char& character : value)
            character = static_cast<char>(map[static_cast<uint8_t>(character)]);
}

std::vector<TransferRow> MappedOutput(const std::vector<TransferRow>& rows) {
    // The caller's rows are const and stay as they are; the map is applied to a copy.
    std::vector<TransferRow> mapped = rows;
    for (TransferRow& row : mapped) MapOutput(row);
    return mapped;
}

// The readers take the character set from the line ends: Windows for CR LF, the engine's own for
// CR. Files of this host end their lines with LF alone and hold UTF-8 or the Windows set, so
// their text is put in the set that the readers expect of their line ends. Text of the one-byte
// sets is never well-formed UTF-8 once it holds an accented letter.
ByteSpan InPlatformCharacters(ByteSpan bytes, ByteVector& converted) {
    const std::string_view text = AsText(bytes);
    // Bytes below 0x80 mean the same in UTF-8, the Windows set and the engine's set, so such a
    // text needs no conversion.
    const bool plain =
        std::ranges::all_of(text, [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (plain) return bytes;
    const bool windows = DetectPlatform(bytes) == TextPlatform::Windows;
    // True only when there is no CR anywhere; a single CR in a file otherwise ended by LF makes it
    // false.
    const bool lineFeeds = text.find('\r') == std::string_view::npos;
    std::string engine;
    // UTF-8 is tested before the line ends are considered, since it can come with any of them.
    // Taken for Windows text, the two bytes C3 A9 of an accented e would become two characters.
    if (IsWellFormedUtf8(text)) {
        engine = Utf8ToMacRoman(text);
    } else if (lineFeeds) {
        engine = WindowsToMacText(text);
    } else {
        // With a CR and no valid UTF-8, the text is already in the set that the readers expect of
        // its line ends.
        return bytes;
    }
    // Everything converted so far is in the engine's set, so a CR LF file needs this second step.
    // An accented e in UTF-8, C3 A9, becomes 8E above and E9 here.
    if (windows) engine = MacToWindowsText(engine);
    converted.assign(engine.begin(), engine.end());
    return converted;
}

// The bytes of a text file as the readers take them.
ByteSpan TextInput(ByteSpan bytes, ByteVector& mapped, ByteVector& converted) {
    // Two buffers are needed: the span from MappedInput may view `mapped` while `converted` is
    // being filled from it.
    return InPlatformCharacters(MappedInput(bytes, mapped), converted);
}

std::optional<FormatKind> KindOfExtension(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    if (extension.empty()) return std::nullopt;
    const FormatKind kind = FormatKindOfPath(path);
    // Delimited text is also what a name of unknown kind may give, so that answer counts only when
    // one of the four extensions below confirms it. Otherwise the result is empty and
    // RecogniseFormat looks at the bytes.
    if (kind != FormatKind::FormatTextDelimited) return kind;
    std::string upper(extension);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == "TXT" || upper == "TEXT" || upper == "CSV" || upper == "TAB")
        return FormatKind::FormatTextDelimited;
    return std::nullopt;
}

bool Takes(FormatKind kind, ByteSpan bytes) {
    // Each test decodes the whole file. A file that is damaged part way still counts as taken,
    // because only kNotThisFormat refuses it.
    switch (kind) {
        case FormatKind::FormatSylk: return DecodeSylkFile(bytes).code != kNotThisFormat;
        case FormatKind::FormatDif: return DecodeDifFile(bytes).code != kNotThisFormat;
        case FormatKind::FormatDbase: return DecodeDbaseFile(bytes).file.code != kNotThisFormat;
        case FormatKind::FormatKzie: return DecodeKzieFile(bytes).code != kNotThisFormat;
        default: return true;
    }
}

size_t WidestRow(const std::vector<TransferRow>& rows) {
    size_t widest = 0;
    for (const TransferRow& row : rows) widest = std::max(widest, row.size());
    return widest;
}

// The record delimiter's line end follows the file's platform.
void FollowPlatform(ImportExportSession& session, TextPlatform platform) {
    // When the platform already agrees, the record delimiter is left as it is. After a change,
    // only a plain CR or CR LF is swapped for the other; a delimiter such as a semicolon stays.
    if (session.platform == platform) return;
    session.platform = platform;
    std::string& record = session.delimiters.record;
    if (platform == TextPlatform::Windows && record == "\r") record = "\r\n";
    if (platform == TextPlatform::Macintosh && record == "\r\n") record = "\r";
}

char First(const std::string& pad) {
    // Only the first character of a pad counts, and an empty pad means a space.
    return pad.empty() ? ' ' : pad[0];
}

// Columns for the records: named by the first row with column titles, as many as the widest
// record has values, typed by the values of the first record.
ImportedFile FromDecoded(const ImportExportSession& session, DecodedFile decoded) {
    ImportedFile file;
    file.code = decoded.code;
    file.damagedLine = decoded.damagedLine;
    file.rows = std::move(decoded.rows);
    // A refused file gets no columns, so the caller sees the code and nothing that looks like
    // data.
    if (file.code == kNotThisFormat) return file;
    if (session.columnTitles && !file.rows.empty()) {
        for (std::string& title : file.rows.front()) file.columns.push_back({.name = title});
        // The titles must leave the rows before the widths are counted and the types guessed, or
        // they would be taken for the first record.
        file.rows.erase(file.rows.begin());
    }
    // Three titles over a record of five values give five columns, the last two without a name;
    // five titles over records of three values also give five.
    file.columns.resize(
        std::min(std::max(file.columns.size(), WidestRow(file.rows)), kMostColumns));
    if (file.rows.empty()) return file;
    const TransferRow& first = file.rows.front();
    for (size_t index = 0; index < file.columns.size() && index < first.size(); ++index) {
        // An empty value says nothing of its type, so the column keeps the default type.
        if (!first[index].empty())
            file.columns[index].type = GuessValueType(first[index], First(session.numberPad));
    }
    return file;
}

// The lines before the data are passed over, but for the line of titles just before them.
ImportedFile ReadDelimited(ImportExportSession& session, ByteSpan bytes) {
    // This comes before the reader is made, because the reader is given the delimiters and
    // platform that it may change.
    FollowPlatform(session, DetectPlatform(bytes));
    DelimitedTextReader reader(bytes, session.delimiters, session.platform);
    const int32_t titleLine = std::max(session.firstLine - 1, 1);
    const int32_t skipped = session.columnTitles ? titleLine - 1 : session.firstLine - 1;
    // SkipRecord does the work in the condition; a file shorter than the lines to skip ends the
    // loop early.
    for (int32_t line = 0; line < skipped && reader.SkipRecord(); ++line) {
    }
    DecodedFile decoded;
    TransferRow row;
    while (reader.ReadRecord(row)) decoded.rows.push_back(std::move(row));
    return FromDecoded(session, std::move(decoded));
}

ImportedFile ReadFixedWidth(ImportExportSession& session, ByteSpan bytes) {
    FollowPlatform(session, DetectPlatform(bytes));
    const char alphaPad = First(session.alphaPad);
    ImportedFile file;
    std::vector<int16_t> widths;
    for (const TransferColumn& column : session.importColumns) widths.push_back(column.width);
    // One width above zero is enough for the session's widths to be used for all columns, zeros
    // included; the file is then not measured.
    const bool widthsGiven = std::ranges::any_of(widths, [](int16_t width) { return width > 0; });
    const int32_t titleLine = std::max(session.firstLine - 1, 1);
    const int32_t dataLine = session.columnTitles ? titleLine + 1 : session.firstLine;
    if (widthsGiven) {
        // Only the widths are carried over here; ReadImportFileKeepingBindings puts back the other
        // settings of the columns.
        for (const int16_t width : widths) file.columns.push_back({.width = width});
    } else {
        // No column has a width yet: the file's first line gives them all.
        widths.clear();
        // The line of titles is measured when there is one, since its headings then give names as
        // well as widths; otherwise the first record is measured.
        const std::string_view line =
            LineOfText(bytes, session.columnTitles ? titleLine : dataLine);
        for (FixedWidthHeading& heading : FixedWidthColumnsOfLine(line, alphaPad)) {
            file.columns.push_back(
                {.name = session.columnTitles ? std::move(heading.name) : std::string(),
                 .width = heading.width});
            widths.push_back(heading.width);
        }
    }
    const DecodedFile decoded =
        DecodeFixedWidthFile(bytes, widths, dataLine, alphaPad, First(session.numberPad));
    file.rows = decoded.rows;
    if (!file.rows.empty()) {
        for (size_t index = 0; index < file.columns.size(); ++index)
            file.columns[index].type =
                GuessValueType(file.rows.front()[index], First(session.numberPad));
    }
    return file;
}

// With column titles the first row names the columns.

ImportedFile ReadDbase(ByteSpan bytes) {
    // The columns come from the decoder with type, name and width, so the session's titles, first
    // line and pads play no part.
    DecodedDbaseFile decoded = DecodeDbaseFile(bytes);
    ImportedFile file;
    file.code = decoded.file.code;
    file.damagedLine = decoded.file.damagedLine;
    file.rows = std::move(decoded.file.rows);
    for (const DbaseColumn& column : decoded.columns)
        file.columns.push_back({.type = column.type, .name = column.name, .width = column.width});
    return file;
}

ImportedFile ReadKzie(ByteSpan bytes) {
    DecodedKzieFile decoded = DecodeKzieFile(bytes);
    ImportedFile file;
    file.code = decoded.code;
    // The decoder counts records rather than lines, and that count goes into the field the other
    // formats use for a line.
    file.damagedLine = decoded.damagedRecord;
    for (const KzieColumn& column : decoded.columns)
        file.columns.push_back({.type = column.type, .name = column.title});
    // The records stay values and `rows` stays empty; ImportedFile::RecordCount counts the values
    // when there are any.
    file.values = std::move(decoded.rows);
    return file;
}

// The decimals of a real column: the digit placeholders right after the format's separator.
int16_t DecimalsOf(const std::string& format) {
    const LanguageFormatSettings& settings = CurrentFormatSettings;
    // With a point as separator, # as optional digit and 0 as required digit, "##0.0#%" gives 2:
    // the count starts after the first point and stops at the percent sign. A format without a
    // separator gives 0.
    const size_t separator = format.find(settings.decimalSeparator);
    if (separator == std::string::npos) return 0;
    int16_t decimals = 0;
    for (size_t index = separator + 1; index < format.size(); ++index) {
        const char c = format[index];
        if (c != settings.optionalDigit && c != settings.requiredDigit) break;
        ++decimals;
    }
    return decimals;
}

ResultCode WriteDbase(const ImportExportSession& session, const std::vector<TransferRow>& rows,
                      std::string& out) {
    std::vector<DbaseColumn> columns;
    for (const TransferColumn& column : session.exportColumns) {
        DbaseColumn dbase =
            DbaseColumnFor(ColumnTitle(column), column.type, session.GetDefaultWidth(column));
        // Only real columns take decimals from their format; the others keep what DbaseColumnFor
        // chose.
        if (column.type == FieldType::Real) dbase.decimals = DecimalsOf(column.formatText);
        columns.push_back(std::move(dbase));
    }
    // The encoder is given today's date, so the same rows written on another day can give
    // different bytes.
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    return EncodeDbaseFile(columns, rows,
                           Date{.day = now.day, .month = now.month, .year = now.year}, out);
}

}  // namespace

bool WritesRecordByRecord(FormatKind kind) {
    return kind == FormatKind::FormatTextDelimited || kind == FormatKind::FormatTextFixed;
}

// What every line needs is worked out once here. Whether characters are mapped is also settled
// now, though MapOutput reads the process's map anew for each record, so the map should not change
// while the writer is in use.
TextExportWriter::TextExportWriter(const ImportExportSession& session)
    : session_(session),
      delimited_(session.delimiters, session.platform),
      fixedWidth_(session.formatKind == FormatKind::FormatTextFixed),
      mapsCharacters_(!IsIdentity(CurrentProcess->outputMap)),
      pads_{First(session.alphaPad), First(session.numberPad), First(session.datePad)} {
    // Delimited text needs no widths, so `columns_` stays empty for it, which WriteHeader allows
    // for.
    if (fixedWidth_) {
        for (const TransferColumn& column : session.exportColumns)
            columns_.push_back(
                {column.type, column.width > 0 ? column.width : session.GetDefaultWidth(column)});
    }
    // The copy is made before the line number's column goes in, so that `columns_` keeps the same
    // indexes as the session's export columns.
    numberedColumns_ = columns_;
    if (session.lineNumbers)
        numberedColumns_.insert(numberedColumns_.begin(), {FieldType::Longint, kLineNumberWidth});
}

void TextExportWriter::WriteHeader(std::string& out) const {
    const TextDelimiters& delimiters = session_.delimiters;
    if (session_.writeTitle) {
        // The title goes through the delimited writer for fixed-width text too, as it belongs to
        // no column.
        delimited_.WriteValue(out, session_.titleText);
        out += delimiters.record;
    }
    if (!session_.columnTitles) return;
    TransferRow titles;
    std::vector<FixedWidthColumn> widths;
    if (session_.lineNumbers) {
        titles.push_back(GetIndStringCached(kTransferTexts, kLineNumberTitleItem).ToString());
        widths.push_back({FieldType::Alpha, kLineNumberWidth});
    }
    for (size_t index = 0; index < session_.exportColumns.size(); ++index) {
        std::string title = ColumnTitle(session_.exportColumns[index]);
        const int16_t width = index < columns_.size() ? columns_[index].width : int16_t{0};
        // A title longer than its column gets a wider cell in this line only: "Quantity" over a
        // column of 6 takes 8, while the records keep 6. For delimited text the width starts from
        // 0 and is not used.
        widths.push_back({FieldType::Alpha, std::max<int16_t>(width, int16_t(title.size()))});
        titles.push_back(std::move(title));
    }
    WriteLine(titles, widths, out);
}

void TextExportWriter::WriteRecord(const TransferRow& row, std::string& out) {
    // Counting happens here and not in WriteHeader, so the first record is number 1 whether or not
    // titles came before it.
    ++recordsWritten_;
    // With nothing to number or map, the caller's row is written directly, without a copy.
    if (!session_.lineNumbers && !mapsCharacters_) return WriteLine(row, numberedColumns_, out);
    // The row is the caller's and must not change, so the work is done on `line_`, kept between
    // records to reuse its storage.
    line_.assign(row.begin(), row.end());
    if (mapsCharacters_) MapOutput(line_);
    // The number goes in after the mapping, so its digits are written unchanged. It shifts the
    // values by one, which matches `numberedColumns_`.
    if (session_.lineNumbers) line_.insert(line_.begin(), std::to_string(recordsWritten_));
    WriteLine(line_, numberedColumns_, out);
}

void TextExportWriter::WriteLine(const TransferRow& values,
                                 std::span<const FixedWidthColumn> columns,
                                 std::string& out) const {
    if (fixedWidth_) {
        WriteFixedWidthRecord(out, values, columns, pads_, session_.delimiters, session_.platform);
    } else {
        delimited_.WriteRecord(out, values);
    }
}

void TextExportWriter::WriteEnd(std::string& out) const {
    out += session_.endOfFileText;
}

std::string ColumnTitle(const TransferColumn& column) {
    if (column.IsVariableSource()) return column.variable;
    const FieldDescriptor* field =
        column.IsFieldSource() ? FindField(column.table, column.fieldNumber) : nullptr;
    // The field's current name wins; the column's own name serves when the field is not found or
    // the column has no source.
    return field != nullptr ? field->name.ToString() : column.name;
}

FormatKind RecogniseFormat(std::string_view path, ByteSpan bytes, bool fromCommand) {
    if (const std::optional<FormatKind> named = KindOfExtension(path)) {
        if (*named != FormatKind::FormatTextDelimited) return *named;
    } else {
        // The order matters, as the first format that takes the bytes wins. A name with a text
        // extension skips these tests.
        for (const FormatKind kind : {FormatKind::FormatSylk, FormatKind::FormatDif,
                                      FormatKind::FormatDbase, FormatKind::FormatKzie}) {
            if (Takes(kind, bytes)) return kind;
        }
    }
    int32_t firstLine = 1;
    // A command never gets fixed-width text by guess; its file falls through to delimited text.
    if (!fromCommand && LooksFixedWidth(bytes, firstLine)) return FormatKind::FormatTextFixed;
    return FormatKind::FormatTextDelimited;
}

ImportedFile ReadImportFile(ImportExportSession& session, ByteSpan bytes) {
    // The text readers work on spans that may view these buffers, so both live until the result,
    // which owns its texts, is complete.
    ByteVector mapped, converted;
    switch (session.formatKind) {
        case FormatKind::FormatDif:
            return FromDecoded(session, DecodeDifFile(TextInput(bytes, mapped, converted)));
        case FormatKind::FormatSylk:
            return FromDecoded(session, DecodeSylkFile(TextInput(bytes, mapped, converted)));
        // This format and the next take the raw bytes: the input map and the change of character
        // set are for text files alone.
        case FormatKind::FormatDbase: return ReadDbase(bytes);
        case FormatKind::FormatKzie: return ReadKzie(bytes);
        case FormatKind::FormatTextFixed:
            return ReadFixedWidth(session, TextInput(bytes, mapped, converted));
        case FormatKind::FormatTextDelimited: break;
    }
    return ReadDelimited(session, TextInput(bytes, mapped, converted));
}

FourCharCode TransferFileType(FormatKind kind) {
    switch (kind) {
        case FormatKind::FormatDif: return "DIFF"_code;
        case FormatKind::FormatSylk: return "SYLK"_code;
        case FormatKind::FormatDbase: return "DBFF"_code;
        case FormatKind::FormatKzie: return "KZIE"_code;
        default: return "TEXT"_code;
    }
}

void ReadImportFileKeepingBindings(ImportExportSession& session, ByteSpan bytes,
                                   ImportedFile& file) {
    const std::vector<TransferColumn> bound = std::move(session.importColumns);
    // The columns are put back before reading because ReadFixedWidth takes its widths from them,
    // while `bound` keeps the bindings for afterwards.
    session.importColumns = bound;
    file = ReadImportFile(session, bytes);
    // The session gets a copy, so `file` keeps its columns as they were read, without the bindings
    // added below.
    session.importColumns = file.columns;
    // Past the file's last column, the columns go up to the last that has a field or a variable:
    // a column of nothing would become a field of nothing in a table that the import makes.
    size_t kept = bound.size();
    while (kept > session.importColumns.size() && !bound[kept - 1].HasSource()) --kept;
    // With six bound columns, the fifth the last to have a source, and three in the file, five are
    // kept: the fourth is added without a source just to hold the fifth in its place. If the file
    // has more columns than were bound, the extra ones stay as read.
    for (size_t index = 0; index < kept; ++index) {
        if (index >= session.importColumns.size()) session.importColumns.emplace_back();
        // The reference is taken after the column is added, since growing the vector can move its
        // elements.
        TransferColumn& column = session.importColumns[index];
        column.table = bound[index].table;
        column.fieldNumber = bound[index].fieldNumber;
        column.variable = bound[index].variable;
        // A column of no width had its width found in the file.
        if (bound[index].width != 0) column.width = bound[index].width;
        column.formatText = bound[index].formatText;
        column.formatNumber = bound[index].formatNumber;
        column.chosenType = bound[index].chosenType;
        // A chosen type or name overrides what the file gave. Without one the file's stands, so it
        // may change when the file is read with other settings.
        if (column.chosenType) column.type = *column.chosenType;
        column.chosenName = bound[index].chosenName;
        if (column.chosenName) column.name = *column.chosenName;
    }
}

ResultCode WriteExportFile(const ImportExportSession& session, const std::vector<TransferRow>& rows,
                           const std::vector<ValueRow>& values, std::string& out) {
    // Both text formats end here with kNoError; the codes for failure come from the encoders
    // further down.
    if (WritesRecordByRecord(session.formatKind)) {
        TextExportWriter writer(session);
        writer.WriteHeader(out);
        for (const TransferRow& row : rows) writer.WriteRecord(row, out);
        writer.WriteEnd(out);
        return kNoError;
    }
    std::vector<FieldType> types;
    for (const TransferColumn& column : session.exportColumns) types.push_back(column.type);
    std::vector<TransferRow> mappedRows;
    if (!IsIdentity(CurrentProcess->outputMap)) mappedRows = MappedOutput(rows);
    // `mappedRows` is empty when no mapping is needed or when there are no rows, and in both cases
    // `rows` is the right choice.
    const std::vector<TransferRow>& texts = mappedRows.empty() ? rows : mappedRows;
    switch (session.formatKind) {
        case FormatKind::FormatDif: EncodeDifFile(texts, types, session.platform, out); break;
        case FormatKind::FormatSylk: EncodeSylkFile(texts, types, session.platform, out); break;
        case FormatKind::FormatDbase: return WriteDbase(session, rows, out);
        case FormatKind::FormatKzie: {
            std::vector<KzieColumn> columns;
            // Titles and types come from the session's columns and the cells from `values`, which
            // must follow the same column order.
            for (const TransferColumn& column : session.exportColumns)
                columns.push_back({ColumnTitle(column), column.type});
            return EncodeKzieFile(columns, values, out);
        }
        case FormatKind::FormatTextDelimited:
        case FormatKind::FormatTextFixed: break;
    }
    return kNoError;
}

}  // namespace kz
