// Values between the class library and the engine's fields and variables, and the texts of the
// engine's text arrays.
#include <algorithm>
#include <cstring>

#include "api/bridge/bridge_call.h"
#include "api/bridge/value_exchange.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/handle_value.h"
#include "foundation/classlib/values/scalar_values.h"
#include "language/values/arrays.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

namespace {

// A text element holds at most this many bytes with its terminator.
constexpr int32_t kTextElementRoom = 32000;

// The two prefixes that mark an interprocess variable's name: one character, or two.
constexpr uint8_t kInterprocessMark = 0xD7;
constexpr std::string_view kInterprocessPair = "<>";

// The variables that SetNamedVariable and SetNamedFlag set are named by items of this list of the
// application's resources.
constexpr int16_t kNamedVariableList = 3;
constexpr int16_t kNamedVariableItem = 4;
constexpr int16_t kNamedFlagItem = 1;

// The bytes of a text, picture or BLOB value that the block hands over: its size word, where -1
// stands for the whole handle, never more than the handle holds. Empty for none.
std::string_view LargeValueBytes(const EntryParamBlock& block) {
    const Handle handle = LiveHandleFromValue(block.valueHandle.Value());
    if (handle == nullptr || *handle == nullptr || block.valueSize == 0) return {};
    const int32_t whole = toolbox::GetHandleSize(handle);
    const int32_t size = block.valueSize < 0 ? whole : std::min<int32_t>(block.valueSize, whole);
    return {reinterpret_cast<const char*>(*handle), static_cast<size_t>(size)};
}

std::unique_ptr<ValueBase> LongTextOf(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    auto text = std::make_unique<WideHandleString>();
    text->SetText(TextRun(bytes, TextEncoding::Mac));
    return text;
}

// The picture's own bytes, without the trailer that the engine keeps after them.
std::unique_ptr<ValueBase> PictureOf(std::string_view bytes) {
    if (bytes.size() <= size_t{kPictureTrailerSize}) return nullptr;
    const Handle copy =
        toolbox::CopyPointerToHandle(bytes.data(), int32_t(bytes.size()) - kPictureTrailerSize);
    return copy != nullptr ? std::make_unique<PictureValue>(copy, PictureOwnership::Owned)
                           : nullptr;
}

std::unique_ptr<ValueBase> BlobOf(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    const Handle copy =
        toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
    return copy != nullptr ? std::make_unique<HandleValue>(copy) : nullptr;
}

std::unique_ptr<ValueBase> FieldValueOf(const EntryParamBlock& block) {
    switch (block.number1) {
        case KZFieldAlpha: {
            auto text = std::make_unique<Text255>();
            const size_t length = std::min<size_t>(block.alpha[0], kLongestBlockAlpha);
            text->SetPascal(
                std::string_view(reinterpret_cast<const char*>(block.alpha + 1), length));
            return text;
        }
        case KZFieldReal: return std::make_unique<RealValueBox>(block.real);
        case KZFieldText: return LongTextOf(LargeValueBytes(block));
        case KZFieldPicture: return PictureOf(LargeValueBytes(block));
        case KZFieldDate:
            return std::make_unique<DateValueBox>(
                Date{block.date.day, block.date.month, block.date.year});
        case KZFieldBoolean: return std::make_unique<BooleanValueBox>(block.integer != 0 ? 1 : 0);
        case KZFieldInteger: return std::make_unique<ShortValueBox>(block.integer);
        case KZFieldLongint: return std::make_unique<LongValueBox>(block.longint);
        case KZFieldTime: return std::make_unique<TimeValueBox>(block.longint);
        case KZFieldBlob: return BlobOf(LargeValueBytes(block));
        default: return nullptr;
    }
}

// A cell that the engine filled, converted and emptied again: what it owned is freed here.
std::unique_ptr<ValueBase> TakeCell(ValueCell& cell) {
    std::unique_ptr<ValueBase> value = ValueCellToValue(cell);
    ClearValueCell(cell);
    return value;
}

// The name of an item of the application's resources, up to its first ":".
bool NamedVariable(int16_t item, Text255& name) {
    if (ApplicationResources == nullptr) return false;
    ApplicationResources->GetStringListItem(name, kNamedVariableList, item);
    const std::string text = name.ToBytes();
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
        name.SetPascal(std::string_view(text).substr(0, colon));
    }
    return !name.IsEmpty();
}

}  // namespace

std::unique_ptr<ValueBase> EngineBridge::GetFieldValue(int16_t table, int16_t field,
                                                       StructureView view) {
    BridgeCall call;
    call->table = table;
    call->field = field;
    call.PutView(view);
    call.Send(KZEpGetFieldValue);
    if (!call.Succeeded()) return nullptr;
    // The handle of a large value stays the engine's.
    return FieldValueOf(call.Block());
}

bool EngineBridge::SetVariable(const String& name, const ValueBase& value) {
    ValueCell cell;
    ValueToValueCell(value, cell);
    BridgeCall call;
    call->reference = Ref32<void>(static_cast<void*>(&cell));
    call->clearFirst = 1;
    call.PutName(name, kLongestBlockAlpha);
    call.Send(KZEpSetVariable);
    return call.Succeeded();
}

std::unique_ptr<ValueBase> EngineBridge::GetInterprocessVariable(const String& name) {
    std::string text = name.ToBytes();
    if (!text.empty() && static_cast<uint8_t>(text.front()) == kInterprocessMark) {
        text.erase(0, 1);
    } else if (text.starts_with(kInterprocessPair)) {
        text.erase(0, kInterprocessPair.size());
    }
    ValueCell cell;
    BridgeCall call;
    PStringRef(call->name.text, kLongestBlockAlpha).Assign(text);
    call->reference = Ref32<void>(static_cast<void*>(&cell));
    call.Send(KZEpGetInterprocessVariable);
    if (!call.Succeeded()) {
        ClearValueCell(cell);
        return nullptr;
    }
    return TakeCell(cell);
}

bool EngineBridge::SetNamedVariable(const ValueBase& value) {
    Text255 name;
    return NamedVariable(kNamedVariableItem, name) && SetVariable(name, value);
}

bool EngineBridge::SetNamedFlag(bool flag) {
    Text255 name;
    return NamedVariable(kNamedFlagItem, name) && SetVariable(name, LongValueBox(flag ? 1 : 0));
}

Handle NewTextHandleFromString(const String& text) {
    std::string bytes = text.ToBytes(TextEncoding::Mac);
    if (bytes.size() >= size_t{kTextElementRoom}) bytes.resize(kTextElementRoom - 1);
    if (const size_t end = bytes.find('\0'); end != std::string::npos) bytes.resize(end);
    return toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void ArrayCellSetTextFromHandle(ValueBase& value, const TextData* element) {
    const Handle handle = element != nullptr ? element->characters.Get() : nullptr;
    if (handle == nullptr || element->length == 0 || !IsLiveHandle(handle)) {
        value.Clear();
        return;
    }
    const ScopedHandleLock locked(handle);
    const int32_t length = std::min<int32_t>(element->length, toolbox::GetHandleSize(handle));
    auto* bytes = reinterpret_cast<const char*>(*handle);
    WideHandleString whole;
    whole.SetText(TextRun(std::string_view(bytes, size_t(std::max(length, 0))), TextEncoding::Mac));
    value.AssignFromString(whole);
}

namespace {

// The element block of a fixed-string array that has none yet holds texts of 255 characters.
bool GiveElementBlock(ValueCell& cell) {
    if (cell.array.elements.Value() != 0) return true;
    ArrayValue fresh;
    if (InitArray(fresh, cell.type, 0, kMaxPStringLength) != kNoError) return false;
    AsArray(cell) = fresh;
    return true;
}

}  // namespace

bool CopyObjectArrayToValueCell(const ObjectArray& texts, ValueCell& cell) {
    if (cell.type == ValueType::Undefined) {
        ArrayValue fresh;
        if (InitArray(fresh, ValueType::TextArray, 0) != kNoError) return false;
        cell.type = ValueType::TextArray;
        AsArray(cell) = fresh;
    }
    if (cell.type != ValueType::TextArray && cell.type != ValueType::FixedStringArray) return false;
    if (cell.type == ValueType::FixedStringArray && !GiveElementBlock(cell)) return false;
    const int32_t count = texts.GetCount();
    if (!ArrayCellResize(cell, count)) return false;
    const WideText4 empty;
    for (int32_t i = 0; i <= count; ++i) {
        const String* text = i > 0 ? texts.GetAt(i) : nullptr;
        if (!ArrayCellSetText(cell, i, text != nullptr ? *text : empty)) return false;
    }
    ArrayCellSetCurrent(cell, texts.GetCurrent());
    return true;
}

}  // namespace kz
