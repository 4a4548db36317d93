/*
 * Answers questions about tokenized code by passing over its tokens, without evaluating anything,
 * and looks things up in tables, form lists and form objects. The scans read the tokens afresh
 * through ReadTokens on each call and judge them by kind, partly by the numeric ranges of
 * TokenKind. The structure check gathers what it sees in flags and bracket counts and picks one
 * answer only at the end. The table look-ups follow the form list or the chain of parents. No
 * state is kept between calls.
 */
#include "debugger/method_scans.h"

#include <algorithm>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "forms/form_object.h"
#include "language/code/code_text.h"
#include "language/text/collation.h"

namespace kz {
namespace {

// The commands whose only effect is their result.
constexpr std::pair<int16_t, int16_t> kSafeCommands[] = {
    {7, 25},    {29, 37},   {76, 76},   {82, 83},   {90, 91},   {94, 95},   {98, 102},  {112, 114},
    {147, 147}, {152, 152}, {178, 180}, {182, 182}, {187, 188}, {191, 191}, {195, 195}, {198, 199},
    {214, 215}, {230, 230}, {243, 244}, {246, 246}, {252, 257}, {259, 259}, {273, 276}, {278, 278},
    {294, 295}, {304, 304}, {308, 308}, {314, 315}, {322, 322}, {327, 328}, {330, 330}, {335, 335},
    {338, 338}, {342, 343}, {346, 347}, {356, 356}, {360, 360}, {362, 363}, {369, 369}, {372, 372},
    {379, 380}, {388, 388}, {390, 390}, {393, 393}, {397, 398}, {400, 400}, {404, 405}, {422, 422},
    {424, 424}, {426, 426}, {428, 428}, {430, 430}, {437, 437}, {440, 441}, {445, 447}, {449, 450},
    {458, 459}, {461, 464}, {470, 470}, {476, 476}, {479, 479}, {481, 481}, {483, 486}, {488, 495},
    {538, 539}, {543, 547}, {562, 563}, {605, 605}, {608, 608}, {616, 616}, {621, 621}, {627, 627},
    {629, 629}, {633, 633},
};

// Both ends of a range count: {76, 76} admits one command, while 26 to 28 lie between {7, 25} and
// {29, 37} and are refused. A command in no range is taken to have effects.
bool IsSafeCommand(int16_t command) {
    return std::ranges::any_of(kSafeCommands, [&](const std::pair<int16_t, int16_t>& range) {
        return command >= range.first && command <= range.second;
    });
}

// The ranges rest on the numeric order of TokenKind, so inserting or moving a kind there changes
// what is caught here. Everything from 37 up is refused, which includes a kind added at the end.
bool HasSideEffects(TokenKind kind) {
    const auto code = static_cast<int>(kind);
    return kind == TokenKind::Assignment || kind == TokenKind::PackageRoutine ||
           kind == TokenKind::Method || (code >= 14 && code <= 22) || (code >= 29 && code <= 32) ||
           code >= 37;
}

// A pair of brackets, unbalanced for good once a closing one comes too early.
struct BracketCount {
    int opened = 0;
    int closed = 0;
    bool closedEarly = false;

    void Close() {
        // The test comes before the count. After one opening and one closing bracket, a second
        // closing one finds 1 >= 1 and sets the flag, which no later opening bracket clears.
        if (closed >= opened) closedEarly = true;
        ++closed;
    }
    bool TooManyClosed() const { return closedEarly || closed > opened; }
    bool TooManyOpened() const { return opened > closed; }
};

}  // namespace

bool IsSafeExpression(const MethodCode& code) {
    for (const Token& token : ReadTokens(code)) {
        if (HasSideEffects(token.kind)) return false;
        if (token.kind == TokenKind::Command && !IsSafeCommand(token.number)) return false;
    }
    // Code without tokens gets here too and counts as safe.
    return true;
}

// Reads the whole line before answering, so the order of the tests at the end, not the place in
// the line, decides which trouble is reported. Each kind of bracket is counted by itself; how
// different kinds interleave plays no part.
int16_t CheckMethodStructure(const MethodCode& code, AssignmentUse assignments) {
    BracketCount parentheses;
    BracketCount elements;
    BracketCount characters;
    bool unreadable = false;
    bool assignment = false;
    bool comment = false;
    bool keyword = false;
    for (const Token& token : ReadTokens(code)) {
        const auto kind = static_cast<int>(token.kind);
        switch (token.kind) {
            case TokenKind::OpenParenthesis: ++parentheses.opened; break;
            case TokenKind::CloseParenthesis: parentheses.Close(); break;
            case TokenKind::OpenElement: ++elements.opened; break;
            case TokenKind::CloseElement: elements.Close(); break;
            case TokenKind::OpenCharacter: ++characters.opened; break;
            case TokenKind::CloseCharacter: characters.Close(); break;
            case TokenKind::Unreadable: unreadable = true; break;
            case TokenKind::Assignment: assignment = true; break;
            case TokenKind::Comment: comment = true; break;
            // Kinds with a case above never reach these ranges. They are narrower than those of
            // HasSideEffects: 22 and the kinds from 37 up do not count as keywords here.
            default: keyword = keyword || (kind >= 14 && kind <= 21) || (kind >= 29 && kind <= 32);
        }
    }
    // One unreadable token outranks all else: with an unclosed parenthesis in the same line the
    // answer is still 8, not 4.
    if (unreadable) return 8;
    if (assignment && assignments == AssignmentUse::Refused) return 9;
    if (keyword) return 10;
    // Too many closed is asked first because both tests can hold: ")((" has 2 opened and 1 closed,
    // but closed early, and gives 3 rather than 4.
    if (parentheses.TooManyClosed()) return 3;
    if (parentheses.TooManyOpened()) return 4;
    if (elements.TooManyClosed()) return 1;
    if (elements.TooManyOpened()) return 2;
    if (characters.TooManyClosed()) return 5;
    if (characters.TooManyOpened()) return 6;
    // A comment is reported only when nothing else was found.
    if (comment) return 7;
    return 0;
}

bool MethodUsesCommand(const MethodCode& code, int16_t command, bool* first) {
    const std::vector<Token> tokens = ReadTokens(code);
    const auto isCommand = [&](const Token& token) {
        return token.kind == TokenKind::Command && token.number == command;
    };
    // Written whether or not the command occurs further on, and false for code without tokens, so
    // a caller that passes a pointer need not set it beforehand.
    if (first != nullptr) *first = !tokens.empty() && isCommand(tokens.front());
    return std::ranges::any_of(tokens, isCommand);
}

void SetCodeBlockMarker(CodeList& code, int16_t value, int index) {
    // Zero must be turned away before the subtraction, which in size_t would wrap to a huge index.
    if (index >= 1 && static_cast<size_t>(index) <= code.size()) {
        code[static_cast<size_t>(index) - 1].marker = value;
    }
}

std::string FieldNameOrPath(const FieldArray& table, int field, size_t maximum,
                            FieldNaming naming) {
    // A number outside the table gives an empty text, and the look-ups below are not reached.
    if (field < 1 || field > table.FieldCount()) return {};
    if (naming == FieldNaming::WithPath) {
        return FieldReferenceText(table, field, maximum, TableNameUse::Omitted);
    }
    return table.Field(field).name.ToString().substr(0, maximum);
}

std::vector<int16_t> FieldsByName(const FieldArray& table) {
    std::vector<int16_t> fields;
    for (FieldNumber field = 1; field <= table.FieldCount(); ++field) fields.push_back(field);
    // Only the numbers move; the names are read through the projection. The sort is stable, so
    // fields whose names collate as equal stay in the order of their numbers.
    std::ranges::stable_sort(fields, CollatedLess(), [&](int16_t field) {
        return std::string_view(table.Field(field).name);
    });
    return fields;
}

int FindFormById(const FieldArray& table, int16_t formId) {
    // A table without a form list answers the same as one whose list lacks the id.
    if (table.formList == nullptr) return -1;
    const std::vector<FormListEntry>& forms = table.formList->forms;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].formId == formId) return static_cast<int>(i) + 1;
    }
    return -1;
}

// The casts are unchecked, so an object's kind must agree with its real type.
int FormObjectMethodNumber(const FormObject& object) {
    switch (object.kind) {
        case FormObjectKind::Field: return static_cast<const FieldObject&>(object).methodId;
        case FormObjectKind::Active: return static_cast<const ActiveObject&>(object).methodId;
        default: return -1;
    }
}

// A table without a parent is its own top. The answer refers to the table itself, not to a copy.
const FieldArray& TopTableOf(const FieldArray& table) {
    const FieldArray* top = &table;
    while (top->parent != nullptr) top = top->parent;
    return *top;
}

bool ContainsSubtable(const FieldArray& table, const FieldArray& subtable) {
    for (const FieldArray* level = &subtable; level != nullptr; level = level->parent) {
        // Compares addresses, not contents: a copy of the table would not be found in the chain.
        if (level == &table) return true;
    }
    return false;
}

}  // namespace kz
