// Code made from what the user typed, and variables found by their tokens.
#include "debugger/code_lists.h"

#include <gtest/gtest.h>

#include "db/files/structure.h"
#include "language/code/code_text.h"
#include "language/process_state.h"
#include "language/variables/variable.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using CodeLists = test::LanguageTest;

// One table with one field, so Total is field 1 of table 1.
constexpr std::string_view kOrders = "  - {name: Orders, fields: [{name: Total, type: real}]}\n";

TEST_F(CodeLists, TheTableLetsTextNameItsFieldsAlone) {
    ASSERT_EQ(test::OpenTables(kOrders), "");
    // The table number decides how a bare word is read: with table 1, Total is found among its
    // fields.
    const TokenizedLine inTable = TokenizeTextInTable(1, "Total * 2");
    ASSERT_FALSE(inTable.error);
    const Token first = ReadTokens(inTable.code).front();
    EXPECT_EQ(first.kind, TokenKind::Field);
    EXPECT_EQ(first.field.table, 0) << "the table's own";
    EXPECT_EQ(first.field.field, 1);
    // Without a table, and for a number that is none, the same word is a variable.
    EXPECT_EQ(ReadTokens(TokenizeTextInTable(0, "Total * 2").code).front().kind,
              TokenKind::ProcessVariable);
    // There is no table 9; the number is treated like 0 and gives no error.
    EXPECT_EQ(ReadTokens(TokenizeTextInTable(9, "Total * 2").code).front().kind,
              TokenKind::ProcessVariable);
}

TEST_F(CodeLists, TextIsSplitAtItsReturns) {
    ASSERT_EQ(test::OpenTables(kOrders), "");
    // A return ends a line, so a final one adds no empty line after it, while two in a row leave
    // an empty line between. Empty text still makes one empty line.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"vA := 1", {"vA := 1"}},
        {"vA := 1\r", {"vA := 1"}},
        {"vA := 1\r\rvB := Total", {"vA := 1", "", "vB := Total"}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> lines;
        for (const MethodCode& line : SplitTextIntoCodeList(1, text)) {
            // Total was stored as a field of table 0, the table's own, so the same table is needed
            // to turn the tokens back into its name.
            lines.push_back(DetokenizeCode(line, &TableFields(1)));
        }
        EXPECT_EQ(lines, expected) << text;
    }
}

TEST_F(CodeLists, AFlattenedListIsAMethodThatReadsBack) {
    const CodeList lines = SplitTextIntoCodeList(0, "vA := 1\rvB := 2");
    const OwnedHandle flat(FlattenHandleList(lines));
    ASSERT_TRUE(flat);
    // The span looks into the handle's memory, so flat has to stay alive while the reader and the
    // decoder use it.
    const std::span<const uint8_t> bytes = HandleBytes(flat.get());
    ByteReader reader(bytes, kNativeOrder);
    // Five fixed 16-bit words in native order come first, then the size of the first line's block.
    // Decoding takes the whole block, header included.
    const int16_t header[] = {80, 40, 400, 400, -2};
    for (const int16_t expected : header) EXPECT_EQ(reader.I16(), expected);
    EXPECT_EQ(reader.I16(), static_cast<int16_t>(lines[0].ToBlock().size()));
    EXPECT_EQ(DecodeCodeList(bytes), lines);
}

TEST_F(CodeLists, VariablesAreFoundInTheTableAsked) {
    // Sets 1 in the process's own table. The inner scope then sets 2 with the dialog's table
    // installed, so the two lookups can be told apart.
    static_cast<void>(RunMethod("vTotal := 1\r<>vShared := 3"));
    VariableTable dialog;
    {
        const ScopedValue installed(CurrentLanguageState().variables, &dialog);
        static_cast<void>(RunMethod("vTotal := 2"));
    }
    const ScopedValue installed(CurrentLanguageState().variables, &dialog);
    // Gives the variable's number, or -1 when no slot is found. That is the answer for an unknown
    // name and also for "12", a constant and no variable at all.
    const auto found = [](std::string_view text, VariableLookup lookup) -> double {
        const Token token = ReadTokens(TokenizeText(text).code).front();
        const VariableSlot* slot = FindVariableByReference(token, lookup);
        return slot != nullptr ? slot->value.real : -1;
    };
    EXPECT_EQ(found("vTotal", VariableLookup::Installed), 2);
    // The dialog's table is still installed here, and the lookup has to go past it to the
    // process's value.
    EXPECT_EQ(found("vTotal", VariableLookup::ProcessOwn), 1);
    EXPECT_EQ(found("<>vShared", VariableLookup::ProcessOwn), 3);
    EXPECT_EQ(found("vMissing", VariableLookup::Installed), -1);
    EXPECT_EQ(found("12", VariableLookup::Installed), -1);
}

}  // namespace
}  // namespace kz
