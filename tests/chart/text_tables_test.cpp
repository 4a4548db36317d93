// Tab-delimited text into the series of a graph.
#include <gtest/gtest.h>

#include "chart/graph/text_tables.h"

namespace kz::chart {
namespace {

// Reads tab-delimited text in three steps: single cells into dates, numbers or text, the cells of
// a column into one common kind, and whole tables into names, categories and numeric series. The
// reading passed along sets the order of day, month and year and the decimal mark; this default
// one takes the month first and a point. Columns and lines of a table count from 1, the elements
// of a series from 0.
constexpr CellReading kUsual{};

TEST(TextTables, CellsReadAsDatesNumbersOrText) {
    // A whole number takes the smallest kind that holds it: 40000 is above 32767 and becomes Long,
    // 5000000000 is above 2147483647 and becomes Real. Spaces around it don't matter. An empty
    // cell has no value at all, which is different from being text, and "nan" stays a word.
    const struct {
        const char* cell;
        CellReading reading;
        std::optional<CellKind> kind;
    } cases[] = {
        {"", kUsual, std::nullopt},
        {"12", kUsual, CellKind::Integer},
        {" -32768 ", kUsual, CellKind::Integer},
        {"40000", kUsual, CellKind::Long},
        {"5000000000", kUsual, CellKind::Real},
        {"1.5", kUsual, CellKind::Real},
        {"1,5", {0, ','}, CellKind::Real},
        {"1.5", {0, ','}, CellKind::Text},
        {"3/4/1999", kUsual, CellKind::Date},
        {"13/4/1999", kUsual, CellKind::Text},  // no thirteenth month
        {"North", kUsual, CellKind::Text},
        {"nan", kUsual, CellKind::Text},
    };
    for (const auto& [cell, reading, kind] : cases) {
        const std::optional<CellValue> value = ParseCell(cell, reading);
        EXPECT_EQ(value.has_value(), kind.has_value()) << cell;
        if (value && kind) {
            EXPECT_EQ(value->kind, *kind) << cell;
        }
    }
    EXPECT_EQ(ParseCell("1,5", {0, ','})->real, 1.5);
    // A Date lists day, month, year. Order 0 reads 3/4/1999 as the 4th of March, order 1 as the
    // 3rd of April, and order 2 expects the year first.
    EXPECT_EQ(ParseCell("3/4/1999", kUsual)->date, (Date{4, 3, 1999}));
    EXPECT_EQ(ParseCell("3/4/1999", {1, '.'})->date, (Date{3, 4, 1999}));
    EXPECT_EQ(ParseCell("1999-4-3", {2, '.'})->date, (Date{3, 4, 1999}));
}

TEST(TextTables, AColumnTakesTheKindItsCellsAgreeOn) {
    // Numbers widen from Integer to Long to Real whatever order they come in. A date beside a
    // number leaves only Text in common, again in either order, and empty cells have no say.
    const struct {
        const char* text;
        CellKind kind;
    } cases[] = {
        {"x\r12\r13", CellKind::Integer},
        {"x\r40000\r12", CellKind::Long},
        {"x\r12\r1.5", CellKind::Real},
        {"x\r1.5\r40000", CellKind::Real},
        {"x\r1/2/2000\r3/4/2001", CellKind::Date},
        {"x\r1/2/2000\r7", CellKind::Text},
        {"x\r7\r1/2/2000", CellKind::Text},
        {"x\r7\r\r8", CellKind::Integer},
    };
    for (const auto& [text, kind] : cases) {
        const ColumnKind found = ColumnType(ReadTextTable(text), 1, 2, kUsual);
        EXPECT_TRUE(found.found) << text;
        EXPECT_EQ(found.kind, kind) << text;
    }
    // With nothing but empty cells there is no kind to agree on, so found is false and kind must
    // not be relied on.
    EXPECT_FALSE(ColumnType(ReadTextTable("x\r\r"), 1, 2, kUsual).found);
}

TEST(TextTables, ATableBecomesNamesCategoriesAndValues) {
    // "\r\n" and "\r" both end a line, and the empty lines at the end are dropped. The last data
    // line ends in a tab, so its third cell exists but is empty.
    const std::string text = "Sales\tNorth\tSouth\r\n1998\t12\t40000\r1999\t1.5\t\r\r\r";
    const ResultOr<TableSeries> made = SeriesFromTable(text, kUsual);
    ASSERT_TRUE(made.Ok());
    const TableSeries& series = made.value;
    ASSERT_EQ(series.values.size(), 2u);
    // The value columns by their number in the table; column 1 supplies the categories.
    EXPECT_EQ(series.columns, (std::vector<int32_t>{2, 3}));
    // A real among integers makes the column real; 40000 makes the other long.
    EXPECT_EQ(SeriesElement(series.values[0], 0).real, 12.0);
    EXPECT_EQ(SeriesElement(series.values[0], 1).real, 1.5);
    EXPECT_EQ(SeriesElement(series.values[1], 0).kind, CellKind::Long);
    EXPECT_EQ(SeriesElement(series.values[1], 0).longInteger, 40000);
    EXPECT_EQ(SeriesElement(series.values[1], 1).longInteger, 0);  // the empty cell
    EXPECT_EQ(series.categories.count, 2);
    EXPECT_EQ(SeriesElement(series.categories, 1).integer, 1999);
    EXPECT_EQ(SeriesElement(series.names, 1).text, "South");
    EXPECT_EQ(series.names.itemSize, 6);  // the widest name and its length

    // The same without the trailing returns.
    const ResultOr<TableSeries> again =
        SeriesFromTable("Sales\tNorth\tSouth\r\n1998\t12\t40000\r1999\t1.5\t", kUsual);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.value.values[1], series.values[1]);
    EXPECT_EQ(again.value.names, series.names);
}

TEST(TextTables, WhatIsNoTableOrNoNumbersIsRefused) {
    // Only the value columns must be numeric. In the fifth case 7 and a date agree on text, which
    // is refused there, while the same mixture in the first column of the last case is accepted.
    const struct {
        const char* text;
        ResultCode code;
    } cases[] = {
        {"a\tb\r1\t2\t3", kNotATable},  // the second line has a cell more
        {"a\tb", kNotATable},           // one line
        {"a\r1", kNotATable},           // one column
        {"a\tb\r1\tnorth", kColumnNotNumeric},
        {"a\tb\r1\t7\r2\t1/2/2000", kColumnNotNumeric},
        {"a\tb\r1/2/2000\t7\rx\t8", kNoError},  // dates and text make a category column
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(SeriesFromTable(text, kUsual).code, code) << text;
    }
}

TEST(TextTables, ThreeChosenColumns) {
    const std::string text = "x\ty\tz\r1\ta\t7\r2\tb\t40000";
    // The numbers say which column goes where: column 2 becomes `first`, column 1 `second` and
    // column 3 the values. Only the last has to be numeric, so {1, 3, 2} fails on the letters of
    // column 2.
    const ResultOr<ColumnSeries> made = SeriesFromColumns(text, {2, 1, 3}, kUsual);
    ASSERT_TRUE(made.Ok());
    EXPECT_EQ(SeriesElement(made.value.first, 1).text, "b");
    EXPECT_EQ(SeriesElement(made.value.second, 1).integer, 2);
    EXPECT_EQ(SeriesElement(made.value.values, 1).longInteger, 40000);
    EXPECT_EQ(SeriesFromColumns(text, {1, 3, 2}, kUsual).code, kColumnNotNumeric);
}

TEST(TextTables, NumbersConvertBetweenTheirKinds) {
    CellValue value = *ParseCell("70000", kUsual);
    ASSERT_TRUE(ConvertCell(CellKind::Integer, value));
    // Narrowing keeps the low 16 bits instead of failing: 70000 becomes 4464.
    EXPECT_EQ(value.integer, 70000 - 65536);
    value = *ParseCell("-2.75", kUsual);
    ASSERT_TRUE(ConvertCell(CellKind::Long, value));
    // The fraction is cut off towards zero; rounding would give -3.
    EXPECT_EQ(value.longInteger, -2);
    CellValue date = *ParseCell("1/2/2000", kUsual);
    EXPECT_FALSE(ConvertCell(CellKind::Real, date));
    // Clearing resets the value but leaves the kind, so the cell is still a date, only an empty
    // one.
    ClearCell(date);
    EXPECT_EQ(date.kind, CellKind::Date);
    EXPECT_EQ(date.date, Date{});
}

}  // namespace
}  // namespace kz::chart
