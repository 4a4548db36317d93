/*
 * Turns source text into code, runs it and gives the outcome back as text that a test can compare.
 * Sources are converted from UTF-8 to Mac Roman on the way in, and texts back on the way out. An
 * error left in ErrorVariable takes the place of the result, while errors meant for the user are
 * collected in Notices.
 */
#include "support/language_fixture.h"

#include "language/code/code_text.h"
#include "language/code/literals.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/process_hooks.h"
#include "language/process_state.h"
#include "language/runtime/methods.h"
#include "language/variables/slot_access.h"
#include "platform/toolbox/character_sets.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// A row that is itself an array is shown by recursion, so rows of 1, 2 and of 3 give "{{1, 2},
// {3}}". An array without elements gives "{}".
std::string ShowArray(const ArrayValue& array) {
    std::string text;
    for (int32_t index = 1; index <= array.data.count; ++index) {
        if (index > 1) text += ", ";
        if (const ArrayValue* row = FindArrayRow(array, index)) {
            text += ShowArray(*row);
        } else if (OwnedValue element;
                   GetArrayElement(array, index, *element) == ElementResult::Done) {
            text += Show(*element);
        }
    }
    return "{" + text + "}";
}

std::string ShowPointer(const PointerRecord& pointer) {
    if (pointer.IsNil()) return "nil";
    return "->" + MacRomanToUtf8(pointer.IsVariable() ? VariableText(pointer.Variable())
                                                      : FieldTokenText(pointer.Field()));
}

}  // namespace

std::string Show(const ValueCell& value) {
    if (value.IsArray()) return ShowArray(AsArray(value));
    if (value.IsText()) return MacRomanToUtf8(GetValueCellText(value));
    // Numbers of different types go through the same real form, so equal values read the same
    // whatever their type.
    if (value.IsNumber()) return LiteralText(*OwnedValue::OfReal(GetValueCellReal(value)));
    switch (value.type) {
        case ValueType::Boolean: return value.boolean ? "True" : "False";
        case ValueType::Pointer: return ShowPointer(GetValueCellPointer(value));
        case ValueType::Picture: return "picture(" + std::to_string(value.block.size) + ")";
        case ValueType::Blob: return "blob(" + std::to_string(value.block.size) + ")";
        case ValueType::Undefined: return "undefined";
        default: return LiteralText(value);
    }
}

LanguageTest::LanguageTest() {
    UseProgramResources();
    LoadLanguageResources();
    CurrentErrorPresenter = [](const ErrorNotice& notice) {
        Notices().push_back(notice);
        return true;
    };
}

// Processes end before the language state and globals that they may use are released. The notices
// are static and outlast the fixture, so they are cleared for the next test.
LanguageTest::~LanguageTest() {
    EndAllProcesses();
    CurrentProcess->language.Reset();
    ReleaseLanguageGlobals();
    Notices().clear();
}

CodeList LanguageTest::Tokenize(std::string_view source) {
    return TokenizeMethod(Utf8ToMacRoman(source)).code;
}

int LanguageTest::DefineMethod(PStringView name, std::string_view source) {
    // Numbers start at 1 and follow the table's size: with two methods there, the next is 3.
    const auto number = static_cast<int16_t>(ProjectMethodTable.size() + 1);
    ProjectMethodTable.push_back({.name = name, .codeId = number});
    // The entry is already in the table when its source is tokenized, so the method's own name can
    // be found there.
    ProjectMethodTable.back().code = Tokenize(source);
    ForgetTranslatedCode();
    return number;
}

std::string LanguageTest::RunMethod(std::string_view source) {
    const OwnedValue result = ExecuteMethod(Tokenize(source), 0);
    return ErrorVariable != 0 ? Error(TakeError()) : Show(*result);
}

std::string LanguageTest::Evaluate(std::string_view formula) {
    const OwnedValue result = EvaluateFormula(TokenizeText(Utf8ToMacRoman(formula)).code);
    return ErrorVariable != 0 ? Error(TakeError()) : Show(*result);
}

// A case that fails does not stop those after it. They run in order, and process variables set by
// one are still there for the next.
void LanguageTest::ExpectRuns(const std::vector<Case>& cases) {
    for (const auto& [source, expected] : cases) EXPECT_EQ(RunMethod(source), expected) << source;
}

void LanguageTest::ExpectValues(const std::vector<Case>& cases) {
    for (const auto& [source, expected] : cases) EXPECT_EQ(Evaluate(source), expected) << source;
}

std::vector<ErrorNotice>& LanguageTest::Notices() {
    static std::vector<ErrorNotice> notices;
    return notices;
}

}  // namespace kz::test
