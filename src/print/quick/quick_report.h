// A quick report: the records of one table listed in columns, sorted, with break levels whose
// total rows print subtotals, a grand total, and a page header and footer. One definition holds
// everything about a report; the editor changes it, the documents keep it and the generator runs
// it to the printer, the preview or a text file.
//
// The layout of a report, as the editor shows it and the generator prints it, is in rows:
//
//   row 1            the column titles
//   row 2            the detail line, once for each record
//   rows 3 .. T + 2  the total rows; total row t is layout row t + 2
//
// T, the total row count, is 1 to 19. Total row T is the grand total; total row t < T belongs to
// break level T - t. Sort entry i (from 1) makes break level i, level 1 the outermost; a level of
// T or more has no total row of its own.
//
// A definition owns its columns, and each column its total cells (exactly T of them) and, for a
// formula column, its code. Copies are independent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "db/engine/numbers.h"
#include "language/code/method_code.h"
#include "platform/pstring.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"

namespace kz {

constexpr int16_t kMaxTotalRows = 19;
constexpr int16_t kMaxSortEntries = 19;
// The layout rows that have a height: the titles, the detail and every possible total row, with
// room to spare that the documents keep.
constexpr int kRowHeightSlots = 22;
// The generator keeps a flag for each column up to this number.
constexpr int16_t kMaxReportColumns = 511;
constexpr int16_t kNewColumnWidth = 20;
constexpr int16_t kApplicationFontSize = 12;
// The sizes that the editor's menus and dialogs list; any other is the user's own.
constexpr std::array<int16_t, 7> kListedTextSizes = {9, 10, 12, 14, 18, 24, 36};

constexpr int kTitleRow = 1;
constexpr int kDetailRow = 2;
constexpr int LayoutRowOfTotal(int totalRow) {
    return totalRow + 2;
}

// Justification codes as the documents keep them.
enum class ReportJustification : int16_t { Default = 0, Right = 9, Left = 10, Centre = 11 };

// The totals that a cell shows, one bit each, printed in this order.
using TotalKinds = uint8_t;
namespace total_kind {
constexpr TotalKinds kSum = 1;
constexpr TotalKinds kAverage = 2;
constexpr TotalKinds kMinimum = 4;
constexpr TotalKinds kMaximum = 8;
constexpr TotalKinds kCount = 16;
constexpr TotalKinds kAll = 31;
constexpr std::array<TotalKinds, 5> kInOrder = {kSum, kAverage, kMinimum, kMaximum, kCount};
}  // namespace total_kind

// Where a report goes. Older definitions may say TextFileOfOlderVersions, which the editor turns
// into TextFile; the generator makes nothing for a destination it does not know.
enum class ReportDestination : uint8_t {
    Chart = 0,
    Printer = 1,
    TextFileOfOlderVersions = 2,
    TextFile = 3
};

enum class RulerUnits : uint8_t { Points = 0, Centimetres = 1, Inches = 2 };

// A font, its size and its face (the style bits of drawing_state.h).
struct ReportTextLook {
    int16_t font = 1;
    int16_t size = kApplicationFontSize;
    uint8_t face = 0;

    friend bool operator==(const ReportTextLook&, const ReportTextLook&) = default;
};

// One cell of a column in one total row: either a label, whose first "#" stands for the break
// value of the row's level, or a choice of totals. The editor keeps it one or the other.
struct QuickReportTotalCell {
    PString<51> label;
    ReportTextLook look;
    ReportJustification justification = ReportJustification::Default;
    TotalKinds kinds = 0;
    int16_t cellHeight = 0;  // what the grid works out

    friend bool operator==(const QuickReportTotalCell&, const QuickReportTotalCell&) = default;
};

struct QuickReportColumn {
    // Carriage returns break it into lines. The editor takes at most 50 characters.
    PString<51> title;
    ReportTextLook titleLook;
    ReportJustification titleJustification = ReportJustification::Default;
    int16_t titleHeight = 0;
    // A number format for numbers, an alpha format for alphas, the number of a date or time
    // format for those; empty for the default form.
    PString<51> displayFormat;
    // A field column shows a field, any other the result of its formula.
    bool isField = true;
    // The generator widens the column to its widest content.
    bool automaticWidth = false;
    MethodCode formula;
    // The process variable that receives the formula's result for each record.
    PString31 resultVariable;
    TableNumber fieldTable = 0;  // 0 for the report's table
    FieldNumber field = 0;       // 0 while none is chosen
    FieldNumber subfield = 0;    // inside a subtable field
    ReportTextLook valueLook;
    ReportJustification valueJustification = ReportJustification::Default;
    int16_t detailHeight = 0;
    int16_t width = kNewColumnWidth;
    // A sort column prints its value on every detail line, not only when it changes.
    bool repeatValues = false;
    bool hidden = false;
    std::vector<QuickReportTotalCell> totals;  // one for each total row

    bool IsFormula() const { return !isField; }
    friend bool operator==(const QuickReportColumn&, const QuickReportColumn&) = default;
};

struct QuickReportDefinition {
    int16_t headerHeight = 25;
    int16_t footerHeight = 25;
    int16_t leftMargin = 15;
    int16_t rightMargin = 15;
    ReportTextLook headerLook;
    ReportTextLook footerLook;
    bool withFrame = true;
    // What new columns and total cells are given.
    ReportTextLook defaultLook;
    // The document that the definition was last saved to or loaded from.
    PString80 documentName;
    VolumeRef documentFolder = kDefaultVolume;
    // Left, centre and right; they may hold the page number, date and time codes.
    std::array<PString<81>, 3> headerTexts;
    std::array<PString<81>, 3> footerTexts;
    std::vector<QuickReportColumn> columns;
    // Column numbers from 1; a negative one sorts descending. At most kMaxSortEntries.
    std::vector<int16_t> sortEntries;
    // Worked out again before every generation.
    bool hasFormulaColumns = false;
    bool hasOtherTableColumns = false;
    std::array<int16_t, kRowHeightSlots> rowHeights{};
    // Bit r - 1 hides layout row r; bit n is in byte n / 8, as the documents keep it.
    std::array<uint8_t, 4> hiddenRows{};
    // After the subtotals of a break at this level or an outer one a new page begins; 0 never.
    int16_t pageBreakLevel = 0;
    int16_t totalRowCount = 1;
    TableNumber table = 0;
    // Names the variables of formula columns.
    int16_t formulaCounter = 0;
    std::array<uint8_t, kPrintRecordSize> printRecord{};
    RulerUnits rulerUnits = RulerUnits::Points;
    ReportDestination destination = ReportDestination::Printer;

    int16_t ColumnCount() const { return static_cast<int16_t>(columns.size()); }
    int16_t SortCount() const { return static_cast<int16_t>(sortEntries.size()); }
    bool IsRowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // The column of sort entry `entry` (from 1); null for an entry that names no column.
    const QuickReportColumn* SortColumn(int entry) const;
    int16_t SortColumnNumber(int entry) const;

    friend bool operator==(const QuickReportDefinition&, const QuickReportDefinition&) = default;
};

// A new definition for the table, as the editor starts one: no columns, the grand total only, the
// layer's default page set-up.
QuickReportDefinition InitQuickReportDefinition(TableNumber table);

// A new column of the definition, with its total cells in the default look.
QuickReportColumn NewQuickReportColumn(const QuickReportDefinition& definition);
QuickReportTotalCell NewQuickReportTotalCell(const QuickReportDefinition& definition);

// Gives every column exactly `count` total cells, adding new ones or dropping the last, and makes
// it the total row count. `count` is 1 to kMaxTotalRows.
void SetTotalRowCount(QuickReportDefinition& definition, int16_t count);

}  // namespace kz
