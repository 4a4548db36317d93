// Texts, formulas and methods of the language, and the value cells that carry them.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_gate.h"
#include "platform/pstring.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

constexpr size_t kValueCellSize = sizeof(KZValueCell);
// Marks cell 0 of an argument array, which holds no argument.
constexpr uint8_t kUndefinedCell = 5;
constexpr int16_t kStringCellCapacity = 255;
// The value types of the engine's cells that the chart reads.
enum class CellType : uint8_t {
    Real = 1,
    Text = 2,
    Date = 4,
    Boolean = 6,
    Longint = 9,
    Picture = 10,
    Time = 11,
    FixedString = 24,
};
// The type word of a boolean as the formatter takes it.
constexpr int32_t kFormatBoolean = 8;
// What the formatter takes of a format and of a text to format.
constexpr size_t kLongestFormat = kLongestBlockName;
// The text to format takes the alpha slot, which is the shorter one, so its limit is 80 characters
// while the format may have 247.
constexpr size_t kLongestFormatted = kLongestBlockAlpha;
// A value that has no text: a picture, a BLOB or no value at all.
constexpr ResultCode kNoText = -1;

// A handle holding the text, for the selectors that take their text that way.
ResultCode TextHandle(std::string_view text, OwnedHandle& handle) {
    // The handle is a copy, owned by the caller's OwnedHandle; the engine never sees the memory
    // behind the string_view.
    handle.reset(toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size())));
    return handle != nullptr ? kNoError : toolbox::MemoryError();
}

// The form objects of the process are made ready before any text runs.
ResultCode RunTextCall(int16_t selector, std::string_view text, KZValueCell* result) {
    DiscardResult(ChartEpInitFormObjects(), "the text call answers for itself");
    OwnedHandle handle;
    if (const ResultCode code = TextHandle(text, handle); code != kNoError) return code;
    EngineCall call;
    call.Block().reference = Ref32<void>(static_cast<void*>(handle.get()));
    // The engine writes the result through this address, so the cell must outlive the call. 0 says
    // that no result is wanted.
    call.Block().number1 = result != nullptr ? Ref32<void>(result).Value() : 0;
    return call.Run(selector);
}

// A new handle holding exactly the length-prefixed text of the slot.
Handle HandleOfSlotText(const std::string& text) {
    // Makes a copy that the receiver must dispose of; null when memory runs out.
    return toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
}

// Fills the block for the formatter; false for a type that has no text.
bool PrepareFormat(EngineCall& call, const ChartValue& value, int16_t dateFormat,
                   int16_t timeFormat, const std::string* format) {
    EntryParamBlock& block = call.Block();
    // The format goes into alpha for most types. Alpha and Text need that slot for their own
    // characters, so their cases move the format to the name slot and overwrite this.
    if (format != nullptr) call.SetAlpha(*format);
    block.number1 = static_cast<int32_t>(value.type);
    switch (value.type) {
        case ChartValueType::Alpha:
            call.SetName(format != nullptr ? format->substr(0, kLongestFormat) : std::string());
            call.SetAlpha(value.alpha.substr(0, kLongestFormatted));
            return true;
        case ChartValueType::Real: block.real = value.real; return true;
        case ChartValueType::Text: {
            const auto bytes = HandleBytes(value.handle);
            // The stated length may be shorter than the handle but is never trusted beyond it: 10
            // bytes with a length of 4 give 4 characters, with a length of 50 they give 10.
            const size_t length =
                std::min<size_t>(bytes.size(), static_cast<size_t>(value.textLength));
            call.SetName(format != nullptr ? *format : std::string());
            call.SetAlpha(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
            return true;
        }
        case ChartValueType::Date:
            block.date = value.date;
            block.number2 = dateFormat;
            return true;
        case ChartValueType::Boolean:
            // Replaces the chart's type number set above, since the formatter knows booleans by a
            // number of its own.
            block.number1 = kFormatBoolean;
            block.integer = static_cast<int16_t>(value.number != 0 ? 1 : 0);
            block.number2 = 0;
            return true;
        case ChartValueType::Integer:
            block.integer = static_cast<int16_t>(value.number);
            return true;
        case ChartValueType::Longint: block.longint = value.number; return true;
        case ChartValueType::Time:
            block.longint = value.number;
            block.number2 = timeFormat;
            return true;
        // Pictures and other types without a text end here, before any engine call is made.
        default: return false;
    }
}

// Alpha and text without a format are their own text, and need no call.
std::optional<std::string> OwnText(const ChartValue& value) {
    // An Alpha is answered whole, without the 80-character cut that formatting brings.
    if (value.type == ChartValueType::Alpha) return value.alpha;
    if (value.type != ChartValueType::Text) return std::nullopt;
    const auto bytes = HandleBytes(value.handle);
    const size_t length = std::min<size_t>(bytes.size(), static_cast<size_t>(value.textLength));
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

}  // namespace

ResultCode ChartEpInitFormObjects() {
    EngineCall call;
    return call.Run(KZEpInitFormObjects);
}

ResultCode ChartEpExecuteText(std::string_view text) {
    return RunTextCall(KZEpExecuteText, text, nullptr);
}

// The value changes only on success. For a text or a picture it then holds the handle from the
// cell itself, not a copy.
ResultCode ChartEpEvaluateText(std::string_view text, ChartValue& value) {
    KZValueCell cell{};
    const ResultCode code = RunTextCall(KZEpEvaluateText, text, &cell);
    if (code == kNoError) value = ValueCellToChartValue(cell);
    return code;
}

// Compiles from the caller's handle, which is not disposed of here. A failure sets the formula to
// 0, so no stale number is left in the output.
ResultCode ChartEpCompileFormula(Handle text, int32_t& formula) {
    EngineCall call;
    call.Block().reference = Ref32<void>(static_cast<void*>(text));
    const ResultCode code = call.Run(KZEpCompileFormula);
    formula = code == kNoError ? call.Block().number1 : 0;
    return code;
}

// Laid out like the evaluation of a text, except that the reference slot holds the compiled
// formula's number in place of a handle.
ResultCode ChartEpEvaluateFormula(ChartValue& value, int32_t formula) {
    DiscardResult(ChartEpInitFormObjects(), "the evaluation answers for itself");
    KZValueCell cell{};
    EngineCall call;
    SetReferenceNumber(call.Block(), formula);
    call.Block().number1 = Ref32<void>(&cell).Value();
    const ResultCode code = call.Run(KZEpEvaluateFormula);
    if (code == kNoError) value = ValueCellToChartValue(cell);
    return code;
}

ResultCode ChartEpFormatSourceText(Handle text, Handle& formatted) {
    EngineCall call;
    // This selector takes its text in number1 and answers in the reference slot, the reverse of
    // the calls that run a text.
    call.Block().number1 = Ref32<void>(static_cast<void*>(text)).Value();
    const ResultCode code = call.Run(KZEpFormatSourceText);
    formatted = code == kNoError ? static_cast<Handle>(call.Block().reference.Get()) : nullptr;
    return code;
}

// Answers a new handle that the caller disposes of, or null on every failure. Alpha and Text
// without a format skip the engine, so a Text of 300 characters comes back whole; with a format at
// most 80 characters go in and at most 80 come out.
ResultCode ChartEpFormatValue(const ChartValue& value, int16_t dateFormat, int16_t timeFormat,
                              const std::string* format, Handle& text) {
    text = nullptr;
    if (format == nullptr) {
        if (const std::optional<std::string> own = OwnText(value)) {
            text = HandleOfSlotText(*own);
            return text != nullptr ? kNoError : toolbox::MemoryError();
        }
    }
    EngineCall call;
    if (!PrepareFormat(call, value, dateFormat, timeFormat, format)) return kNoText;
    const ResultCode code = call.Run(KZEpFormatValue);
    // The alpha slot still holds the input or the format if the formatter failed, so it must not
    // be read as a result.
    if (code != kNoError) return code;
    text = HandleOfSlotText(call.Alpha());
    return text != nullptr ? kNoError : toolbox::MemoryError();
}

ResultCode ChartEpGetMethodNumber(std::string_view name, int32_t& method) {
    EngineCall call;
    call.SetName(name);
    const ResultCode code = call.Run(KZEpGetMethodNumber);
    method = code == kNoError ? call.Block().number1 : 0;
    return code;
}

// The count covers the arguments only, not the extra cell 0 at the start of the array. The cells
// stay the caller's to dispose of.
ResultCode ChartEpCallMethod(int32_t method, Handle cells, int32_t count) {
    EngineCall call;
    call.Block().number1 = method;
    call.Block().reference = Ref32<void>(static_cast<void*>(cells));
    call.Block().number2 = count;
    return call.Run(KZEpCallMethod);
}

// Calls a method by name with long arguments in one of two ways, by engine version. Neither
// reports a failure: an unknown method or a lack of memory ends the call silently.
void CallMethodWithLongs(uint16_t interfaceVersion, std::string_view name,
                         std::span<const int32_t> values) {
    const auto count = static_cast<int32_t>(values.size());
    // Older engines get the call as source text: the name Report with the values 3 and 7 becomes
    // "Report(3;7)", and with no values "Report()".
    if (interfaceVersion < kModernEngineVersion) {
        std::string statement = std::string(name) + "(";
        for (int32_t at = 0; at < count; ++at) {
            statement += (at > 0 ? ";" : "") + std::to_string(values[static_cast<size_t>(at)]);
        }
        DiscardResult(ChartEpExecuteText(statement + ")"), "the method reports for itself");
        return;
    }
    int32_t method = 0;
    if (ChartEpGetMethodNumber(name, method) != kNoError || method < 1) return;
    Handle cells = nullptr;
    if (NewValueCellArray(count, cells) != kNoError) return;
    for (int32_t at = 0; at < count; ++at) {
        // Arguments start at cell 1, so the value at position 0 goes into cell 1.
        SetLongintCell(*ValueCellArrayAt(at + 1, cells), values[static_cast<size_t>(at)]);
    }
    DiscardResult(ChartEpCallMethod(method, cells, count), "the method reports for itself");
    // Only now is the array done with; the method reads its arguments from it during the call
    // above.
    toolbox::DisposeHandle(cells);
}

// The editor works on a copy in a handle, and the formula is replaced only if the user accepted;
// otherwise it is unchanged and the answer is false.
bool ChartEpFormulaEditor(std::string& formula) {
    OwnedHandle handle;
    if (TextHandle(formula, handle) != kNoError) return false;
    EngineCall call;
    call.Block().reference = Ref32<void>(static_cast<void*>(handle.get()));
    DiscardResult(call.Run(KZEpFormulaEditor), "the accepted byte is the answer");
    // Only the low byte of number1 counts, so a value of 256 would read as not accepted.
    if (static_cast<uint8_t>(call.Block().number1) == 0) return false;
    const auto bytes = HandleBytes(handle.get());
    // The handle may have changed size in the editor, so its length is taken afresh and cut to
    // what a length-prefixed string holds.
    const size_t length = std::min<size_t>(bytes.size(), kMaxPStringLength);
    formula.assign(reinterpret_cast<const char*>(bytes.data()), length);
    return true;
}

// Makes room for one cell more than asked: a count of 3 gives cells 0 to 3, with 0 marked
// undefined and 1 to 3 cleared for the arguments. A count of 0 still gives cell 0. The caller owns
// the handle; on failure cells is null.
ResultCode NewValueCellArray(int32_t count, Handle& cells) {
    cells = nullptr;
    if (count < 0) return kBadParameter;
    const Handle made = toolbox::NewHandleClear(static_cast<int32_t>((count + 1) * kValueCellSize));
    if (made == nullptr) return toolbox::MemoryError();
    // Locked so that cell addresses from ValueCellArrayAt stay valid while memory is allocated
    // elsewhere. It stays locked until it is disposed of.
    toolbox::LockHandle(made);
    ValueCellArrayAt(0, made)->type = kUndefinedCell;
    cells = made;
    return kNoError;
}

// Answers null for a negative index and for a cell that does not fit wholly in the handle: an
// array made for 3 arguments answers 0 to 3 and gives null for 4.
KZValueCell* ValueCellArrayAt(int32_t index, Handle cells) {
    const auto bytes = HandleBytes(cells);
    const size_t at = static_cast<size_t>(index) * kValueCellSize;
    if (index < 0 || at + kValueCellSize > bytes.size()) return nullptr;
    return reinterpret_cast<KZValueCell*>(bytes.data() + at);
}

void SetLongintCell(KZValueCell& cell, int32_t value) {
    cell.type = static_cast<uint8_t>(CellType::Longint);
    // Copied as bytes, which works whatever the alignment of the field within the cell.
    std::memcpy(&cell.value.longint, &value, sizeof value);
}

// Sets both the capacity and the length-prefixed characters; a text longer than a length byte can
// count is cut. ValueCellToChartValue reads such a cell back as Alpha.
void SetStringCell(KZValueCell& cell, std::string_view text) {
    cell.type = static_cast<uint8_t>(CellType::FixedString);
    const int16_t capacity = kStringCellCapacity;
    std::memcpy(&cell.value.string.capacity, &capacity, sizeof capacity);
    PStringRef(cell.value.string.characters, kMaxPStringLength).Assign(text);
}

// Text and Picture values share the cell's handle, so disposing of one side ends the other; the
// other types are copied out. A type not listed leaves the value as ChartValue constructs it.
ChartValue ValueCellToChartValue(const KZValueCell& cell) {
    ChartValue value;
    switch (static_cast<CellType>(cell.type)) {
        case CellType::Real:
            value.type = ChartValueType::Real;
            std::memcpy(&value.real, &cell.value.real, sizeof value.real);
            break;
        case CellType::Text:
            value.type = ChartValueType::Text;
            value.textLength = cell.value.text.length;
            value.handle = static_cast<Handle>(cell.value.text.characters.Get());
            break;
        case CellType::Date:
            value.type = ChartValueType::Date;
            std::memcpy(&value.date, &cell.value.date, sizeof value.date);
            break;
        case CellType::Boolean:
            value.type = ChartValueType::Boolean;
            // Any nonzero byte becomes 1, so callers can compare booleans as numbers.
            value.number = cell.value.boolean != 0 ? 1 : 0;
            break;
        case CellType::Longint:
        case CellType::Time:
            // Times and longints share the same storage in the cell; only the type tells them
            // apart, and it must survive because the formatter treats them differently.
            value.type = cell.type == static_cast<uint8_t>(CellType::Time)
                             ? ChartValueType::Time
                             : ChartValueType::Longint;
            std::memcpy(&value.number, &cell.value.longint, sizeof value.number);
            break;
        case CellType::Picture:
            value.type = ChartValueType::Picture;
            value.handle = static_cast<Handle>(cell.value.block.handle.Get());
            break;
        case CellType::FixedString: {
            value.type = ChartValueType::Alpha;
            value.alpha.assign(PStringView::At(cell.value.string.characters));
            break;
        }
        default: break;
    }
    return value;
}

}  // namespace kz::chart
