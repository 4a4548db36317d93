/*
 * Checks the measures and texts that the record selection window is built from, then runs the
 * dialog itself on a table without records. The helpers are called directly with values, so only
 * the last test needs an open application.
 */
#include "forms/runtime/windows/select_record.h"

#include <gtest/gtest.h>

#include "db/engine/queries/related_lookup.h"
#include "db/files/fields.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class SelectRecord : public test::LanguageTest {};

TEST_F(SelectRecord, ColumnsAreAsWideAsTheirTypeShows) {
    const struct {
        FieldType type;
        int16_t characters;
    } cases[] = {
        {FieldType::Alpha, 24},  {FieldType::Text, 80},   {FieldType::Date, 12},
        {FieldType::Boolean, 9}, {FieldType::Longint, 9}, {FieldType::Time, 9},
        {FieldType::Integer, 5}, {FieldType::Real, 10},   {FieldType::Picture, 10},
    };
    // The 24 is passed for every type but shows only in the Alpha result; the other widths follow
    // from the type alone.
    for (const auto& [type, characters] : cases) {
        EXPECT_EQ(SelectRecordColumnChars(type, 24), characters) << static_cast<int>(type);
    }
}

TEST_F(SelectRecord, ARowShowsEachValueAsTextOfAtMost80Characters) {
    // The spans below only view this string, so it must outlive the cases.
    const std::string longText(100, 't');
    const struct {
        FieldValue value;
        FieldType type;
        std::string shown;
    } cases[] = {
        {test::Alpha("Ada"), FieldType::Alpha, "Ada"},
        {int32_t{-42}, FieldType::Longint, "-42"},
        {int32_t{7}, FieldType::Integer, "7"},
        {int64_t{1} << 40, FieldType::EightByte, "1099511627776"},
        {ByteSpan(AsBytes(longText)), FieldType::Text, std::string(79, 't')},
        {ByteSpan(AsBytes(longText)), FieldType::Picture, ""},
    };
    for (const auto& [value, type, shown] : cases) {
        EXPECT_EQ(SelectRecordCellText(value, type), shown) << static_cast<int>(type);
    }
}

TEST_F(SelectRecord, TheWindowIsAtLeast240AndAtMost600PixelsWide) {
    // The two widths are added with 96 pixels more, then held to the limits: 60 + 96 = 156 is
    // raised to 240, 200 + 100 + 96 = 396 stands, and 500 + 480 + 96 = 1076 is cut to 600.
    EXPECT_EQ(SelectRecordWindowWidth(60, 0), 240);
    EXPECT_EQ(SelectRecordWindowWidth(200, 0), 296);
    EXPECT_EQ(SelectRecordWindowWidth(200, 100), 396);
    EXPECT_EQ(SelectRecordWindowWidth(500, 480), 600);
}

TEST_F(SelectRecord, AnEmptySelectionGivesNoRecord) {
    ASSERT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"), "");
    SelectRecordParams params{.firstField = 1, .table = 1, .secondField = 1};
    EXPECT_EQ(SelectRecordDialog(params), kNoRecord);
    // The dialog writes back into params, and sets the character width even when it finds no
    // record to offer.
    EXPECT_GT(params.characterWidth, 0);
}

}  // namespace
}  // namespace kz
