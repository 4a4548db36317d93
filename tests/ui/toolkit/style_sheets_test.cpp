/*
 * Checks that style sheet tables survive encoding and decoding, and that a style is found by its
 * id. GetStyleSheetFont reads from whichever table was last made current, a state shared between
 * tests, so the tests that set it clear it again.
 */
#include "ui/toolkit/text/style_sheets.h"

#include <gtest/gtest.h>

#include "platform/toolbox/drawing/text.h"
#include "support/program_resources.h"

namespace kz {
namespace {

// Fills the entry's font specifications alike, so a test may read any one of them.
StyleSheetEntry Entry(int16_t id, std::string_view font, uint8_t size, TextFace face) {
    StyleSheetEntry entry;
    entry.name.Assign("Style");
    entry.id = id;
    for (FontSpecification& specification : entry.fonts) {
        specification.name.Assign(font);
        specification.size = size;
        specification.face = face;
    }
    return entry;
}

TEST(StyleSheets, StoredTablesRoundTripAtTheirSize) {
    StyleSheetTable table;
    table.entries = {Entry(3, "Courier", 10, kBoldFace), Entry(4, "Times", 14, kItalicFace)};
    const ByteVector bytes = EncodeStyleSheets(table);
    EXPECT_EQ(bytes.size(), 4 + 2 * kStyleSheetEntrySize);
    const std::optional<StyleSheetTable> back = DecodeStyleSheets(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), 2u);
    EXPECT_EQ(back->entries[1].fonts[2].name, "Times");
    EXPECT_EQ(back->entries[1].fonts[2].size, 14);
    EXPECT_EQ(back->entries[0].fonts[1].face, kBoldFace);
    EXPECT_FALSE(DecodeStyleSheets(ByteSpan(bytes).first(100))) << "a cut table is refused";
}

TEST(StyleSheets, TheLaterEntryOfAnIdWinsAndUnknownIdsGetTheDefault) {
    StyleSheetTable table;
    table.entries = {Entry(5, "Courier", 10, kPlainFace), Entry(5, "Times", 18, kBoldFace)};
    // Font names have to be resolved before lookups, which return font numbers.
    ResolveStyleSheetFonts(table);
    SetStyleSheetTable(&table);
    const StyleFont style = GetStyleSheetFont(5);
    EXPECT_EQ(style.font, toolbox::GetFontNumber("Times"));
    EXPECT_EQ(style.size, 18);
    EXPECT_EQ(style.face, kBoldFace);
    const StyleFont unknown = GetStyleSheetFont(77);
    EXPECT_EQ(unknown.font, 1);
    EXPECT_EQ(unknown.size, 0);
    // The current table is a local of this test, so it must not stay set after the test ends.
    SetStyleSheetTable(nullptr);
}

TEST(StyleSheets, AMissingDialogTableLeavesTheStructuresCurrent) {
    test::UseProgramResources();
    ForgetStyleSheets();
    StyleSheetTable outer;
    // The fonts are left unresolved, as only the size of this entry is read.
    outer.entries = {Entry(9, "Courier", 9, kPlainFace)};
    SetStyleSheetTable(&outer);
    EXPECT_EQ(SelectDialogStyleSheets(-10), &outer) << "no block is outside the cache";
    EXPECT_EQ(SelectDialogStyleSheets(70000), nullptr);
    // No structure is open, so the template's style is made current.
    EXPECT_EQ(GetStyleSheetFont(1).size, 12);
    // The failed selection above replaced the current table, so the outer one is set again before
    // its style is read.
    SetStyleSheetTable(&outer);
    EXPECT_EQ(GetStyleSheetFont(9).size, 9);
    SetStyleSheetTable(nullptr);
    // Drops what the selections cached, so that a later test starts afresh.
    ForgetStyleSheets();
}

}  // namespace
}  // namespace kz
