// Tab-delimited text read as a table of cells and turned into the data series of a graph: text
// pasted, published through a 'TTR ' hot link, or gathered from table columns.
//
//   Sales	North	South          row 1 from column 2: the names of the series
//   1998	12	40000          column 1 from row 2: the categories
//   1999	13	1.5            the other cells: the values, one series per column
//
// A tab separates cells; a carriage return ends a line, and a line feed right after it belongs to
// the same line end. Carriage returns at the very end are ignored. A column takes the kind its
// cells agree on: integers widen to long integers and to reals; dates and numbers together make
// text, which a value column refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/graph/graph_record.h"
#include "foundation/date.h"
#include "platform/result_or.h"

namespace kz::chart {

// A value column holds text, or dates and numbers mixed.
constexpr ResultCode kColumnNotNumeric = 56;
// The text is not a rectangular table of the size asked for.
constexpr ResultCode kNotATable = 57;

// The kinds of a cell, numbered as the series' value types.
enum class CellKind : int16_t { Text = 0, Real = 1, Date = 4, Integer = 8, Long = 9 };

struct CellValue {
    CellKind kind = CellKind::Text;
    std::string text;  // at most 255 characters
    double real = 0;
    Date date;
    int16_t integer = 0;
    int32_t longInteger = 0;

    friend bool operator==(const CellValue&, const CellValue&) = default;
};

// How the user writes dates and numbers: the order of day, month and year (0 month day year,
// 1 day month year, 2 year month day, 3 month year day, 4 day year month, 5 year day month), and
// the decimal separator.
struct CellReading {
    int16_t dateOrder = 0;
    char decimalPoint = '.';
};

// The cells of every line; the text itself is not kept.
struct TextTable {
    std::vector<std::vector<std::string>> rows;
};

TextTable ReadTextTable(std::string_view text);

struct TableShapeInfo {
    int32_t columns = 0;  // the cells of the last line
    int32_t rows = 0;
    bool rectangular = true;  // every line has as many cells as the first
};
TableShapeInfo TableShape(const TextTable& table);

// The cell's characters (at most 255); empty past the end of the line or the table. Counting
// from 1.
std::string CellText(const TextTable& table, int32_t row, int32_t column);

// A date, else a number (an integer or long integer when written without a decimal separator and
// within range, else a real), else text. Nothing for an empty cell.
std::optional<CellValue> ParseCell(std::string_view cell, const CellReading& reading);

struct ColumnKind {
    CellKind kind = CellKind::Text;
    size_t widest = 0;   // characters of the widest cell
    bool found = false;  // some cell had a value
};
// The kind the cells of a column agree on, from row `start` down; with column 0 the cells of row 1
// from column `start` on.
ColumnKind ColumnType(const TextTable& table, int32_t column, int32_t start,
                      const CellReading& reading);

// Between integers, long integers and reals (a real truncated, a long integer cut to its low 16
// bits); false for other kinds, which stay as they are.
bool ConvertCell(CellKind kind, CellValue& value);
// The zero of the value's kind.
void ClearCell(CellValue& value);

struct TableSeries {
    std::vector<DataSeries> values;  // one per value column, from column 2
    std::vector<int32_t> columns;    // the text column of each
    DataSeries categories;
    DataSeries names;
};
// The general layout above; the table needs 2 to 32767 columns and rows (else kNotATable), and
// each value column numbers or dates (else kColumnNotNumeric). An empty value cell holds the zero
// of its column's kind.
[[nodiscard]] ResultOr<TableSeries> SeriesFromTable(std::string_view text,
                                                    const CellReading& reading);

// The rows after the first with `categoryColumn` as the categories and each of the value
// columns, in their order, as a series named by its cell of row 1 (columns counting from 1). The
// table needs 2 to 32766 rows and the columns named (else kNotATable); each value column numbers
// or dates (else kColumnNotNumeric).
[[nodiscard]] ResultOr<TableSeries> SeriesOfColumns(std::string_view text, int32_t categoryColumn,
                                                    std::span<const int32_t> valueColumns,
                                                    const CellReading& reading);

// The table's series as a graph's data: each value column a series numbered by its column.
struct GraphData;
GraphData GraphDataFromTable(TableSeries table);

struct ColumnSeries {
    DataSeries first;   // labels
    DataSeries second;  // labels
    DataSeries values;
};
// Three chosen columns (counting from 1) of a rectangular table of 2 to 32766 rows: two label
// series and one value series, row 1 included.
[[nodiscard]] ResultOr<ColumnSeries> SeriesFromColumns(std::string_view text,
                                                       const int32_t (&columns)[3],
                                                       const CellReading& reading);

// Element `index` of a series made here, as a cell of the series' kind.
CellValue SeriesElement(const DataSeries& series, int32_t index);

}  // namespace kz::chart
