#include "forms/drawing/field_values.h"

#include <optional>
#include <variant>

#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_value_cache.h"
#include "foundation/window/drawing.h"
#include "foundation/window/object_extras.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/drawing/controls_3d.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

constexpr ResourceId kDefaultBooleanLabels = 145;
constexpr int kMarkSide = 12;

const FieldArray* FieldsOf(const FieldObject& field, const FieldArray* fields) {
    if (field.table == 0) return fields;
    return IsTableNumber(field.table) ? &TableFields(field.table) : nullptr;
}

std::optional<FieldType> TypeOf(const FieldObject& field, const FieldArray* fields) {
    if (fields == nullptr || !fields->HasField(field.field)) return std::nullopt;
    return fields->Field(field.field).type;
}

struct BooleanLabels {
    PString255 first;
    PString255 second;
    bool pair = true;
};

BooleanLabels LabelsOf(PStringView format) {
    BooleanLabels labels;
    if (format.empty()) {
        labels.first = toolbox::GetIndexedString(kDefaultBooleanLabels, 1);
        labels.second = toolbox::GetIndexedString(kDefaultBooleanLabels, 2);
        return labels;
    }
    const std::string_view text = format;
    const size_t separator = text.find(';');
    if (separator == std::string_view::npos) {
        labels.first.Assign(text);
        labels.pair = false;
        return labels;
    }
    labels.first.Assign(text.substr(0, separator));
    labels.second.Assign(text.substr(separator + 1));
    return labels;
}

// A mark of 12 by 12 whose top is centred on the font's line, the label 4 pixels after it.
// Answers the right end of the label.
int DrawRadioMark(int left, int baseline, const FontInfo& font, bool on, PStringView label) {
    const int top = baseline - font.ascent + (font.ascent + font.descent - kMarkSide) / 2;
    const Rect mark{top, left, top + kMarkSide, left + kMarkSide};
    toolbox::FillOval(mark, kWhitePattern);
    toolbox::FrameOval(mark);
    if (on) toolbox::PaintOval(mark.Inset(3, 3));
    toolbox::MoveTo(mark.right + 4, baseline);
    toolbox::DrawString(label);
    return mark.right + 4 + toolbox::StringWidth(label);
}

int Baseline(const Rect& rect, const FontInfo& font) {
    return rect.top + (rect.Height() - font.LineHeight()) / 2 + font.ascent + font.leading;
}

bool RightToLeftSystem() {
    return toolbox::GetSystemTextDirection() == kRightToLeft;
}

bool FlushRightByDefault(FieldType type) {
    using enum FieldType;
    return type == Real || type == Integer || type == Longint || type == EightByte;
}

}  // namespace

std::string ShownFieldText(const FieldObject& field, std::string text) {
    if (ConcealsEntry(field.extras)) text.assign(text.size(), kConcealingCharacter);
    return text;
}

std::string FieldValueDisplayText(const FieldValue& value, FieldType type, PStringView format) {
    switch (type) {
        case FieldType::Alpha: {
            const auto* alpha = std::get_if<PString80>(&value);
            if (alpha == nullptr) return {};
            return format.empty() ? alpha->ToString() : FormatAlpha(alpha->View(), format);
        }
        case FieldType::Real: {
            const auto* real = std::get_if<double>(&value);
            if (real == nullptr) return {};
            return format.empty() ? RealToText(*real) : FormatNumber(*real, format);
        }
        case FieldType::Text: {
            const auto* bytes = std::get_if<ByteSpan>(&value);
            if (bytes == nullptr) return {};
            return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        }
        case FieldType::Date: {
            const auto* date = std::get_if<Date>(&value);
            return date != nullptr ? DateToText(*date, DateTimeFormatCode(format)) : std::string();
        }
        case FieldType::Time: {
            const auto* seconds = std::get_if<int32_t>(&value);
            return seconds != nullptr ? TimeToText(*seconds, DateTimeFormatCode(format))
                                      : std::string();
        }
        case FieldType::Integer:
        case FieldType::Longint: {
            const auto* number = std::get_if<int32_t>(&value);
            if (number == nullptr) return {};
            return format.empty() ? std::to_string(*number) : FormatNumber(*number, format);
        }
        case FieldType::EightByte: {
            const auto* number = std::get_if<int64_t>(&value);
            if (number == nullptr) return {};
            return format.empty() ? std::to_string(*number)
                                  : FormatNumber(static_cast<double>(*number), format);
        }
        default: return {};
    }
}

TextJustification FieldJustification(const FieldObject& field, FieldType type) {
    if (field.alignment != 0) return JustificationOfAlignment(field.alignment);
    return FlushRightByDefault(type) ? TextJustification::Right : TextJustification::System;
}

namespace {

// What the field shows: the record's value, which a recording list cache notes, or the value that a
// replaying cache gives back. None without either, or when the cached value is of another type
// than the field has now.
std::optional<FieldValue> ShownFieldValue(const FieldObject& field, const FieldArray* fields,
                                          const RecordBuffer* record, FieldType type) {
    ListValueCache* cache = CurrentFormState().listValueCache;
    if (cache != nullptr && !cache->recording) {
        if (const ListCachedValue* cached = NextListCachedValue(*cache)) {
            if (cached->type != static_cast<uint8_t>(type)) return std::nullopt;
            return cached->field;
        }
    }
    if (record == nullptr) return std::nullopt;
    if (cache != nullptr && cache->recording && fields != nullptr) {
        static_cast<void>(AppendListFieldValue(*cache, *fields, *record, field.field));
    }
    return GetRecordFieldValue(*record, field.field);
}

void DrawFieldBorder(const FieldObject& field, const Rect& rect, FieldType type, bool focus) {
    if (field.borderStyle == 0) return;
    Rect frame = rect;
    if (type == FieldType::Text && field.extras != nullptr &&
        BlockAs<ObjectExtras>(field.extras)->scrollBar != 0) {
        frame.bottom = static_cast<int16_t>(frame.bottom + kBottomBand);
    }
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(LookPart::FieldFrame);
    message.variant = static_cast<int16_t>(field.borderStyle);
    message.rect = frame;
    message.flags = static_cast<uint8_t>(look_flag::kEnabled | (focus ? look_flag::kFocused : 0));
    message.valueKind = static_cast<uint8_t>(type);
    message.foreColour = static_cast<int32_t>(field.foreColor);
    message.backColour = static_cast<int32_t>(field.backColor);
    SendLookMessage(message, field.lookDrawer);
}

void DrawBooleanValue(const FieldObject& field, const Rect& rect, int value, bool focus) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(LookPart::RadioPair);
    message.rect = rect;
    message.value = static_cast<int16_t>(value);
    message.flags = static_cast<uint8_t>(look_flag::kEnabled | (focus ? look_flag::kFocused : 0) |
                                         (value == 2 ? look_flag::kMixedState : 0));
    message.SetTitle(field.format);
    message.foreColour = static_cast<int32_t>(field.foreColor);
    message.backColour = static_cast<int32_t>(field.backColor);
    SendLookMessage(message, field.lookDrawer);
}

void DrawPictureField(const FieldObject& field, const Rect& rect, const RecordBuffer* record) {
    const Handle picture = record != nullptr ? GetRecordFieldHandle(*record, field.field) : nullptr;
    DrawPictureByDisplayCode(picture, rect, PictureDisplayCode(field.format));
}

}  // namespace

bool FieldIsBoolean(const FieldObject& field, const FieldArray* fields) {
    return TypeOf(field, fields != nullptr ? fields : FieldsOf(field, nullptr)) ==
           FieldType::Boolean;
}

bool FieldIsEnterable(const FieldObject& field) {
    return field.extras == nullptr || BlockAs<ObjectExtras>(field.extras)->enterable != 0;
}

void DrawFieldObject(const FieldObject& field, const FieldArray* fields, const RecordBuffer* record,
                     FieldDrawing drawing, EntryFocus entryFocus) {
    if (field.hidden != 0) return;
    Rect rect = field.rect;
    FitTextRectForPrinting(rect, field.font, field.size, field.style);
    if (field.table != 0) {
        fields = FieldsOf(field, fields);
        record = nullptr;
        if (fields != nullptr && drawing == FieldDrawing::WithValue) {
            record = TableStateOf(field.table).record.get();
        }
    }
    if (drawing == FieldDrawing::Layout) record = nullptr;
    const FieldType type = TypeOf(field, fields).value_or(FieldType::None);
    SetFormObjectColors(field.foreColor, field.backColor, &field, fields);
    rect = rect.Moved(DrawOffsetH, DrawOffsetV);
    const bool focus = entryFocus == EntryFocus::OnField && field.entryFlags[kEntryFlagFocus] != 0;

    if (type == FieldType::Picture) {
        DrawPictureField(field, rect, record);
    } else {
        if (field.noBackground == 0) toolbox::FillRect(rect, kWhitePattern);
        const ScopedTextState textState;
        toolbox::SetTextFont(field.font);
        toolbox::SetTextSize(field.size);
        toolbox::SetTextFace(field.style);
        toolbox::SetTextMode(TransferMode::SourceOr);
        const ScopedClip clip(rect);
        const std::optional<FieldValue> value = drawing == FieldDrawing::WithValue
                                                    ? ShownFieldValue(field, fields, record, type)
                                                    : std::nullopt;
        if (type == FieldType::Boolean) {
            // Layout drawing shows no value, so no pair either.
            if (value.has_value()) {
                const auto* flag = std::get_if<bool>(&*value);
                DrawBooleanValue(field, rect, flag == nullptr ? -1 : *flag ? 1 : 0, focus);
            }
        } else if (value.has_value()) {
            const std::string text =
                ShownFieldText(field, FieldValueDisplayText(*value, type, field.format));
            DrawObjectText(text, rect, field.textScroll, FieldJustification(field, type));
        }
    }
    DrawFieldBorder(field, rect, type, focus && type != FieldType::Boolean);
    SetBlackOnWhite();
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::SetTextFace(kPlainFace);
}

void DrawFieldObjectPlain(const FieldObject& field, const FieldArray& fields,
                          const PreparedFieldValues& values) {
    if (field.hidden != 0) return;
    if (field.table != 0 && FieldsOf(field, &fields) != &fields) return;
    const FieldType type = TypeOf(field, &fields).value_or(FieldType::None);
    const auto index = static_cast<size_t>(field.field - 1);
    const PreparedFieldValue* value =
        field.field >= 1 && index < values.size() && values[index].present ? &values[index]
                                                                           : nullptr;
    SetFormObjectColors(field.foreColor, field.backColor, &field, &fields);
    const Rect rect = field.rect.Moved(DrawOffsetH, DrawOffsetV);
    const ScopedTextState textState;
    toolbox::SetTextFont(field.font);
    toolbox::SetTextSize(field.size);
    toolbox::SetTextFace(field.style);
    toolbox::SetTextMode(TransferMode::SourceOr);
    {
        const ScopedClip clip(rect);
        if (type == FieldType::Boolean) {
            DrawBooleanValue(field, rect, value != nullptr ? value->boolean : 2, false);
        } else {
            toolbox::FillRect(rect, kWhitePattern);
            if (value != nullptr) {
                DrawTextBox(ShownFieldText(field, value->text), rect, TextJustification::System);
            }
        }
    }
    DrawFieldBorder(field, rect, type, false);
    SetBlackOnWhite();
}

void DrawBooleanPair(const Rect& rect, int value, PStringView format) {
    const BooleanLabels labels = LabelsOf(format);
    const FontInfo font = toolbox::GetFontInfo();
    const int baseline = Baseline(rect, font);
    if (labels.pair) {
        if (UsesSystemButtonLook()) {
            DrawRadioPair(rect, labels.first, labels.second, value, false, false);
            return;
        }
        const int end = DrawRadioMark(rect.left + 4, baseline, font, value == 1, labels.first);
        DrawRadioMark(end + 49, baseline, font, value == 0, labels.second);
        return;
    }
    if (UsesSystemButtonLook()) {
        DrawCheckItem(rect, labels.first,
                      {.value = value == -1 ? 2 : (value != 0 ? 1 : 0), .mixedAllowed = true});
        return;
    }
    const bool mirrored = RightToLeftSystem();
    const int boxLeft = mirrored ? rect.right - 16 : rect.left + 4;
    const int top = baseline - font.ascent + (font.ascent + font.descent - kMarkSide) / 2;
    const Rect box{top, boxLeft, top + kMarkSide, boxLeft + kMarkSide};
    if (value == -1) {
        toolbox::FillRect(box, kLightGrayPattern);
    } else {
        toolbox::EraseRect(box);
        if (value != 0) {
            toolbox::MoveTo(box.left, box.top);
            toolbox::LineTo(box.right - 1, box.bottom - 1);
            toolbox::MoveTo(box.left, box.bottom - 1);
            toolbox::LineTo(box.right - 1, box.top);
        }
    }
    toolbox::FrameRect(box);
    const int width = toolbox::StringWidth(labels.first);
    toolbox::MoveTo(mirrored ? box.left - 4 - width : box.left + 20, baseline);
    toolbox::DrawString(labels.first);
}

namespace {

// A look tracking a boolean answers the mixed state as this value; the field stores it as -1.
constexpr int kLookMixedState = 2;
constexpr int kFieldMixedState = -1;

// A key picks the value: an arrow or the space bar toggles it, the first letter of the default
// labels or of the field's own labels picks one. The value as it was for any other key.
int BooleanForKey(uint8_t character, int value, std::string_view labels) {
    constexpr char kFirstToggleKey = 28;  // the arrows, then the space bar
    constexpr char kLastToggleKey = 32;
    const char key = UppercaseChar(static_cast<char>(character));
    if (key >= kFirstToggleKey && key <= kLastToggleKey)
        return value == 0 || value == kLookMixedState ? 1 : 0;
    int result = value;
    const PString255 yes = toolbox::GetIndexedString(kDefaultBooleanLabels, 1);
    const PString255 no = toolbox::GetIndexedString(kDefaultBooleanLabels, 2);
    if (!no.empty() && UppercaseChar(no[0]) == key) {
        result = 0;
    } else if (!yes.empty() && UppercaseChar(yes[0]) == key) {
        result = 1;
    }
    const size_t separator = labels.find(';');
    if (separator == std::string_view::npos) return result;
    if (separator > 0 && UppercaseChar(labels[0]) == key) return 1;
    if (separator + 1 < labels.size() && UppercaseChar(labels[separator + 1]) == key) return 0;
    return result;
}

// The look tracks the click over the pair of labels, in the field's font and colours.
int BooleanForClick(const Rect& rect, int value, const PString255& labels,
                    const FieldObject* field) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Track);
    message.part = static_cast<int16_t>(LookPart::RadioPair);
    message.rect = rect;
    message.value = static_cast<int16_t>(value);
    message.flags = look_flag::kEnabled;
    message.SetTitle(labels);
    LookDrawer look = nullptr;
    if (field != nullptr) {
        toolbox::SetTextFont(field->font);
        toolbox::SetTextSize(field->size);
        toolbox::SetTextFace(field->style);
        message.foreColour = static_cast<int32_t>(field->foreColor);
        message.backColour = static_cast<int32_t>(field->backColor);
        look = field->lookDrawer;
    }
    SendLookMessage(message, look);
    return message.notHandled == 0 ? message.value : value;
}

}  // namespace

int TrackBooleanField(const EventRecord& event, const Rect& rect, int value, PStringView format,
                      const FieldObject* field, BooleanStates states) {
    PString255 labels(format);
    if (labels.empty()) {
        labels = toolbox::GetIndexedString(kDefaultBooleanLabels, 1);
        labels.Append(";");
        labels.Append(toolbox::GetIndexedString(kDefaultBooleanLabels, 2).View());
    }
    int result = value;
    if (event.what == EventKind::MouseDown) {
        result = BooleanForClick(rect, value, labels, field);
        if (states == BooleanStates::WithMixed && result == kLookMixedState) {
            result = kFieldMixedState;
        }
    } else if (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey) {
        result = BooleanForKey(event.Character(), value, labels);
    }
    if (result != value) toolbox::InvalidateRect(rect);
    return result;
}

}  // namespace kz
