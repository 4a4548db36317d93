/*
 * Turns tab-separated text into the data series of a graph. ReadTextTable splits the text into
 * rows of cells, TableShape measures them, and ColumnType settles one kind for a whole column by
 * parsing each cell and merging the kinds found. A series of that kind is then made and each cell
 * converted into it. Row 1 holds headings and data starts at row 2. Rows and columns of a table
 * count from 1, while the items of a series count from 0 here. Callers check the shape before they
 * read any column.
 */
#include "chart/graph/text_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "chart/graph/graph_messages.h"
#include "platform/pstring.h"

namespace kz::chart {

namespace {

constexpr char kTab = '\t';
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
// The most that the length byte in front of a fixed text can count.
constexpr size_t kLongestCell = 255;
constexpr int32_t kMostTableLines = 32767;
constexpr int32_t kMostColumnRows = 32766;

// Which of day, month and year comes first, second and third, by date order.
enum class DatePart : uint8_t { Day, Month, Year };
// The outer index is the reading's dateOrder: 3/4/95 is the 4th of March under order 0 and the 3rd
// of April under order 1.
constexpr std::array<std::array<DatePart, 3>, 6> kDateOrders{{
    {DatePart::Month, DatePart::Day, DatePart::Year},
    {DatePart::Day, DatePart::Month, DatePart::Year},
    {DatePart::Year, DatePart::Month, DatePart::Day},
    {DatePart::Month, DatePart::Year, DatePart::Day},
    {DatePart::Day, DatePart::Year, DatePart::Month},
    {DatePart::Year, DatePart::Day, DatePart::Month},
}};
constexpr std::string_view kDateSeparators = "/-.";
// Two-digit years are years of this century.
constexpr int kCenturyOfShortYears = 1900;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The number has to take up the whole text, so an empty text, "12a" and a number too large for an
// int all give nothing.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Accepts three whole numbers parted by exactly two of the same separator. "3/4-95" is refused,
// and so is "1.5", which leaves it free to be read as a number.
std::optional<Date> ReadDate(std::string_view text, const CellReading& reading) {
    const size_t first = text.find_first_of(kDateSeparators);
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = text.find(text[first], first + 1);
    if (second == std::string_view::npos ||
        text.find(text[first], second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> parts[3] = {WholeNumber(text.substr(0, first)),
                                         WholeNumber(text.substr(first + 1, second - first - 1)),
                                         WholeNumber(text.substr(second + 1))};
    // An order outside 0 to 5 is taken as the nearest one, which keeps the index inside
    // kDateOrders.
    const auto order = static_cast<size_t>(std::clamp<int16_t>(reading.dateOrder, 0, 5));
    int day = 0, month = 0, year = 0;
    for (size_t index = 0; index < 3; ++index) {
        if (!parts[index].has_value() || *parts[index] < 0) return std::nullopt;
        switch (kDateOrders[order][index]) {
            case DatePart::Day: day = *parts[index]; break;
            case DatePart::Month: month = *parts[index]; break;
            case DatePart::Year: year = *parts[index]; break;
        }
    }
    // 95 becomes 1995 and 5 becomes 1905, while 100 and above stand as written. The limit of 32767
    // below lets the year fit its 16-bit field.
    if (year < 100) year += kCenturyOfShortYears;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year > 32767) return std::nullopt;
    return Date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

std::optional<double> ReadNumber(std::string_view text, const CellReading& reading) {
    std::string written(text);
    // std::from_chars knows only the point as decimal sign, so another sign is changed to one
    // first. A point already in the text is refused then: with a decimal comma "1,5" is read as
    // 1.5, but "1.5" is no number.
    if (reading.decimalPoint != '.') {
        if (written.find('.') != std::string::npos) return std::nullopt;
        std::replace(written.begin(), written.end(), reading.decimalPoint, '.');
    }
    const char* begin = written.data();
    // std::from_chars accepts a minus sign but not a plus.
    if (!written.empty() && written.front() == '+') ++begin;
    double value = 0;
    const auto [end, error] = std::from_chars(begin, written.data() + written.size(), value);
    // The whole text has to be used up. The finite check turns away "inf" and "nan", which
    // std::from_chars does read as numbers.
    if (error != std::errc{} || end != written.data() + written.size() || begin == end ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CellValue TextCell(std::string_view text) {
    CellValue value;
    value.text = std::string(text.substr(0, kLongestCell));
    return value;
}

// Picks the narrowest kind that holds a whole number: 1200 is an Integer, 40000 a Long and
// 3000000000, beyond 32 bits, a Real. A number not written as whole is a Real whatever its value.
CellValue NumberCell(double number, bool whole) {
    CellValue value;
    if (whole && number >= INT16_MIN && number <= INT16_MAX) {
        value.kind = CellKind::Integer;
        value.integer = static_cast<int16_t>(number);
    } else if (whole && number >= INT32_MIN && number <= INT32_MAX) {
        value.kind = CellKind::Long;
        value.longInteger = static_cast<int32_t>(number);
    } else {
        value.kind = CellKind::Real;
        value.real = number;
    }
    return value;
}

bool IsNumber(CellKind kind) {
    return kind == CellKind::Real || kind == CellKind::Integer || kind == CellKind::Long;
}

// The kind of a column so far, met with the next cell's.
CellKind Merge(CellKind sofar, CellKind next, bool& dateSeen, bool& numberSeen) {
    dateSeen = dateSeen || next == CellKind::Date;
    const bool mixed = dateSeen && (numberSeen || IsNumber(next));
    numberSeen = numberSeen || IsNumber(next);
    if (mixed || next == CellKind::Text || sofar == CellKind::Text) return CellKind::Text;
    switch (next) {
        case CellKind::Real: return CellKind::Real;
        case CellKind::Long: return sofar == CellKind::Real ? CellKind::Real : CellKind::Long;
        // An Integer never narrows what was found before, and a Date gets here only when the
        // column holds dates so far.
        default: return sofar;
    }
}

SeriesValueType SeriesTypeOf(CellKind kind) {
    switch (kind) {
        case CellKind::Real: return SeriesValueType::Real;
        case CellKind::Date: return SeriesValueType::Date;
        case CellKind::Integer: return SeriesValueType::Integer;
        case CellKind::Long: return SeriesValueType::LongInteger;
        case CellKind::Text: break;
    }
    return SeriesValueType::FixedText;
}

// The bytes one item takes. A text item is as wide as the widest cell plus its length byte: a
// widest cell of 7 characters gives items of 8 bytes.
int16_t ItemSize(CellKind kind, size_t widest) {
    switch (kind) {
        case CellKind::Real: return sizeof(double);
        case CellKind::Date: return sizeof(Date);
        case CellKind::Integer: return sizeof(int16_t);
        case CellKind::Long: return sizeof(int32_t);
        case CellKind::Text: break;
    }
    return static_cast<int16_t>(std::min(widest, kLongestCell) + 1);
}

// Reals live in their own vector; the other kinds share one block of zeroed bytes, count times
// itemSize long. An item not yet set therefore reads as zero, or as an empty text because its
// length byte is 0.
DataSeries NewSeries(CellKind kind, size_t widest, int32_t count) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(SeriesTypeOf(kind));
    series.itemSize = ItemSize(kind, widest);
    series.count = count;
    if (kind == CellKind::Real) {
        series.reals.assign(static_cast<size_t>(count), 0.0);
    } else {
        series.items.assign(static_cast<size_t>(count) * static_cast<size_t>(series.itemSize), 0);
    }
    return series;
}

// The way back from SeriesTypeOf; a value type not listed here is handled as text.
CellKind KindOf(const DataSeries& series) {
    switch (static_cast<SeriesValueType>(series.valueType)) {
        case SeriesValueType::Real: return CellKind::Real;
        case SeriesValueType::Date: return CellKind::Date;
        case SeriesValueType::Integer: return CellKind::Integer;
        case SeriesValueType::LongInteger: return CellKind::Long;
        default: return CellKind::Text;
    }
}

// Stores the member of `value` that fits the type of the series and does not look at value.kind,
// so the cell must have been converted first, as CellAs does. The index counts from 0 and is not
// checked.
void SetSeriesValue(DataSeries& series, int32_t index, const CellValue& value) {
    const auto at = static_cast<size_t>(index);
    if (series.valueType == static_cast<int16_t>(SeriesValueType::Real)) {
        series.reals[at] = value.real;
        return;
    }
    uint8_t* item = series.items.data() + at * static_cast<size_t>(series.itemSize);
    switch (KindOf(series)) {
        case CellKind::Date: std::memcpy(item, &value.date, sizeof(Date)); break;
        case CellKind::Integer: std::memcpy(item, &value.integer, sizeof(int16_t)); break;
        case CellKind::Long: std::memcpy(item, &value.longInteger, sizeof(int32_t)); break;
        // One byte of the item is kept for the length, which leaves itemSize - 1 for the
        // characters.
        default: PStringRef(item, static_cast<size_t>(series.itemSize - 1)).Assign(value.text);
    }
}

// The cell as the series' kind: converted, or the kind's zero when empty or not convertible. A
// text series keeps the cells as written.
CellValue CellAs(const TextTable& table, int32_t row, int32_t column, CellKind kind,
                 const CellReading& reading) {
    const std::string text = CellText(table, row, column);
    CellValue cell;
    cell.kind = kind;
    if (kind == CellKind::Text) {
        cell.text = text;
        return cell;
    }
    std::optional<CellValue> value = ParseCell(text, reading);
    // ConvertCell also widens here: in a Real column a cell written as 3 is stored as 3.0. A cell
    // that does not convert comes back as the empty one prepared above, already marked with the
    // right kind.
    if (!value.has_value() || !ConvertCell(kind, *value)) return cell;
    return *value;
}

// A label series holds the cells as written when they do not agree on a kind of value.
DataSeries LabelSeries(const TextTable& table, int32_t column, int32_t firstRow, int32_t count,
                       const CellReading& reading) {
    ColumnKind kind = ColumnType(table, column, firstRow, reading);
    // With no filled cell there is no kind to go by, so the labels become empty texts.
    if (!kind.found) kind.kind = CellKind::Text;
    DataSeries series = NewSeries(kind.kind, kind.widest, count);
    for (int32_t index = 0; index < count; ++index) {
        SetSeriesValue(series, index, CellAs(table, firstRow + index, column, kind.kind, reading));
    }
    return series;
}

ResultOr<DataSeries> ValueSeries(const TextTable& table, int32_t column, int32_t firstRow,
                                 int32_t count, const CellReading& reading) {
    ColumnKind kind = ColumnType(table, column, firstRow, reading);
    // A column of empty cells alone counts as Integer and gives a series of zeros, not an error.
    if (!kind.found) kind.kind = CellKind::Integer;
    // One word among the numbers is enough to get here, since Merge never leaves Text again. A
    // column of dates passes.
    if (kind.kind == CellKind::Text) return {Failure{kColumnNotNumeric}};
    DataSeries series = NewSeries(kind.kind, kind.widest, count);
    for (int32_t index = 0; index < count; ++index) {
        SetSeriesValue(series, index, CellAs(table, firstRow + index, column, kind.kind, reading));
    }
    return series;
}

// Without this, a return at the end of the text would start one more row holding a single empty
// cell, and a table of several columns would no longer be rectangular.
std::string_view WithoutTrailingReturns(std::string_view text) {
    while (!text.empty() && (text.back() == kReturn || text.back() == kLineFeed)) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// Splits at tabs and returns, with no quoting. "a\tb\r\n1\t2\r" loses its last return and gives
// the rows {a, b} and {1, 2}. Two tabs in a row give an empty cell, and an empty text gives a
// table without rows.
TextTable ReadTextTable(std::string_view text) {
    TextTable table;
    text = WithoutTrailingReturns(text);
    if (text.empty()) return table;
    table.rows.emplace_back();
    std::string cell;
    for (size_t at = 0; at < text.size(); ++at) {
        const char next = text[at];
        if (next == kTab) {
            table.rows.back().push_back(std::exchange(cell, {}));
        } else if (next == kReturn) {
            table.rows.back().push_back(std::exchange(cell, {}));
            // A line feed right after a return belongs to the same line end. One standing
            // elsewhere is kept as part of its cell.
            if (at + 1 < text.size() && text[at + 1] == kLineFeed) ++at;
            table.rows.emplace_back();
        } else {
            cell.push_back(next);
        }
    }
    // The last cell has no tab or return after it, so it is added once the loop ends.
    table.rows.back().push_back(std::move(cell));
    return table;
}

TableShapeInfo TableShape(const TextTable& table) {
    TableShapeInfo shape;
    shape.rows = static_cast<int32_t>(table.rows.size());
    if (table.rows.empty()) return shape;
    // Taken from the last row, so it holds for the whole table only when `rectangular` is true.
    shape.columns = static_cast<int32_t>(table.rows.back().size());
    const size_t first = table.rows.front().size();
    shape.rectangular = std::all_of(table.rows.begin(), table.rows.end(),
                                    [first](const auto& row) { return row.size() == first; });
    return shape;
}

// Row and column count from 1. A place outside the table reads as an empty text, as an empty cell
// does, and a longer cell is cut to kLongestCell.
std::string CellText(const TextTable& table, int32_t row, int32_t column) {
    if (row < 1 || column < 1 || static_cast<size_t>(row) > table.rows.size()) return {};
    const auto& cells = table.rows[static_cast<size_t>(row - 1)];
    if (static_cast<size_t>(column) > cells.size()) return {};
    return cells[static_cast<size_t>(column - 1)].substr(0, kLongestCell);
}

// Gives nothing for an empty cell alone; whatever is neither a date nor a number is text. Blanks
// around the cell are passed over when it is read as a date or number, but a text keeps them, and
// a cell of blanks only is such a text.
std::optional<CellValue> ParseCell(std::string_view cell, const CellReading& reading) {
    if (cell.empty()) return std::nullopt;
    const std::string_view text = Trimmed(cell);
    if (const std::optional<Date> date = ReadDate(text, reading)) {
        CellValue value;
        value.kind = CellKind::Date;
        value.date = *date;
        return value;
    }
    if (const std::optional<double> number = ReadNumber(text, reading)) {
        // Whether a number is whole goes by how it is written, not by its value: "5" is an
        // Integer, "5.0" and "5e0" are Reals.
        const bool whole = text.find(reading.decimalPoint) == std::string_view::npos &&
                           text.find_first_of("eE") == std::string_view::npos;
        return NumberCell(*number, whole);
    }
    return TextCell(cell);
}

// Finds the kind that holds all the filled cells from `start` to the end of the column. Column 0
// stands for row 1 read across, with `start` then a column number. The cells 3, 40000 and 2.5 take
// the kind from Integer to Long to Real; empty cells change nothing, and `found` stays unset if
// there are no others.
ColumnKind ColumnType(const TextTable& table, int32_t column, int32_t start,
                      const CellReading& reading) {
    ColumnKind result;
    bool dateSeen = false;
    bool numberSeen = false;
    const bool aRow = column == 0;
    const int32_t last = aRow
                             ? (table.rows.empty() ? 0 : static_cast<int32_t>(table.rows[0].size()))
                             : static_cast<int32_t>(table.rows.size());
    for (int32_t at = start; at <= last; ++at) {
        const std::string text = aRow ? CellText(table, 1, at) : CellText(table, at, column);
        // Measured before empty cells are skipped and from the text as written, since a column
        // that ends up as Text stores its cells in that form.
        result.widest = std::max(result.widest, text.size());
        const std::optional<CellValue> value = ParseCell(text, reading);
        if (!value.has_value()) continue;
        // The first filled cell sets the kind and both flags; Merge needs something to start from.
        if (!result.found) {
            result.found = true;
            result.kind = value->kind;
            dateSeen = value->kind == CellKind::Date;
            numberSeen = IsNumber(value->kind);
            continue;
        }
        result.kind = Merge(result.kind, value->kind, dateSeen, numberSeen);
    }
    return result;
}

// Only numbers convert into one another. For a date or a text the answer just says whether the
// kinds agree, and a false answer leaves the value as it was.
bool ConvertCell(CellKind kind, CellValue& value) {
    if (!IsNumber(kind) || !IsNumber(value.kind)) return value.kind == kind;
    double number = value.real;
    if (value.kind == CellKind::Integer) number = value.integer;
    if (value.kind == CellKind::Long) number = value.longInteger;
    switch (kind) {
        case CellKind::Real: value.real = number; break;
        case CellKind::Integer:
            // A Long keeps its low 16 bits, so 70000 becomes 4464, while a Real is held to the
            // range and loses its fraction: 70000.5 becomes 32767.
            value.integer =
                value.kind == CellKind::Long
                    ? static_cast<int16_t>(static_cast<uint32_t>(value.longInteger))
                    : static_cast<int16_t>(std::clamp<double>(number, INT16_MIN, INT16_MAX));
            break;
        default:
            value.longInteger =
                static_cast<int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX));
            break;
    }
    value.kind = kind;
    return true;
}

// Resets the contents but keeps the kind.
void ClearCell(CellValue& value) {
    const CellKind kind = value.kind;
    value = CellValue{};
    value.kind = kind;
}

namespace {

// The series of the chosen columns, with the categories of another and the names from row 1.
ResultOr<TableSeries> SeriesOfTable(const TextTable& table, int32_t rows, int32_t categoryColumn,
                                    std::span<const int32_t> valueColumns,
                                    const CellReading& reading) {
    TableSeries series;
    // Row 1 is the heading, so a table of 5 rows has 4 items in each series. Callers have made
    // sure of at least 2 rows.
    const int32_t dataRows = rows - 1;
    for (const int32_t column : valueColumns) {
        ResultOr<DataSeries> values = ValueSeries(table, column, 2, dataRows, reading);
        // The first column that is not numeric ends the work, and its code is answered in place of
        // any series.
        if (!values.Ok()) return {Failure{values.code}};
        series.values.push_back(std::move(values.value));
        series.columns.push_back(column);
    }
    series.categories = LabelSeries(table, categoryColumn, 2, dataRows, reading);
    CellKind nameKind = CellKind::Text;
    size_t widest = 0;
    for (const int32_t column : valueColumns) {
        widest = std::max(widest, CellText(table, 1, column).size());
    }
    // True when the chosen columns start at 2 and end at their number plus 1, as 2, 3, 4 do: three
    // columns, the last of them 4. Only then are the names given a kind of their own; for other
    // choices they stay text.
    const bool general = !valueColumns.empty() && valueColumns.front() == 2 &&
                         valueColumns.back() == static_cast<int32_t>(valueColumns.size()) + 1;
    if (general) {
        // Reads the headings from column 2 to the end of row 1, so headings of 1995 and 1996 make
        // an Integer series of names, and one word among them makes all of them text.
        const ColumnKind row = ColumnType(table, 0, 2, reading);
        if (row.found) nameKind = row.kind;
        widest = row.widest;
    }
    series.names = NewSeries(nameKind, widest, static_cast<int32_t>(valueColumns.size()));
    for (size_t index = 0; index < valueColumns.size(); ++index) {
        SetSeriesValue(series.names, static_cast<int32_t>(index),
                       CellAs(table, 1, valueColumns[index], nameKind, reading));
    }
    return series;
}

}  // namespace

ResultOr<TableSeries> SeriesFromTable(std::string_view text, const CellReading& reading) {
    const TextTable table = ReadTextTable(text);
    const TableShapeInfo shape = TableShape(table);
    // At least one column beside the categories and one row below the headings are needed; an
    // empty text fails on its rows. The upper limit lets each column number fit the 16 bits that
    // GraphDataFromTable stores it in.
    if (!shape.rectangular || shape.columns < 2 || shape.columns > kMostTableLines ||
        shape.rows < 2 || shape.rows > kMostTableLines) {
        return {Failure{kNotATable}};
    }
    std::vector<int32_t> columns;
    for (int32_t column = 2; column <= shape.columns; ++column) columns.push_back(column);
    return SeriesOfTable(table, shape.rows, 1, columns, reading);
}

ResultOr<TableSeries> SeriesOfColumns(std::string_view text, int32_t categoryColumn,
                                      std::span<const int32_t> valueColumns,
                                      const CellReading& reading) {
    const TextTable table = ReadTextTable(text);
    const TableShapeInfo shape = TableShape(table);
    // A column number outside the table has to be stopped here: CellText would read it as empty
    // cells, and ColumnType takes 0 for the heading row.
    const auto inside = [&](int32_t column) { return column >= 1 && column <= shape.columns; };
    if (!shape.rectangular || shape.rows < 2 || shape.rows > kMostColumnRows ||
        !inside(categoryColumn) || !std::ranges::all_of(valueColumns, inside)) {
        return {Failure{kNotATable}};
    }
    return SeriesOfTable(table, shape.rows, categoryColumn, valueColumns, reading);
}

// Takes the table by value and moves its series out, so a caller who is done with it can move it
// in. Each entry gets the column number that stands at the same index in `columns`, and no
// formula.
GraphData GraphDataFromTable(TableSeries table) {
    GraphData data;
    for (size_t index = 0; index < table.values.size(); ++index) {
        data.seriesList.push_back({static_cast<int16_t>(table.columns[index]), std::nullopt,
                                   std::move(table.values[index])});
    }
    data.categories = std::move(table.categories);
    data.seriesNames = std::move(table.names);
    return data;
}

ResultOr<ColumnSeries> SeriesFromColumns(std::string_view text, const int32_t (&columns)[3],
                                         const CellReading& reading) {
    const TextTable table = ReadTextTable(text);
    const TableShapeInfo shape = TableShape(table);
    if (!shape.rectangular || shape.columns < 1 || shape.rows < 2 || shape.rows > kMostColumnRows) {
        return {Failure{kNotATable}};
    }
    const int32_t dataRows = shape.rows - 1;
    // The third column supplies the values and is read first, so one that is not numeric fails
    // before the two label columns are built. Row 1 is passed over and gives no names here.
    ResultOr<DataSeries> values = ValueSeries(table, columns[2], 2, dataRows, reading);
    if (!values.Ok()) return {Failure{values.code}};
    ColumnSeries series;
    series.first = LabelSeries(table, columns[0], 2, dataRows, reading);
    series.second = LabelSeries(table, columns[1], 2, dataRows, reading);
    series.values = std::move(values.value);
    return series;
}

// Reads an item back as SetSeriesValue stored it, with the kind taken from the type of the series.
// The index counts from 0 and has to lie below the count, as nothing here checks it.
CellValue SeriesElement(const DataSeries& series, int32_t index) {
    CellValue value;
    value.kind = KindOf(series);
    const auto at = static_cast<size_t>(index);
    if (value.kind == CellKind::Real) {
        value.real = series.reals[at];
        return value;
    }
    const uint8_t* item = series.items.data() + at * static_cast<size_t>(series.itemSize);
    switch (value.kind) {
        case CellKind::Date: std::memcpy(&value.date, item, sizeof(Date)); break;
        case CellKind::Integer: std::memcpy(&value.integer, item, sizeof(int16_t)); break;
        case CellKind::Long: std::memcpy(&value.longInteger, item, sizeof(int32_t)); break;
        default: value.text.assign(PStringView::At(item)); break;
    }
    return value;
}

}  // namespace kz::chart
