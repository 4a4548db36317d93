#include "api/bridge/data/field_or_formula.h"

#include <string>
#include <utility>

#include "api/bridge/bridge_call.h"
#include "api/bridge/value_exchange.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/values/value_base.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The application's lists of the date and time formats, by number.
constexpr int16_t kDateFormatList = 73;
constexpr int16_t kTimeFormatList = 148;

// A boolean's format text holds the true text, then this, then the false text.
constexpr char16_t kBooleanTextSeparator = u';';

uint32_t SwappedTag() {
    const uint32_t tag = kFieldOrFormulaTag;
    return (tag >> 24) | ((tag >> 8) & 0xFF00) | ((tag << 8) & 0xFF0000) | (tag << 24);
}

bool InRange(int16_t code, int16_t first) {
    return code >= first && code < first + 100;
}

std::unique_ptr<ValueBase> EvaluateFormula(Handle formula) {
    if (formula == nullptr) return nullptr;
    ValueCell cell{};
    BridgeCall call;
    call->reference = Ref32<void>(static_cast<void*>(formula));
    call->number1 = BridgeCall::AddressValue(&cell);
    call.Send(KZEpEvaluateFormula);
    if (!call.Succeeded()) return nullptr;
    std::unique_ptr<ValueBase> value = ValueCellToValue(cell);
    BridgeCall clear;
    clear->number1 = BridgeCall::AddressValue(&cell);
    clear.Send(KZEpClearValueCell);
    return value;
}

// The text of a boolean under a format text "true text;false text".
std::unique_ptr<ValueBase> BooleanText(bool value, const String& format) {
    if (format.IsEmpty()) {
        auto text = std::make_unique<WideText15>();
        text->SetBoolean(value ? 1 : 0);
        return text;
    }
    const std::u16string units = format.ToWide();
    const size_t separator = units.find(kBooleanTextSeparator);
    std::u16string chosen;
    if (value) {
        chosen = units.substr(0, separator);
    } else if (separator != std::u16string::npos) {
        chosen = units.substr(separator + 1);
    }
    auto text = std::make_unique<Text255>();
    text->SetWideC(chosen);
    return text;
}

// Through a display format of the engine's, which work on Mac Roman texts of 255 characters.
template <typename Formatter>
void FormatInPlace(String& text, const String& format, Formatter formatter) {
    PString255 bytes = text.ToPascal();
    const PString255 pattern = format.ToPascal();
    formatter(PStringRef(bytes), pattern.View());
    text.SetPascal(bytes.View());
}

}  // namespace

Handle FieldOrFormula::CompileFormula(const String& text) {
    const Handle source = NewTextHandleFromString(text);
    if (source == nullptr) return nullptr;
    BridgeCall call;
    call->reference = Ref32<void>(static_cast<void*>(source));
    call.Send(KZEpCompileFormula);
    toolbox::DisposeHandle(source);
    return call.Succeeded() ? LiveHandleFromValue(call->number1) : nullptr;
}

FieldOrFormula::FieldOrFormula(const String& formula) : formula_(CompileFormula(formula)) {
    RenewName();
}

FieldOrFormula::FieldOrFormula(int16_t table, int16_t field, StructureView view)
    : table_(table), field_(field) {
    if (view == StructureView::Virtual && TheBridge != nullptr) {
        TheBridge->VirtualToRealField(table_, field_);
    }
    RenewName();
}

FieldOrFormula::FieldOrFormula(Handle compiledFormula) {
    if (compiledFormula != nullptr) formula_ = toolbox::CopyHandle(compiledFormula);
    RenewName();
}

FieldOrFormula::FieldOrFormula(const void* record, int32_t length) {
    Read(record, length);
    RenewName();
}

FieldOrFormula::~FieldOrFormula() {
    if (formula_ != nullptr) toolbox::DisposeHandle(formula_);
}

void FieldOrFormula::RenewName() {
    name_.ClearText();
    if (table_ >= 1 && field_ >= 1) {
        int16_t table = table_, field = field_;
        if (TheBridge != nullptr && TheBridge->RealToVirtualField(table, field)) {
            TheBridge->GetQualifiedFieldName(name_, table, field, StructureView::Virtual);
        }
        return;
    }
    if (formula_ == nullptr) return;
    const Handle text = toolbox::NewHandle(0);
    if (text == nullptr) return;
    BridgeCall call;
    call->number1 = BridgeCall::AddressValue(formula_);
    call->reference = Ref32<void>(static_cast<void*>(text));
    call.Send(KZEpFormatSourceTextInPlace);
    if (call.Succeeded()) name_.SetBytes(*text, 0, toolbox::GetHandleSize(text), TextEncoding::Mac);
    toolbox::DisposeHandle(text);
}

void FieldOrFormula::Read(const void* record, int32_t length) {
    BufferStream stream(record, length);
    if (stream.OpenRead() != kNoError) return;
    const auto tag = static_cast<uint32_t>(stream.ReadLong());
    const bool swapped = tag == SwappedTag();
    if (swapped) stream.SetByteOrders(StreamOrder::Portable, StreamOrder::Unchanged);
    if (swapped || tag == kFieldOrFormulaTag) {
        const int16_t table = stream.ReadShort(), field = stream.ReadShort();
        const int16_t code = stream.ReadShort();
        Text255 format;
        DiscardResult(stream.ReadObject(format), "the stream keeps its first failure");
        const int32_t size = stream.ReadLong();
        Handle formula = nullptr;
        if (size > 0 && stream.Require(size) && (formula = toolbox::NewHandle(size)) != nullptr) {
            int32_t count = size;
            DiscardResult(stream.GetBytes(*formula, count), "the stream keeps its first failure");
        }
        if (stream.Ok()) {
            table_ = table, field_ = field, formatCode_ = code;
            format_.Assign(format);
            formula_ = formula;
        } else if (formula != nullptr) {
            toolbox::DisposeHandle(formula);
        }
        if (swapped && formula_ != nullptr) {
            BridgeCall call;
            call->reference = Ref32<void>(static_cast<void*>(formula_));
            call.Send(KZEpSwapTokenizedCode);
        }
    }
    DiscardResult(stream.CloseRead(), "what was read is checked above");
}

Handle FieldOrFormula::Flatten() const {
    Handle record = toolbox::NewHandle(0);
    if (record == nullptr) return nullptr;
    HandleStream stream(record);
    if (stream.OpenWrite() != kNoError) {
        toolbox::DisposeHandle(record);
        return nullptr;
    }
    DiscardResult(stream.PutLong(static_cast<int32_t>(kFieldOrFormulaTag)), "checked at the close");
    DiscardResult(stream.PutShort(table_), "checked at the close");
    DiscardResult(stream.PutShort(field_), "checked at the close");
    DiscardResult(stream.PutShort(formatCode_), "checked at the close");
    Text255 format(format_);
    DiscardResult(stream.WriteObject(format), "checked at the close");
    const int32_t size = formula_ != nullptr ? toolbox::GetHandleSize(formula_) : 0;
    DiscardResult(stream.PutLong(size), "checked at the close");
    if (size > 0) DiscardResult(stream.PutBytes(*formula_, size), "checked at the close");
    if (stream.CloseWrite(Truncate::Yes) != kNoError) {
        toolbox::DisposeHandle(record);
        return nullptr;
    }
    return record;
}

std::unique_ptr<ValueBase> FieldOrFormula::Evaluate() {
    std::unique_ptr<ValueBase> value =
        table_ >= 1 && field_ >= 1
            ? (TheBridge != nullptr ? TheBridge->GetFieldValue(table_, field_) : nullptr)
            : EvaluateFormula(formula_);
    if (value == nullptr || !value->HasValue()) return value;
    switch (value->GetKind()) {
        case ValueKind::Boolean: formatCode_ = 0; return BooleanText(value->GetBoolean(), format_);
        case ValueKind::Time: {
            if (!InRange(formatCode_, kTimeFormatCodes)) formatCode_ = kTimeFormatCodes;
            auto text = std::make_unique<WideText80>();
            text->SetFromTime(value->GetTime(),
                              static_cast<int16_t>(formatCode_ - kTimeFormatCodes));
            return text;
        }
        case ValueKind::Date: {
            if (!InRange(formatCode_, kDateFormatCodes)) formatCode_ = kDateFormatCodes;
            auto text = std::make_unique<WideText80>();
            text->SetFromDate(value->GetDate(),
                              static_cast<int16_t>(formatCode_ - kDateFormatCodes));
            return text;
        }
        case ValueKind::String:
            if (formatCode_ > 0) formatCode_ = 0;
            if (!format_.IsEmpty()) {
                FormatInPlace(static_cast<String&>(*value), format_, FormatAlphaText);
            }
            return value;
        case ValueKind::Short:
        case ValueKind::Long:
        case ValueKind::WideInt:
        case ValueKind::Real: {
            if (formatCode_ > 0) formatCode_ = 0;
            if (format_.IsEmpty()) return value;
            auto text = std::make_unique<WideText80>();
            text->AssignFromValue(*value);
            FormatInPlace(*text, format_, FormatNumberText);
            return text;
        }
        default: return value;
    }
}

void FieldOrFormula::GetTableField(int16_t& table, int16_t& field) const {
    table = table_;
    field = field_;
}

int16_t FieldOrFormula::GetFormat(String& format) const {
    format.Assign(format_);
    return formatCode_;
}

void FieldOrFormula::SetFormatText(const String& format) {
    format_.Assign(format);
    formatCode_ = 0;
}

void FieldOrFormula::SetFormat(const String& format, int16_t code) {
    format_.Assign(format);
    formatCode_ = code;
}

void FieldOrFormula::TakeField(int16_t table, int16_t field) {
    if (formula_ != nullptr) toolbox::DisposeHandle(std::exchange(formula_, nullptr));
    table_ = table;
    field_ = field;
    RenewName();
}

void FieldOrFormula::TakeFormula(Handle formula) {
    if (formula_ != nullptr && formula_ != formula) toolbox::DisposeHandle(formula_);
    formula_ = formula;
    table_ = field_ = 0;
    RenewName();
}

void FieldOrFormula::SetDateFormat(int16_t n) {
    formatCode_ = static_cast<int16_t>(kDateFormatCodes + n);
    format_.ClearText();
    if (n != 0 && ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(format_, kDateFormatList, n);
    }
}

void FieldOrFormula::SetTimeFormat(int16_t n) {
    formatCode_ = static_cast<int16_t>(kTimeFormatCodes + n);
    format_.ClearText();
    if (n != 0 && ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(format_, kTimeFormatList, n);
    }
}

}  // namespace kz
