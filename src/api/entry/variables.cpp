// Variables, values and the language: reading and assigning variables, running text and
// formulas, calling project methods, and turning values into text and back.
//
// A value cell that a package hands over stays the package's: the engine reads it, checked, and
// stores a copy. A cell that the engine fills belongs to the package afterwards, handles and all;
// it frees them with the selector that clears a cell.
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "api/entry/block_values.h"
#include "api/entry/selector_table.h"
#include "api/entry/value_cells.h"
#include "db/engine/records/current_record.h"
#include "foundation/numbers/stored_real.h"
#include "language/code/code_text.h"
#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "language/errors.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/process_state.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

constexpr size_t kValueCellSize = sizeof(ValueCell);
constexpr size_t kExtendedSize = 10;
constexpr size_t kRealSize = sizeof(double);
// The date format that the entry point's callers mean by 4 is the language's 7.
constexpr int32_t kCallersLongDate = 4;
constexpr int32_t kLongDate = 7;
// The value-size codes.
constexpr FourCharCode kRealCode = "real"_code;
constexpr FourCharCode kRealCodeAlternate = "reel"_code;
constexpr ResultCode kUnknownValueCode = -9941;

// While a form dialog runs in the process, the dialog's variables are in place; the selectors
// that read, assign or run code see the process's own instead, for the length of the call.
class ProcessOwnVariables {
public:
    ProcessOwnVariables() {
        if (CurrentProcess == nullptr || !CurrentProcess->inDialog) return;
        LanguageProcessState& language = *CurrentProcess->language;
        dialogVariables_ = std::exchange(language.variables, language.ownVariables.get());
        CurrentProcess->inDialog = false;
    }
    ~ProcessOwnVariables() {
        if (dialogVariables_ == nullptr) return;
        CurrentProcess->language->variables = dialogVariables_;
        CurrentProcess->inDialog = true;
    }
    ProcessOwnVariables(const ProcessOwnVariables&) = delete;
    ProcessOwnVariables& operator=(const ProcessOwnVariables&) = delete;

private:
    VariableTable* dialogVariables_ = nullptr;
};

// While a record is being written, calls made by process 1 do nothing at all.
bool HeldByRecordWrite() {
    return RecordWriteNesting != 0 && CurrentProcess != nullptr && CurrentProcess->number == 1;
}

// The name of a variable at 10, as a method would write it without its prefix.
PString31 VariableName(EntryParamBlock& block) {
    return PString31(BlockName(block).View());
}

void EpGetVariable(EntryParamBlock& block) {
    ValueCell* cell = TargetCell(block, block.reference.Value());
    if (cell == nullptr) return;
    const ProcessOwnVariables own;
    HandOutCopy(GetProcessVariableValue(VariableName(block)), *cell);
}

void EpGetInterprocessVariable(EntryParamBlock& block) {
    ValueCell* cell = TargetCell(block, block.reference.Value());
    if (cell != nullptr) HandOutCopy(GetVariableValue(VariableName(block)), *cell);
}

// A variable that exists keeps its place in the table and takes the value whatever its type; one
// that does not is made. The old value is freed either way.
void AssignVariable(EntryParamBlock& block, VariableTable& table) {
    std::optional<OwnedValue> copy = CopyOfSourceCell(block, block.reference.Value());
    if (!copy) return;
    const PString31 name = VariableName(block);
    const int index = table.FindVariableIndex(name);
    if (index > 0) {
        SetVariableAtIndex(table, index, std::move(*copy));
    } else {
        table.Set(name, std::move(*copy));
    }
}

void EpSetVariable(EntryParamBlock& block) {
    const ProcessOwnVariables own;
    AssignVariable(block, ProcessVariables());
}

void EpSetInterprocessVariable(EntryParamBlock& block) {
    AssignVariable(block, InterprocessVariables());
}

// The code of text or of a tokenized formula in a handle that the package gives.
std::optional<MethodCode> CodeInHandle(EntryParamBlock& block, int32_t slot) {
    const Handle handle = LiveHandleFromValue(slot);
    MethodCode code;
    const ResultCode loaded = handle == nullptr ? kEmptyHandle : LoadCodeFromHandle(handle, code);
    if (loaded == kNoError) return code;
    block.result = loaded;
    return std::nullopt;
}

// Runs the code as a statement, or as an expression into the cell at 272, and gives the error
// that it raised.
void RunCode(EntryParamBlock& block, const MethodCode& code, FormulaUse use) {
    ValueCell* result = nullptr;
    if (use == FormulaUse::Expression && (result = TargetCell(block, block.number1)) == nullptr) {
        return;
    }
    const ProcessOwnVariables own;
    ErrorVariable = 0;
    OwnedValue value = EvaluateFormula(code, use);
    if (result != nullptr) *result = value.Release();
    block.result = ErrorVariable;
}

// Source text in the handle at 266; a tokenized formula is taken as well.
void RunTextOrFormula(EntryParamBlock& block, FormulaUse use) {
    if (HeldByRecordWrite()) return;
    if (const auto code = CodeInHandle(block, block.reference.Value())) RunCode(block, *code, use);
}

void EpExecuteText(EntryParamBlock& block) {
    RunTextOrFormula(block, FormulaUse::Statement);
}

void EpEvaluateText(EntryParamBlock& block) {
    RunTextOrFormula(block, FormulaUse::Expression);
    // An expression's errors show only in its value; a cell or a text that is missing does not.
    if (block.result != kBadParameter && block.result != kEmptyHandle) block.result = 0;
}

void EpCompileFormula(EntryParamBlock& block) {
    const Handle text = LiveHandleFromValue(block.reference.Value());
    if (text == nullptr) {
        block.number1 = 0;
        return;
    }
    MethodCode code;
    DiscardResult(LoadCodeFromHandle(text, code),
                  "a text that does not tokenize gives an empty formula, which fails when run");
    block.number1 = Ref32<void>(static_cast<void*>(NewTokenizedFormulaHandle(code))).Value();
}

void EpExecuteFormula(EntryParamBlock& block) {
    RunTextOrFormula(block, FormulaUse::Statement);
}

void EpEvaluateFormula(EntryParamBlock& block) {
    RunTextOrFormula(block, FormulaUse::Expression);
}

void EpSwapTokenizedCode(EntryParamBlock& block) {
    const Handle handle = LiveHandleFromValue(block.reference.Value());
    block.result = handle == nullptr ? kEmptyHandle : SwapTokenizedCodeInPlace(handle);
}

// The method text, or the compiled formula, in the handle at number1, written out again with the
// language's own layout; none after setting the result code to the syntax error, or to
// kEmptyHandle.
std::optional<std::string> FormattedSource(EntryParamBlock& block) {
    const Handle handle = LiveHandleFromValue(block.number1);
    if (handle == nullptr) {
        block.result = kEmptyHandle;
        return std::nullopt;
    }
    // A compiled formula is one line of code already: it is only written out.
    if (HoldsTokenizedFormula(handle)) {
        MethodCode code;
        if (const ResultCode loaded = LoadCodeFromHandle(handle, code)) {
            block.result = loaded;
            return std::nullopt;
        }
        return DetokenizeCode(code);
    }
    const TokenizedMethod method = TokenizeMethod(AsText(HandleBytes(handle)));
    if (method.error) {
        block.result = static_cast<ResultCode>(static_cast<int32_t>(method.error->error));
        return std::nullopt;
    }
    return DetokenizeMethod(method.code);
}

// Where the text-edit record of the formatted text is laid out, until the package moves it.
constexpr Rect kFormattedTextRect{10, 5, 50, 50};

// The package receives a new text-edit record, empty when the text did not tokenize.
void EpFormatSourceText(EntryParamBlock& block) {
    const std::optional<std::string> text = FormattedSource(block);
    const TextEditHandle edit = toolbox::TextEditNew(kFormattedTextRect, kFormattedTextRect);
    if (edit == nullptr) {
        block.result = kMemoryFull;
        return;
    }
    if (text) toolbox::TextEditSetText(*text, edit);
    block.reference = Ref32<void>(static_cast<void*>(edit));
}

// The formatted text replaces what the package's handle at the reference slot holds; the slot is
// cleared when the text did not tokenize.
void EpFormatSourceTextInPlace(EntryParamBlock& block) {
    const Handle target = LiveHandleFromValue(block.reference.Value());
    const std::optional<std::string> text = FormattedSource(block);
    if (!text || target == nullptr) {
        if (text) block.result = kEmptyHandle;
        block.reference = Ref32<void>(nullptr);
        return;
    }
    if (const ResultCode error =
            toolbox::SetHandleSize(target, static_cast<int32_t>(text->size()))) {
        block.result = error;
        return;
    }
    std::memcpy(*target, text->data(), text->size());
}

void EpGetMethodNumber(EntryParamBlock& block) {
    block.number1 = FindMethodByName(BlockName(block).View());
}

// The cells of a method call: the result, then the parameters. Null when the handle is not one of
// the engine's, is too small for the count or holds a cell that cannot be read.
Handle CallCells(int32_t slot, int32_t count) {
    const Handle handle = LiveHandleFromValue(slot);
    if (handle == nullptr || count < 0 || count > kMaxFields) return nullptr;
    const auto size = static_cast<int64_t>((count + 1) * kValueCellSize);
    if (toolbox::GetHandleSize(handle) < size) return nullptr;
    auto* cells = BlockAs<ValueCell>(handle);
    for (int32_t i = 0; i <= count; ++i) {
        cells[i].declaredArrayType = {};
        if (!IsSoundOutsideCell(cells[i])) return nullptr;
    }
    return handle;
}

// The method gets copies of cells 1 to n; cell 0 goes in as its result and comes back holding it.
void EpCallMethod(EntryParamBlock& block) {
    const int number = block.number1;
    if (number < 1 || number > static_cast<int>(ProjectMethodTable.size())) {
        block.result = KZResultNoSuchSelector;
        return;
    }
    if (block.reference.Value() == 0) {
        block.number2 = -1;
        static_cast<void>(RunProjectMethod(number));
        return;
    }
    const Handle handle = CallCells(block.reference.Value(), block.number2);
    if (handle == nullptr) {
        block.result = kBadParameter;
        return;
    }
    const ProcessOwnVariables own;
    const ScopedHandleLock lock(handle);
    auto* cells = BlockAs<ValueCell>(handle);
    OwnedValue result = OwnedValue::TakenFrom(cells[0]);
    result = RunProjectMethod(number, {cells + 1, static_cast<size_t>(block.number2)},
                              std::move(result));
    cells[0] = result.Release();
}

void EpFormatValue(EntryParamBlock& block) {
    const PStringRef alpha = BlockAlpha(block);
    auto formatNumber = [&](double number) {
        const PString80 format(alpha.View());
        RealToText(number, alpha);
        FormatNumberText(alpha, format);
    };
    switch (static_cast<FieldType>(block.number1)) {
        case FieldType::Alpha: FormatAlphaText(alpha, BlockName(block).View().substr(0, 80)); break;
        case FieldType::Real: formatNumber(block.real); break;
        case FieldType::Integer: formatNumber(block.integer); break;
        case FieldType::Longint: formatNumber(block.longint); break;
        case FieldType::Date:
            if (block.number2 == kCallersLongDate) block.number2 = kLongDate;
            DateToText({block.date.day, block.date.month, block.date.year}, alpha,
                       static_cast<int16_t>(block.number2));
            break;
        case FieldType::Time:
            TimeToText(block.longint, alpha, static_cast<int16_t>(block.number2));
            break;
        default: break;
    }
}

// Into the block's place for the type; a date that does not parse leaves the block's as it was.
void EpParseValue(EntryParamBlock& block) {
    const std::string_view text = BlockAlpha(block).View();
    const auto type = static_cast<FieldType>(block.number1);
    switch (type) {
        case FieldType::Real: {
            double number = block.real;
            static_cast<void>(TextToReal(text, number));
            WriteBlockValue(block, type, number);
            break;
        }
        case FieldType::Date: {
            Date date;
            if (TextToDate(text, date)) WriteBlockValue(block, type, date);
            break;
        }
        case FieldType::Integer:
        case FieldType::Longint: WriteBlockValue(block, type, PStringToLong(text)); break;
        case FieldType::Time: {
            int32_t seconds = block.longint;
            static_cast<void>(TextToTime(text, seconds));
            WriteBlockValue(block, type, seconds);
            break;
        }
        default: break;
    }
}

// Characters at an address that the package gives, and their count. The engine cannot confirm
// such an address, so a null one is all that it refuses.
std::optional<std::string_view> CallerCharacters(int32_t address, int32_t length) {
    const auto* characters = static_cast<const char*>(Ref32<void>::FromValue(address).Get());
    if (characters == nullptr || length < 0 || length > int32_t{kMaxTextLength}) {
        return std::nullopt;
    }
    return std::string_view(characters, size_t(length));
}

// 1 when the first text sorts before the second, 2 when after it: the order in which the answer
// is read by every caller of the entry point, whatever order the collation names its results in.
constexpr int32_t kComparedEqual = 0;
constexpr int32_t kFirstBefore = 1;
constexpr int32_t kFirstAfter = 2;

int32_t ComparisonAnswer(TextOrder order) {
    switch (order) {
        case TextOrder::Equal: return kComparedEqual;
        case TextOrder::Less: return kFirstBefore;
        case TextOrder::Greater: return kFirstAfter;
    }
    return kComparedEqual;
}

void EpCompareText(EntryParamBlock& block) {
    const CompareMode mode = block.number3 < 0 ? CompareMode::SortOrder : CompareMode::Equality;
    if (block.number3 < 0) block.number3 = -block.number3;
    const auto first = CallerCharacters(block.number1, block.number3);
    const auto second = CallerCharacters(block.number2, block.number4);
    if (!first || !second) {
        block.result = kBadParameter;
        return;
    }
    block.number1 = ComparisonAnswer(CompareTextCollated(*first, *second, mode));
}

// The conversions that packages call directly, with the engine's texts as they lie in the
// package's memory.
PStringView CountedText(const uint8_t* text) {
    return PStringView::At(text);
}

PStringRef CountedTarget(uint8_t* text) {
    return PStringRef(text, kMaxPStringLength);
}

int32_t KZ_CALL PackageTextToDate(const uint8_t* text, KZDate* date) {
    Date parsed;
    if (!TextToDate(CountedText(text), parsed)) return 0;
    *date = {parsed.day, parsed.month, parsed.year};
    return 1;
}

void KZ_CALL PackageDateToText(const KZDate* date, uint8_t* text, int16_t format) {
    DateToText(Date{date->day, date->month, date->year}, CountedTarget(text), format);
}

void KZ_CALL PackageTimeToText(int32_t seconds, uint8_t* text, int16_t format) {
    TimeToText(seconds, CountedTarget(text), format);
}

int32_t KZ_CALL PackageTextToTime(const uint8_t* text, int32_t* seconds) {
    return TextToTime(CountedText(text), *seconds) ? 1 : 0;
}

void KZ_CALL PackageFormatNumberText(uint8_t* text, const uint8_t* format) {
    FormatNumberText(CountedTarget(text), CountedText(format));
}

void KZ_CALL PackageFormatAlphaText(uint8_t* text, const uint8_t* format) {
    FormatAlphaText(CountedTarget(text), CountedText(format));
}

template <typename Routine>
Ref32<void> RoutineSlot(Routine routine) {
    return Ref32<void>(reinterpret_cast<void*>(routine));
}

// Into the table at the address in number1, which the engine cannot confirm.
void EpGetConversionRoutines(EntryParamBlock& block) {
    auto* table = static_cast<KZConversionRoutines*>(Ref32<void>::FromValue(block.number1).Get());
    if (table == nullptr) {
        block.result = kBadParameter;
        return;
    }
    *table = {.textToDate = RoutineSlot<KZTextToDate>(PackageTextToDate),
              .dateToText = RoutineSlot<KZDateToText>(PackageDateToText),
              .timeToText = RoutineSlot<KZTimeToText>(PackageTimeToText),
              .textToTime = RoutineSlot<KZTextToTime>(PackageTextToTime),
              .formatNumberText = RoutineSlot<KZFormatNumberText>(PackageFormatNumberText),
              .formatAlphaText = RoutineSlot<KZFormatAlphaText>(PackageFormatAlphaText)};
}

// Text between the engine's characters and the platform's 16-bit ones, which are those of
// Unicode in the processor's byte order. A character that the engine's set lacks becomes '?'.
constexpr ResultCode kConversionFailed = -1;
// A counted 16-bit text has a length byte that counts bytes.
constexpr size_t kMostCountedWideCharacters = 127;

enum class TextDirection { ToWide, ToEngine };

std::u16string WidenText(std::span<const uint8_t> text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const uint8_t character : text) wide.push_back(MacRomanToUnicode(character));
    return wide;
}

// The bytes hold 16-bit characters, which need not be aligned.
std::string NarrowText(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() / 2);
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char16_t character = 0;
        std::memcpy(&character, bytes.data() + at, sizeof character);
        text.push_back(static_cast<char>(UnicodeToMacRoman(character).value_or('?')));
    }
    return text;
}

// Counted texts at the addresses in number3 (from) and number4 (to), which the engine cannot
// confirm; the two may be the same.
void ConvertCountedText(EntryParamBlock& block, TextDirection direction) {
    const auto* source = static_cast<const uint8_t*>(Ref32<void>::FromValue(block.number3).Get());
    auto* target = static_cast<uint8_t*>(Ref32<void>::FromValue(block.number4).Get());
    if (source == nullptr || target == nullptr) {
        block.result = kConversionFailed;
        return;
    }
    if (direction == TextDirection::ToWide) {
        const size_t count = std::min<size_t>(source[0], kMostCountedWideCharacters);
        const std::u16string wide = WidenText({source + 1, count});
        target[0] = static_cast<uint8_t>(count * sizeof(char16_t));
        std::memcpy(target + 1, wide.data(), count * sizeof(char16_t));
    } else {
        const std::string text = NarrowText(AsBytes(PStringView::At(source)));
        PStringRef(target, kMaxPStringLength).Assign(text);
    }
}

// The text in the engine's handle at the reference slot, converted in place.
void ConvertHandleText(EntryParamBlock& block, TextDirection direction) {
    const Handle handle = LiveHandleFromValue(block.reference.Value());
    if (handle == nullptr) {
        block.result = kConversionFailed;
        return;
    }
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(*handle),
                                         static_cast<size_t>(toolbox::GetHandleSize(handle)));
    ByteVector converted;
    if (direction == TextDirection::ToWide) {
        const std::u16string wide = WidenText(bytes);
        const auto* start = reinterpret_cast<const uint8_t*>(wide.data());
        converted.assign(start, start + wide.size() * sizeof(char16_t));
    } else {
        const std::string text = NarrowText(bytes);
        converted.assign(text.begin(), text.end());
    }
    if (toolbox::SetHandleSize(handle, static_cast<int32_t>(converted.size())) != kNoError) {
        block.result = kConversionFailed;
        return;
    }
    if (!converted.empty()) std::memcpy(*handle, converted.data(), converted.size());
}

// number1 chooses the direction, number2 between counted texts at addresses and a handle.
void EpConvertText(EntryParamBlock& block) {
    const TextDirection direction =
        block.number1 != 0 ? TextDirection::ToWide : TextDirection::ToEngine;
    if (block.number2 != 0) {
        ConvertCountedText(block, direction);
    } else {
        ConvertHandleText(block, direction);
    }
}

void EpGetValueSize(EntryParamBlock& block) {
    const auto code = static_cast<FourCharCode>(block.longint);
    if (code == kRealCode || code == kRealCodeAlternate) {
        block.integer = static_cast<int16_t>(kRealSize);
        return;
    }
    block.result = kUnknownValueCode;
}

// Replaces the handle at 266 by a new one of the reals converted; the old one stays the caller's.
template <size_t From, size_t To, typename Convert>
void ConvertReals(EntryParamBlock& block, Convert convert) {
    const Handle source = LiveHandleFromValue(block.reference.Value());
    if (source == nullptr) {
        block.result = kEmptyHandle;
        return;
    }
    const size_t count = size_t(toolbox::GetHandleSize(source)) / From;
    const Handle converted = toolbox::NewHandle(static_cast<int32_t>(count * To));
    if (converted == nullptr) {
        block.result = kMemoryFull;
        return;
    }
    for (size_t i = 0; i < count; ++i) convert(*source + i * From, *converted + i * To);
    block.reference = Ref32<void>(static_cast<void*>(converted));
}

void EpRealsToExtended(EntryParamBlock& block) {
    ConvertReals<kRealSize, kExtendedSize>(block, [](const uint8_t* from, uint8_t* to) {
        double number;
        std::memcpy(&number, from, sizeof number);
        DoubleToExtendedBE(number, to);
    });
}

void EpExtendedToReals(EntryParamBlock& block) {
    ConvertReals<kExtendedSize, kRealSize>(block, [](const uint8_t* from, uint8_t* to) {
        const double number = ExtendedBEToDouble(from);
        std::memcpy(to, &number, sizeof number);
    });
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpGetVariable, EpGetVariable},
    {KZEpSetVariable, EpSetVariable},
    {KZEpExecuteText, EpExecuteText},
    {KZEpEvaluateText, EpEvaluateText},
    {KZEpFormatValue, EpFormatValue},
    {KZEpCompareText, EpCompareText},
    {KZEpParseValue, EpParseValue},
    {KZEpCompileFormula, EpCompileFormula},
    {KZEpExecuteFormula, EpExecuteFormula},
    {KZEpEvaluateFormula, EpEvaluateFormula},
    {KZEpFormatSourceText, EpFormatSourceText},
    {KZEpGetMethodNumber, EpGetMethodNumber},
    {KZEpCallMethod, EpCallMethod},
    {KZEpGetInterprocessVariable, EpGetInterprocessVariable},
    {KZEpSetInterprocessVariable, EpSetInterprocessVariable},
    {KZEpGetValueSize, EpGetValueSize},
    {KZEpRealsToExtended, EpRealsToExtended},
    {KZEpExtendedToReals, EpExtendedToReals},
    {KZEpSwapTokenizedCode, EpSwapTokenizedCode},
    {KZEpFormatSourceTextInPlace, EpFormatSourceTextInPlace},
    // The conversion routines are the engine's own functions, which a package cannot call.
    {KZEpGetConversionRoutines, EpGetConversionRoutines},
    {KZEpConvertText, EpConvertText},
};

}  // namespace

std::span<const SelectorEntry> VariableSelectors() {
    return kSelectors;
}

}  // namespace kz
