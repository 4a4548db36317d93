// The files of every format as columns and rows: what a file holds before it is imported, and
// what an export writes. Nothing here yields.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "impexp/formats/fixed_width_text.h"
#include "impexp/formats/kzie_format.h"
#include "impexp/transfer_session.h"
#include "platform/four_char_code.h"

namespace kz {

// What a file gave: its columns (named from its header, typed from it or from its first record)
// and its records, as texts or, for the interchange format, as values.
struct ImportedFile {
    std::vector<TransferColumn> columns;
    std::vector<TransferRow> rows;
    std::vector<ValueRow> values;
    // kEndOfFile when the file breaks off or is damaged at `damagedLine`, the records before it
    // kept; kNotThisFormat when the format does not take it at all.
    ResultCode code = kNoError;
    int32_t damagedLine = 0;
    size_t RecordCount() const { return values.empty() ? rows.size() : values.size(); }
};

// The format that reads a file: the kind its name says when that format takes it; for a name of
// no known kind, SYLK, DIF, dBASE and the interchange format in turn, then fixed-width text
// (unless `fromCommand`), then delimited text, which takes anything.
FormatKind RecogniseFormat(std::string_view path, ByteSpan bytes, bool fromCommand);

// Reads the file in the session's format, with its platform, delimiters, first line and titles.
// The platform and delimiters follow the file's line ends. Fixed-width text takes the widths of
// the session's import columns when there are any.
ImportedFile ReadImportFile(ImportExportSession& session, ByteSpan bytes);

// Reads the file again with the session's settings; the columns it gives keep, in order, the
// fields and variables, the widths (those it has), the formats and the chosen types that the
// session's columns had, and columns beyond the file's that have a field or a variable stay,
// empty, so that their bindings are not lost.
void ReadImportFileKeepingBindings(ImportExportSession& session, ByteSpan bytes,
                                   ImportedFile& file);

// Whether the session's format is text, delimited or fixed-width, whose records can be written one
// by one through a TextExportWriter; the other formats begin with what all the records hold.
bool WritesRecordByRecord(FormatKind kind);

// A text export written record by record, so that its file can take each block as it fills.
// Each call appends to `out`, whose bytes the caller may take away between calls. The session
// must outlive the writer and stay as it is.
class TextExportWriter {
public:
    explicit TextExportWriter(const ImportExportSession& session);

    // The title and the line of column titles, as far as the session asks for them.
    void WriteHeader(std::string& out) const;
    // The record's values through the process's output map, after its number when the session
    // asks for line numbers; then the record delimiter.
    void WriteRecord(const TransferRow& row, std::string& out);
    // The text that follows the last record.
    void WriteEnd(std::string& out) const;

private:
    // The values with the record delimiter after them; `columns` give fixed-width text's widths.
    void WriteLine(const TransferRow& values, std::span<const FixedWidthColumn> columns,
                   std::string& out) const;

    const ImportExportSession& session_;
    DelimitedTextWriter delimited_;
    bool fixedWidth_ = false;
    bool mapsCharacters_ = false;
    FixedWidthPads pads_;
    // Of the session's columns; then with the line numbers' column first when there is one.
    std::vector<FixedWidthColumn> columns_;
    std::vector<FixedWidthColumn> numberedColumns_;
    int64_t recordsWritten_ = 0;
    // The record as written, when it is numbered or mapped.
    TransferRow line_;
};

// The whole file of the session's format for the rows, one for each exported record, with their
// texts and, for the interchange format, their values. kBadParameter when a dBASE number does not
// fit its width, kMemoryFull when a value cannot be streamed; `out` is then unusable.
[[nodiscard]] ResultCode WriteExportFile(const ImportExportSession& session,
                                         const std::vector<TransferRow>& rows,
                                         const std::vector<ValueRow>& values, std::string& out);

// The file type of the format's files, which chooses their extension.
FourCharCode TransferFileType(FormatKind kind);

// A column's title: the field's name, or the variable's.
std::string ColumnTitle(const TransferColumn& column);

}  // namespace kz
