/*
 * Tokenizes typed text against a table's fields, cuts longer text into lines of code first, packs
 * such lines into one handle, and finds the slot that a variable token names.
 */
#include "debugger/code_lists.h"

#include "db/files/structure.h"
#include "foundation/text/characters.h"
#include "language/process_state.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

const FieldArray* TableContext(int table) {
    return IsTableNumber(table) ? &TableFields(table) : nullptr;
}

// The end of the line that starts at `start`: its carriage return, or the end of the text.
size_t LineEnd(std::string_view text, size_t start) {
    for (size_t offset = start; offset < text.size(); ++offset) {
        if (text[offset] != '\r') continue;
        if (TwoByteScript && ClassifyByte(text, offset) == CharacterByte::Second) continue;
        return offset;
    }
    return text.size();
}

}  // namespace

TokenizedLine TokenizeTextInTable(int table, std::string_view text) {
    return TokenizeText(text, TableContext(table));
}

CodeList SplitTextIntoCodeList(int table, std::string_view text) {
    const FieldArray* fields = TableContext(table);
    CodeList lines;
    size_t start = 0;
    // A return at the very end of the text opens no further line: "a\r" gives one line, while
    // "a\r\rb" gives three, the middle one empty.
    do {
        const size_t end = LineEnd(text, start);
        lines.push_back(TokenizeText(text.substr(start, end - start), fields).code);
        start = end + 1;
    } while (start < text.size());
    return lines;
}

Handle FlattenHandleList(const CodeList& lines) {
    return NewHandleFrom(EncodeCodeList(lines));
}

VariableSlot* FindVariableByReference(const Token& token, VariableLookup lookup) {
    if (!IsVariableToken(token.kind)) return nullptr;
    // The lookup choice matters for process variables alone; the other variable kinds go on to the
    // general search below.
    if (token.kind == TokenKind::ProcessVariable && lookup == VariableLookup::ProcessOwn) {
        return CurrentLanguageState().ownVariables->Find(token.text);
    }
    return FindVariableSlot(MakeVariableRef(token));
}

}  // namespace kz
