// The value arrays of graphs: values read from every type, equal items gathered into categories,
// sums by category that widen their type instead of wrapping, and tables cross-tabulated.
#include <gtest/gtest.h>

#include <cstring>

#include "chart/graph/data_series.h"
#include "chart/graph/value_scale.h"
#include "chart_engine_fake.h"

namespace kz::chart {
namespace {

// Items are numbered from 1 to count, not from 0. Each text is copied into a string, so the result
// does not depend on the series afterwards.
std::vector<std::string> Texts(const DataSeries& series) {
    std::vector<std::string> texts;
    for (int index = 1; index <= series.count; ++index) {
        texts.emplace_back(SeriesText(index, series));
    }
    return texts;
}

TEST(DataSeries, EveryNumericTypeReadsAsAValue) {
    const std::vector<double> reals = {2.5, -1};
    // Item 2 is the second value, -1, which shows that numbering starts at 1.
    EXPECT_EQ(SeriesValue(2, RealSeries(reals)), -1);
    EXPECT_EQ(SeriesValue(1, IntegerSeries(std::vector<int16_t>{-300})), -300);
    EXPECT_EQ(SeriesValue(1, LongSeries(std::vector<int32_t>{70000})), 70000);
    EXPECT_EQ(SeriesValue(1, DateSeries(std::vector<int32_t>{730501})), 730501);
    const std::vector<std::string_view> names = {"a"};
    // A text has no numeric value, and neither has an item past the end, as with item 3 of two
    // below. Both give nullopt rather than 0, so a caller can tell a missing value from a real
    // zero.
    EXPECT_EQ(SeriesValue(1, TextSeries(names)), std::nullopt);
    EXPECT_EQ(SeriesValue(3, RealSeries(reals)), std::nullopt);
    // On a logarithmic scale the value is replaced by its base 10 logarithm, so 1000 gives 3. A
    // negative value has no logarithm and gives 0 instead of an error or NaN.
    EXPECT_EQ(SeriesValueAsReal(ValueScale::Logarithmic, 1, LongSeries(std::vector<int32_t>{1000})),
              3);
    EXPECT_EQ(SeriesValueAsReal(ValueScale::Logarithmic, 1, LongSeries(std::vector<int32_t>{-5})),
              0);
}

TEST(DataSeries, EqualCategoriesAreGatheredAndTheirValuesSummed) {
    const std::vector<std::string_view> names = {"A", "B", "A", "C", "B"};
    DataSeries categories = TextSeries(names);
    // Works in place: the series shrinks to its distinct items, in order of first appearance, and
    // the returned map tells for each old item its new number, counted from 1. A, B, A, C, B
    // becomes A, B, C with the map 1, 2, 1, 3, 2. The map is the only link back to the old items,
    // so the sums below need it.
    const std::optional<std::vector<int32_t>> classes = UniqueValues(categories);
    ASSERT_TRUE(classes.has_value());
    EXPECT_EQ(*classes, (std::vector<int32_t>{1, 2, 1, 3, 2}));
    EXPECT_EQ(Texts(categories), (std::vector<std::string>{"A", "B", "C"}));

    SeriesList list;
    list.push_back({1, std::nullopt, RealSeries(std::vector<double>{1, 2, 3, 4, 5})});
    list.push_back({2, std::nullopt, IntegerSeries(std::vector<int16_t>{30000, 1, 30000, 1, 1})});
    list.push_back({3, std::nullopt, LongSeries(std::vector<int32_t>{2147483647, 0, 1, 0, 0})});
    // Class 1 collects items 1 and 3, class 2 items 2 and 5, class 3 item 4. The reals 1 to 5 thus
    // become 1 + 3 = 4, 2 + 5 = 7 and 4. Every series in the list must be as long as the map.
    SumByCategory(*classes, 3, list);
    EXPECT_EQ(list[0].values.reals, (std::vector<double>{4, 7, 4}));
    // 30000 + 30000 = 60000 does not fit in 16 bits, so the whole series moves to long integers.
    EXPECT_EQ(list[1].values.Type(), SeriesValueType::LongInteger);
    EXPECT_EQ(SeriesValue(1, list[1].values), 60000);
    // 2147483647 + 1 is one more than 32 bits can hold, so the long series becomes real.
    EXPECT_EQ(list[2].values.Type(), SeriesValueType::Real);
    EXPECT_EQ(SeriesValue(1, list[2].values), 2147483648.0);

    // Every item unique: no map, nothing moved.
    DataSeries unique = IntegerSeries(std::vector<int16_t>{3, 1, 2});
    EXPECT_FALSE(UniqueValues(unique).has_value());
    EXPECT_EQ(unique.count, 3);

    // Neither time has been set, and two untouched items of a new series compare as equal.
    DataSeries times = NewDataSeries(SeriesValueType::Time, 2);
    EXPECT_TRUE(ValuesEqual(times, 1, 2));
    const std::vector<std::string_view> empties = {"", ""};
    EXPECT_TRUE(ValuesEqual(TextSeries(empties), 1, 2));
}

TEST(DataSeries, ATableCrossTabulatesIntoSeriesByColumn) {
    // Records (row, column, value): (1, 1, 5) (2, 1, 7) (1, 2, 30000) (1, 2, 30000).
    const std::vector<int32_t> rows = {1, 2, 1, 1};
    const std::vector<int32_t> columns = {1, 1, 2, 2};
    const DataSeries values = IntegerSeries(std::vector<int16_t>{5, 7, 30000, 30000});
    // Each column becomes a series and each row an item in it. Records that share a cell are added
    // together, as the last two are: 30000 + 30000 = 60000.
    const SeriesList matrix = CrossTabulate(2, 2, rows, columns, values);
    ASSERT_EQ(matrix.size(), 2u);
    EXPECT_EQ(SeriesValue(1, matrix[0].values), 5);
    EXPECT_EQ(SeriesValue(2, matrix[0].values), 7);
    // Widening is decided per series: column 1 holds 5 and 7 and stays Integer, while column 2 has
    // to become LongInteger.
    EXPECT_EQ(matrix[0].values.Type(), SeriesValueType::Integer);
    EXPECT_EQ(matrix[1].values.Type(), SeriesValueType::LongInteger);
    EXPECT_EQ(SeriesValue(1, matrix[1].values), 60000);
    // No record has row 2 and column 2; such a cell holds 0 and is not left out.
    EXPECT_EQ(SeriesValue(2, matrix[1].values), 0);
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

// A table of three records: field 1 an integer category, field 2 a real, field 3 an alpha of 5.
struct RecordTable {
    int32_t current = 7;  // the selected record the table is on before the load
    // The record being read, counted from 1. It moves separately from the selected record, which
    // only KZEpGotoSelectedRecord changes.
    int32_t record = 0;
    // Records count from 1, so 0 means that no read fails.
    int32_t failAtRecord = 0;
    static constexpr int16_t kCategories[3] = {3, 1, 3};
    static constexpr double kReals[3] = {1.5, -2, 8};
    // The second name has six letters, one more than the field's length of 5, so that the load has
    // something to cut.
    static constexpr const char* kNames[3] = {"ab", "cdefgh", ""};

    void Answer(int32_t selector, EntryParamBlock& block) {
        switch (selector) {
            case KZEpGetSelectedRecordNumber: block.number1 = current; return;
            case KZEpGotoSelectedRecord: current = block.record; return;
            case KZEpFirstRecord: record = 1; return;
            case KZEpNextRecord: ++record; return;
            case KZEpGetFieldProperties:
                // The type codes are 8 for the integer field, 1 for the real and 0 for the alpha,
                // the same codes that Value puts beside each value. The length of 5 is given for
                // every field but matters for the alpha.
                block.number1 = block.field == 1 ? 8 : block.field == 2 ? 1 : 0;
                block.number2 = 5;
                return;
            case KZEpGetFieldValue: Value(block); return;
            default: return;
        }
    }
    void Value(EntryParamBlock& block) const {
        // The error is set and the block returned without a value, so the load has to look at the
        // result before using anything else in it.
        if (record == failAtRecord) {
            block.result = -108;
            return;
        }
        // Valid for records 1 to 3 only: before KZEpFirstRecord the record is 0, and the
        // subtraction would index outside the arrays.
        const size_t at = static_cast<size_t>(record - 1);
        if (block.field == 1) {
            block.number1 = 8;
            block.integer = kCategories[at];
        } else if (block.field == 2) {
            block.number1 = 1;
            block.real = kReals[at];
        } else {
            block.number1 = 0;
            const std::string_view name = kNames[at];
            // The alpha is a counted string: the first byte holds the length, the characters
            // follow from the second, and there is no terminator.
            block.alpha[0] = static_cast<uint8_t>(name.size());
            std::memcpy(block.alpha + 1, name.data(), name.size());
        }
    }
};

TEST(RecordSeries, RecordsFillTheCategoriesAndSeriesAndTheCurrentRecordComesBack) {
    FakeEngine engine;
    FakeEngineScope scope{engine};
    RecordTable table;
    engine.answer = [&](int32_t selector, EntryParamBlock& block) {
        table.Answer(selector, block);
    };
    // The numbers 2 and 3 name the fields to load, which is why the first series receives the
    // reals and the second the names. Their values start empty, and their types come from the
    // fields' properties.
    SeriesList list = {{2, std::nullopt, {}}, {3, std::nullopt, {}}};
    DataSeries categories;
    ASSERT_EQ(LoadSeriesFromRecords(3, 4, 1, list, categories), kNoError);
    EXPECT_EQ(categories.Type(), SeriesValueType::Integer);
    EXPECT_EQ(SeriesValue(3, categories), 3);
    EXPECT_EQ(list[0].values.reals, (std::vector<double>{1.5, -2, 8}));
    EXPECT_EQ(list[1].values.Type(), SeriesValueType::FixedText);
    // "cdefgh" is cut to the five characters that the field allows.
    EXPECT_EQ(Texts(list[1].values), (std::vector<std::string>{"ab", "cdefg", ""}));
    EXPECT_EQ(table.current, 7);

    // A failing read keeps nothing and still puts the record back.
    table.failAtRecord = 2;
    // A different selected record than before, so that the check below cannot pass on the 7 left
    // by the first load.
    table.current = 5;
    SeriesList kept = {{2, std::nullopt, {}}};
    DataSeries none;
    // Record 1 was read without trouble before record 2 failed, but its values are dropped as
    // well: both the series and the categories come back empty, with the engine's own error code.
    EXPECT_EQ(LoadSeriesFromRecords(3, 4, 1, kept, none), -108);
    EXPECT_EQ(kept[0].values.count, 0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(table.current, 5);

    table.failAtRecord = 0;
    std::array<DataSeries, 3> three;
    // Loading no records is a success that yields empty series.
    ASSERT_EQ(LoadFieldsFromRecords(0, 4, {1, 2, 3}, three), kNoError);
    EXPECT_EQ(three[1].count, 0);
}

}  // namespace
}  // namespace kz::chart
