/*
 * Fills text arrays from split text and from the names of tables and fields, and compares the
 * results as strings. Filled does the common work: it makes an empty array, lets the given
 * function append to it and joins the elements. The name test also sets up the global table
 * directory, which it must empty first because table numbers depend on what is already there.
 */
#include "foundation/arrays/array_sources.h"

#include <gtest/gtest.h>

#include "db/files/structure.h"
#include "foundation/arrays/typed_arrays.h"

namespace kz {
namespace {

template <typename Fill>
std::string Filled(Fill fill) {
    OwnedValue array;
    InitTextArray(*array);
    fill(*array);
    std::string joined;
    // Elements count from 1. Each is closed by a bar, so empty ones stay visible: "a||b|" is three
    // elements, and an empty string is none.
    for (int32_t i = 1; i <= GetArrayValueCount(*array); ++i)
        (joined += ArrayGetText(*array, i)) += '|';
    return joined;
}

TEST(ArraySources, SplitsTextIntoLinesFieldsOrColumns) {
    // Lines drops the empty line between its two rows. Columns takes the number of columns from
    // the first row: with rows "a, b", "empty, d, extra" and "e", the extra cell is lost and the
    // missing one is filled in empty, so the second column is b, d and an empty cell, each
    // followed by a tab.
    const struct {
        const char* text;
        TextSplit split;
        const char* expected;
    } cases[] = {
        {"a\tb\r\n\rc\td", TextSplit::Lines, "a\tb|c\td|"},
        {"a\tb\r\nc\td\r", TextSplit::FirstFields, "a|c|"},
        {"a\tb\rc\td\r", TextSplit::Columns, "a\tc\t|b\td\t|"},
        {"a\tb\r\td\textra\re", TextSplit::Columns, "a\t\te\t|b\td\t\t|"},
        {"a\t\tb\rc\td", TextSplit::FirstLineFields, "a||b|"},
        {"", TextSplit::Columns, ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Filled([&](ValueCell& array) { AppendSplitText(array, row.text, row.split); }),
                  row.expected);
    }
}

TEST(ArraySources, NamesLeaveOutWhatIsInvisibleOrExcluded) {
    TableDirectory.clear();
    TableRowOf(AppendTable("Hidden")).invisible = true;
    FieldArray& fields = TableFields(AppendTable("Orders"));
    fields.Append({.name = "Number", .type = FieldType::Longint});
    fields.Append({.name = "Secret", .attributes = kFieldInvisible});
    fields.Append({.name = "Photo", .type = FieldType::Picture});

    EXPECT_EQ(Filled([](ValueCell& array) { AppendTableNames(array, StructureView::Virtual); }),
              "Orders|");
    const FieldType excluded[] = {FieldType::Picture};
    EXPECT_EQ(Filled([&](ValueCell& array) {
                  // Orders is table 2, as the hidden table took number 1. There is no table 3, and
                  // asking for its fields must add nothing.
                  for (const int16_t table : {2, 3}) {
                      AppendFieldNames(array, table, StructureView::Real, excluded);
                  }
              }),
              "Number|");
}

}  // namespace
}  // namespace kz
