/*
 * Turns a quick report definition into document bytes and back, and moves those bytes to and from
 * the named or chosen file. Saving encodes the definition, then each column followed by its total
 * cells and any formula code. Loading decodes in the same order, refuses counts and numbers out of
 * range before using them, compares field columns with the structure, and lastly empties formulas
 * that cannot run. The write and read functions must handle the same bytes in the same order,
 * since nothing in the file marks where a field starts. The caller's definition changes only after
 * the whole load or save has succeeded.
 */
#include "print/quick/report_document.h"

#include <algorithm>
#include <cstdlib>

#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "db/files/structure.h"
#include "foundation/last_error.h"
#include "language/code/code_check.h"
#include "language/errors.h"

namespace kz {
namespace {

// 'STR#' 91: a quick report document could not be read, or written.
constexpr RuntimeErrorItem kLoadReportErrorItem = 69;
constexpr RuntimeErrorItem kSaveReportErrorItem = 70;

constexpr FourCharCode kReportDocumentType = "KZSE"_code;

// String sizes include the length byte, so 52 bytes hold at most 51 characters. The document
// name's 81 bytes are odd: starting at 30 they end at 110, and one pad byte brings the next word
// to 112.
constexpr size_t kTextFieldBytes = 52;
constexpr size_t kDocumentNameBytes = 81;
constexpr size_t kHeaderTextBytes = 82;
constexpr size_t kVariableNameBytes = 32;
// All 20 slots are in the file whatever the sort count, so what follows them has a fixed offset:
// 610 + 20 x 2 = 650.
constexpr size_t kSortEntrySlots = 20;
constexpr size_t kHandleBytes = 4;
// Covers the 40 bytes of running totals and the 10 zero bytes after them, offsets 60 to 109 of a
// total cell.
constexpr size_t kRunningTotalBytes = 50;
constexpr size_t kColumnWorkBytes = 16;
// The bytes of an older column that stand where they stand in a current one, and where the rest
// go.
constexpr size_t kOlderColumnHead = 132;
constexpr size_t kOlderColumnTailAt = 152;
constexpr int16_t kReservedDefinitionWord = -1;
constexpr int16_t kReservedColumnWord = 2;

// Writes font and size only. The face stands elsewhere in each layout, so the caller writes it
// separately, and ReadLook likewise leaves it to its caller. The default look does not come
// through here because its font is written negated.
void WriteLook(ByteWriter& out, const ReportTextLook& look) {
    out.I16(look.font);
    out.I16(look.size);
}

// The parts add up to the 112 bytes of a cell: 52 + 4 + 2 + 1 + 1 + 50 + 2. ReadTotalCell takes
// the same steps, so the two must change together.
void WriteTotalCell(ByteWriter& out, const QuickReportTotalCell& cell) {
    out.WritePStringField(cell.label, kTextFieldBytes);
    WriteLook(out, cell.look);
    out.I16(static_cast<int16_t>(cell.justification));
    out.U8(cell.look.face);
    out.U8(cell.kinds);
    out.Zeros(kRunningTotalBytes);
    out.I16(cell.cellHeight);
}

// Field and formula columns both take the full 194 bytes here; formula code is not among them and
// follows the total cells. ReadColumn also serves older columns once they are widened, so moving a
// field here affects WidenOlderColumn too.
void WriteColumn(ByteWriter& out, const QuickReportColumn& column) {
    out.WritePStringField(column.title, kTextFieldBytes);
    WriteLook(out, column.titleLook);
    out.I16(static_cast<int16_t>(column.titleJustification));
    out.U8(column.titleLook.face);
    out.U8(0);
    out.I16(column.titleHeight);
    out.WritePStringField(column.displayFormat, kTextFieldBytes);
    out.U8(column.isField ? 1 : 0);
    out.U8(column.automaticWidth ? 1 : 0);
    out.Zeros(kHandleBytes);
    out.WritePStringField(column.resultVariable, kVariableNameBytes);
    out.I16(column.fieldTable);
    out.I16(column.field);
    out.I16(column.subfield);
    WriteLook(out, column.valueLook);
    out.I16(static_cast<int16_t>(column.valueJustification));
    out.I16(0);
    out.U8(column.valueLook.face);
    out.U8(0);
    out.I16(column.detailHeight);
    out.I16(kReservedColumnWord);
    out.I16(column.width);
    out.Zeros(kColumnWorkBytes);
    out.U8(column.repeatValues ? 1 : 0);
    out.U8(column.hidden ? 1 : 0);
    out.I16(0);
}

// Writes 834 bytes whatever the definition holds, because its strings and arrays have fixed sizes.
// The columns come later, so the column count and total row count written here are what tell a
// reader how much follows.
void WriteDefinition(ByteWriter& out, const QuickReportDefinition& definition) {
    out.I16(definition.headerHeight);
    out.I16(definition.footerHeight);
    out.I16(definition.leftMargin);
    out.I16(definition.rightMargin);
    out.Zeros(2);
    WriteLook(out, definition.headerLook);
    WriteLook(out, definition.footerLook);
    out.U8(definition.headerLook.face);
    out.U8(definition.footerLook.face);
    out.U8(definition.withFrame ? 1 : 0);
    out.U8(0);
    // Negated, so that older engines see a current document; the version marker says which it is.
    out.I16(static_cast<int16_t>(-definition.defaultLook.font));
    out.I16(definition.defaultLook.size);
    out.U8(definition.defaultLook.face);
    out.U8(0);
    out.I16(definition.ColumnCount());
    out.WritePStringField(definition.documentName, kDocumentNameBytes);
    out.U8(0);
    out.I16(definition.documentFolder);
    for (const auto& text : definition.headerTexts) out.WritePStringField(text, kHeaderTextBytes);
    for (const auto& text : definition.footerTexts) out.WritePStringField(text, kHeaderTextBytes);
    out.Zeros(kHandleBytes);
    for (size_t entry = 0; entry < kSortEntrySlots; ++entry) {
        out.I16(entry < definition.sortEntries.size() ? definition.sortEntries[entry] : int16_t{0});
    }
    // Tells used slots from padding: with two sort entries the other 18 slots are 0 and the count
    // is 2.
    out.I16(definition.SortCount());
    out.U8(definition.hasFormulaColumns ? 1 : 0);
    out.U8(definition.hasOtherTableColumns ? 1 : 0);
    for (const int16_t height : definition.rowHeights) out.I16(height);
    out.Bytes(definition.hiddenRows);
    out.I16(definition.pageBreakLevel);
    out.I16(definition.totalRowCount);
    out.I16(definition.table);
    out.I16(definition.formulaCounter);
    out.Bytes(definition.printRecord);
    out.U8(static_cast<uint8_t>(definition.rulerUnits));
    out.U8(static_cast<uint8_t>(definition.destination));
    out.I16(kReservedDefinitionWord);
}

ReportTextLook ReadLook(ByteReader& in) {
    ReportTextLook look;
    look.font = in.I16();
    look.size = in.I16();
    return look;
}

QuickReportTotalCell ReadTotalCell(ByteReader& in) {
    QuickReportTotalCell cell;
    cell.label = in.ReadPStringField(kTextFieldBytes);
    cell.look = ReadLook(in);
    cell.justification = static_cast<ReportJustification>(in.I16());
    cell.look.face = in.U8();
    // Bits that stand for no known kind of total are dropped, so later code tests only kinds it
    // knows.
    cell.kinds = in.U8() & total_kind::kAll;
    in.Skip(kRunningTotalBytes);
    cell.cellHeight = in.I16();
    return cell;
}

// From the 194 bytes of a current column.
QuickReportColumn ReadColumn(ByteReader& in) {
    QuickReportColumn column;
    column.title = in.ReadPStringField(kTextFieldBytes);
    column.titleLook = ReadLook(in);
    column.titleJustification = static_cast<ReportJustification>(in.I16());
    column.titleLook.face = in.U8();
    in.Skip(1);
    column.titleHeight = in.I16();
    column.displayFormat = in.ReadPStringField(kTextFieldBytes);
    column.isField = in.U8() != 0;
    column.automaticWidth = in.U8() != 0;
    in.Skip(kHandleBytes);
    column.resultVariable = in.ReadPStringField(kVariableNameBytes);
    column.fieldTable = in.I16();
    column.field = in.I16();
    column.subfield = in.I16();
    column.valueLook = ReadLook(in);
    column.valueJustification = static_cast<ReportJustification>(in.I16());
    in.Skip(2);
    column.valueLook.face = in.U8();
    in.Skip(1);
    column.detailHeight = in.I16();
    in.Skip(2);
    column.width = in.I16();
    in.Skip(kColumnWorkBytes);
    column.repeatValues = in.U8() != 0;
    column.hidden = in.U8() != 0;
    in.Skip(2);
    return column;
}

// Refuses negative numbers, which CheckReportFields does not look for in a field or subfield. 0
// must pass, because there table 0 means the report's own table and subfield 0 means none.
bool ColumnNumbersFit(const QuickReportColumn& column) {
    return column.fieldTable >= 0 && column.field >= 0 && column.subfield >= 0;
}

// An older column, spread over the layout of a current one.
ByteVector WidenOlderColumn(ByteSpan older) {
    // An older column has 174 bytes: the first 132 stay in place and the other 42 move to 152,
    // ending at 194. The gap from 132 to 151 keeps the zeros set here. It is the end of the result
    // variable field, of which an older column stores only the first 12 bytes.
    ByteVector current(kColumnBytes, 0);
    std::copy_n(older.begin(), kOlderColumnHead, current.begin());
    std::copy(older.begin() + kOlderColumnHead, older.end(), current.begin() + kOlderColumnTailAt);
    return current;
}

// Holds the counts and sort slots as read, until Fit has accepted them. The definition keeps sort
// entries and columns in containers, which must not be filled from unchecked numbers.
struct DefinitionCounts {
    int16_t columns = 0;
    int16_t sortCount = 0;
    std::array<int16_t, kSortEntrySlots> sortEntries{};

    // The order matters: the sort count is proved not negative and within its limit before it
    // bounds the scan of the entries. Entries are compared by size without their sign, so with 3
    // columns both 2 and -3 pass and 4 fails.
    bool Fit(const QuickReportDefinition& definition) const {
        if (columns < 0 || columns > kMaxReportColumns) return false;
        if (sortCount < 0 || sortCount > kMaxSortEntries) return false;
        // At least one total row is required, so every decoded column gets a first total cell;
        // ChooseChartColumns reads totals[0] without testing for it.
        if (definition.totalRowCount < 1 || definition.totalRowCount > kMaxTotalRows) return false;
        return std::all_of(sortEntries.begin(), sortEntries.begin() + sortCount,
                           [this](int16_t entry) { return std::abs(entry) <= columns; });
    }
};

// Fills the definition as far as the fixed part goes and hands back the counts unchecked. The
// caller must test the reader first and then Fit. The default font is still negated here when the
// document is a current one.
DefinitionCounts ReadDefinition(ByteReader& in, QuickReportDefinition& definition) {
    definition.headerHeight = in.I16();
    definition.footerHeight = in.I16();
    definition.leftMargin = in.I16();
    definition.rightMargin = in.I16();
    in.Skip(2);
    definition.headerLook = ReadLook(in);
    definition.footerLook = ReadLook(in);
    definition.headerLook.face = in.U8();
    definition.footerLook.face = in.U8();
    definition.withFrame = in.U8() != 0;
    in.Skip(1);
    definition.defaultLook.font = in.I16();
    definition.defaultLook.size = in.I16();
    definition.defaultLook.face = in.U8();
    in.Skip(1);
    DefinitionCounts counts;
    counts.columns = in.I16();
    definition.documentName = in.ReadPStringField(kDocumentNameBytes);
    in.Skip(1);
    definition.documentFolder = in.I16();
    for (auto& text : definition.headerTexts) text = in.ReadPStringField(kHeaderTextBytes);
    for (auto& text : definition.footerTexts) text = in.ReadPStringField(kHeaderTextBytes);
    in.Skip(kHandleBytes);
    for (int16_t& entry : counts.sortEntries) entry = in.I16();
    counts.sortCount = in.I16();
    definition.hasFormulaColumns = in.U8() != 0;
    definition.hasOtherTableColumns = in.U8() != 0;
    for (int16_t& height : definition.rowHeights) height = in.I16();
    // A read past the end gives an empty span and copies nothing; the caller then finds the
    // failure through Ok.
    const ByteSpan hidden = in.Bytes(definition.hiddenRows.size());
    if (!hidden.empty()) std::ranges::copy(hidden, definition.hiddenRows.begin());
    definition.pageBreakLevel = in.I16();
    definition.totalRowCount = in.I16();
    definition.table = in.I16();
    definition.formulaCounter = in.I16();
    const ByteSpan printRecord = in.Bytes(kPrintRecordSize);
    if (!printRecord.empty()) std::ranges::copy(printRecord, definition.printRecord.begin());
    definition.rulerUnits = static_cast<RulerUnits>(in.U8());
    definition.destination = static_cast<ReportDestination>(in.U8());
    in.Skip(2);
    return counts;
}

// Whether every token is whole and of a known kind, which a conversion to the other byte order
// finds out: code read in the memory's own order would otherwise pass unconverted, and a
// document would load in one order and not in the other.
bool TokensConvert(const MethodCode& code) {
    // The conversion works on a copy that is thrown away; only its verdict counts, and the formula
    // keeps the order it has in memory.
    ByteVector tokens(code.Tokens().begin(), code.Tokens().end());
    return SwapTokenSequence(kNativeOrder, tokens);
}

[[nodiscard]] ResultCode ReadFormula(ByteReader& in, QuickReportColumn& column) {
    // Taken as unsigned, so a block of 40000 bytes is not mistaken for a negative length.
    const auto length = static_cast<size_t>(in.U16());
    const ByteSpan block = in.Bytes(length);
    if (!in.Ok()) return kEndOfFile;
    std::optional<MethodCode> code = MethodCode::FromBlock(block, in.Order());
    // Malformed code fails the whole document. Code that is well formed but cannot run passes
    // here, and CheckReportFormulas later empties that formula alone.
    if (!code || !TokensConvert(*code)) return kBadParameter;
    column.formula = std::move(*code);
    return kNoError;
}

QuickReportColumn ReadAnyColumn(ByteReader& in, int16_t version) {
    if (version == kQuickReportVersion) return ReadColumn(in);
    const ByteSpan stored = in.Bytes(kOlderColumnBytes);
    // The default column returned here is never used: ReadColumns tests the outer reader before it
    // looks at the column.
    if (stored.empty()) return {};
    const ByteVector widened = WidenOlderColumn(stored);
    // The widened bytes need a reader of their own, in the document's order. The outer reader has
    // already moved on by 174 bytes and stands at the column's first total cell.
    ByteReader older(widened, in.Order());
    QuickReportColumn column = ReadColumn(older);
    // Older engines knew neither, and left anything in their place.
    column.repeatValues = false;
    column.hidden = false;
    return column;
}

[[nodiscard]] ResultCode ReadColumns(ByteReader& in, int16_t version, int16_t count,
                                     QuickReportDefinition& definition) {
    for (int16_t index = 0; index < count; ++index) {
        QuickReportColumn column = ReadAnyColumn(in, version);
        // Tested before the numbers are judged, so that a document cut short is reported as such
        // and not as one with bad numbers.
        if (!in.Ok()) return kEndOfFile;
        if (!ColumnNumbersFit(column)) return kBadParameter;
        for (int16_t row = 0; row < definition.totalRowCount; ++row) {
            // Each column has exactly as many cells as the definition has total rows. One cell
            // more or less would shift every later read by 112 bytes.
            column.totals.push_back(ReadTotalCell(in));
        }
        if (column.IsFormula()) {
            if (const ResultCode code = ReadFormula(in, column); code != kNoError) return code;
        }
        if (!in.Ok()) return kEndOfFile;
        definition.columns.push_back(std::move(column));
    }
    return kNoError;
}

// The order of the document, by its marker; none for an older document.
std::optional<ByteOrder> MarkedOrder(ByteSpan bytes) {
    // The order is not known yet, so the first word is read as big-endian and compared both ways:
    // bytes 80 1A give 0x801A, and bytes 1A 80 give 0x1A80, the marker of a little-endian writer.
    // This reader is a separate one, so decoding still starts at byte 0, where an older document
    // has its header height.
    ByteReader in(bytes, ByteOrder::Big);
    const uint16_t first = in.U16();
    if (first == kQuickReportMarker) return ByteOrder::Big;
    if (first == ReverseBytes(kQuickReportMarker)) return ByteOrder::Little;
    return std::nullopt;
}

}  // namespace

// With 2 field columns and 3 total rows the result is 4 + 834 + 2 x (194 + 3 x 112) = 1898 bytes.
ByteVector EncodeQuickReport(const QuickReportDefinition& definition, ByteOrder order) {
    ByteWriter out(order);
    out.U16(kQuickReportMarker);
    out.I16(kQuickReportVersion);
    WriteDefinition(out, definition);
    for (const QuickReportColumn& column : definition.columns) {
        WriteColumn(out, column);
        for (int16_t row = 0; row < definition.totalRowCount; ++row) {
            // A column with fewer cells than total rows is filled up with new cells, since the
            // reader expects the full number. Cells beyond the total row count are not written.
            const bool has = static_cast<size_t>(row) < column.totals.size();
            WriteTotalCell(out, has ? column.totals[row] : NewQuickReportTotalCell(definition));
        }
        // A field column has no length word at all, not even a 0; ReadColumns decides by the same
        // IsFormula test whether to look for one.
        if (!column.IsFormula()) continue;
        const ByteVector block = column.formula.ToBlock(order);
        out.U16(static_cast<uint16_t>(block.size()));
        out.Bytes(block);
    }
    return out.Take();
}

ResultOr<DecodedQuickReport> DecodeQuickReport(ByteSpan bytes) {
    const std::optional<ByteOrder> marked = MarkedOrder(bytes);
    ByteReader in(bytes, marked.value_or(ByteOrder::Big));
    DecodedQuickReport decoded;
    // The struct starts out with the current version, so a document without the marker has to be
    // set to 0 explicitly.
    decoded.version = 0;
    if (marked) {
        in.Skip(2);
        decoded.version = in.I16();
        // Past this test the version is either 0 or the current one, which is why ReadAnyColumn
        // needs only two cases.
        if (decoded.version != kQuickReportVersion)
            return Failure{in.Ok() ? kBadParameter : kEndOfFile};
    }
    QuickReportDefinition& definition = decoded.definition;
    const DefinitionCounts counts = ReadDefinition(in, definition);
    if (!in.Ok()) return Failure{kEndOfFile};
    if (!counts.Fit(definition)) return Failure{kBadParameter};
    definition.sortEntries.assign(counts.sortEntries.begin(),
                                  counts.sortEntries.begin() + counts.sortCount);
    if (const ResultCode code = ReadColumns(in, decoded.version, counts.columns, definition);
        code != kNoError) {
        return Failure{code};
    }
    // Undoes the negation of a current document and leaves a positive font alone: -3 and 3 both
    // become 3.
    definition.defaultLook.font = static_cast<int16_t>(std::abs(definition.defaultLook.font));
    // The stored name and folder are dropped in favour of where the document is found now, which
    // LoadQuickReport fills in.
    definition.documentName.Clear();
    definition.documentFolder = kDefaultVolume;
    return decoded;
}

ResultCode CheckReportFields(const QuickReportDefinition& definition) {
    if (!IsTableNumber(definition.table)) return kBadParameter;
    for (const QuickReportColumn& column : definition.columns) {
        if (!column.isField) continue;
        const TableNumber table = column.fieldTable == 0 ? definition.table : column.fieldTable;
        if (!IsTableNumber(table)) return kBadParameter;
        const FieldArray& fields = TableFields(table);
        // Must come before the call to Field below, which is given the number as an index counted
        // from 1. Field 0 passes and is skipped by the next test.
        if (column.field > fields.FieldCount()) return kBadParameter;
        if (column.subfield == 0 || column.field == 0) continue;
        const FieldDescriptor& field = fields.Field(column.field);
        // A subfield needs a field with a subtable: field 3, subfield 2 passes only if field 3 has
        // a subtable of at least two fields.
        if (field.subtable == nullptr || column.subfield > field.subtable->FieldCount()) {
            return kBadParameter;
        }
    }
    return kNoError;
}

void CheckReportFormulas(QuickReportDefinition& definition, int16_t version) {
    FieldArray* fields = IsTableNumber(definition.table) ? &TableFields(definition.table) : nullptr;
    for (QuickReportColumn& column : definition.columns) {
        if (!column.IsFormula()) continue;
        // Tested from left to right, so code of an older version never reaches CheckMethodCode,
        // nor does a missing table. A formula that fails loses its code, but its column stays in
        // the report.
        const bool runs = version == kQuickReportVersion && fields != nullptr &&
                          CheckMethodCode(fields, column.formula) == kNoError;
        if (!runs) column.formula = MethodCode();
    }
}

namespace {

// What the chooser answers for a document that it could not name.
bool IsNoDocument(PStringView path) {
    constexpr size_t kUnnamedAnswerLength = 5;
    return path.empty() || (path.size() == kUnnamedAnswerLength && path[0] == '\x01');
}

ResultOr<DecodedQuickReport> ReadReportDocument(PStringView path) {
    ByteVector bytes;
    if (const ResultCode code = ReadWholeDocument(path, bytes); code != kNoError) {
        return Failure{code};
    }
    ResultOr<DecodedQuickReport> decoded = DecodeQuickReport(bytes);
    if (!decoded.Ok()) return decoded;
    // Comes before the formulas are checked: a missing field refuses the document, while a formula
    // that cannot run only loses its code.
    if (const ResultCode code = CheckReportFields(decoded.value.definition); code != kNoError) {
        return Failure{code};
    }
    CheckReportFormulas(decoded.value.definition, decoded.value.version);
    return decoded;
}

}  // namespace

bool LoadQuickReport(PStringView given, QuickReportDefinition& definition) {
    PString255 path(given);
    ChooseOpenDocument(path, document_types::kReports, DocumentVariable::Set);
    if (IsNoDocument(path)) return false;
    ResultOr<DecodedQuickReport> decoded = ReadReportDocument(path);
    // Set on success as well, and before the silent return for a missing file, so the caller can
    // still learn why nothing was loaded. A cancelled dialog returns earlier and leaves it alone.
    LastError = decoded.code;
    if (decoded.code == kFileNotFound) return false;
    if (!decoded.Ok()) {
        ShowErrorWithText(kLoadReportErrorItem, decoded.code, path);
        return false;
    }
    definition = std::move(decoded.value.definition);
    definition.documentName = path;
    definition.documentFolder = DocumentReply.folder;
    return true;
}

std::optional<QuickReportDefinition> LoadQuickReportDocument(PStringView path, TableNumber table) {
    // Only a starting value: a successful load replaces the whole definition, and after a failed
    // one it is discarded.
    QuickReportDefinition definition = NewQuickReportDefinition(table);
    if (!LoadQuickReport(path, definition)) return std::nullopt;
    return definition;
}

bool SaveQuickReport(QuickReportDefinition& definition) {
    PString255 path(definition.documentName);
    ChooseSaveDocumentIfUnnamed(path, kReportDocumentType);
    if (path.empty()) return false;
    // A named definition is saved in its own folder; without a name, the folder is the one left by
    // the dialog. This has to be settled before the scope below makes it the default folder for
    // the save.
    if (!definition.documentName.empty()) DocumentReply.folder = definition.documentFolder;
    const DefaultFolderScope folder(DocumentReply.folder);
    // The bytes still carry the definition's former name and folder, which has no effect because
    // decoding empties both.
    const ResultCode code = SaveDocumentSafely(path, EncodeQuickReport(definition));
    LastError = code;
    if (code != kNoError) {
        ShowErrorMessage(kSaveReportErrorItem, code);
        return false;
    }
    definition.documentName = path;
    definition.documentFolder = DocumentReply.folder;
    return true;
}

}  // namespace kz
