/*
 * Turns the value behind a form object into what is drawn, and carries a new value back. The
 * object's interprocess flag picks the variable table for both directions, and the cell that a
 * read returns can feed the state, text and kind helpers. A value's type selects the field that is
 * read from it and the way it becomes text. A display format is either a code held in its first
 * character or a pattern, and the empty format takes the plain conversion for numbers and strings.
 * The drawing half works in the current port and confines pictures and laid-out text to the
 * rectangle it is given.
 */
#include "forms/drawing/object_values.h"

#include <algorithm>
#include <cmath>

#include "foundation/window/drawing.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

std::string NumberText(double number, PStringView format) {
    return format.empty() ? RealToText(number) : FormatNumber(number, format);
}

std::string WholeNumberText(int64_t number, PStringView format) {
    // Without a format the digits come straight from the 64-bit integer, so no double is involved
    // on this path.
    if (format.empty()) return std::to_string(number);
    return FormatNumber(static_cast<double>(number), format);
}

std::string StringText(std::string_view text, PStringView format) {
    // The cut to 80 characters applies to formatted text only; with no format the whole text is
    // returned, however long.
    return format.empty() ? std::string(text) : FormatAlpha(text.substr(0, 80), format);
}

}  // namespace

ObjectVariable ReadObjectVariable(const ActiveObject& object) {
    const bool interprocess = object.interprocess != 0;
    ObjectVariable variable;
    variable.value = interprocess ? &GetVariableValue(object.variableName)
                                  : &GetProcessVariableValue(object.variableName);
    // The scope asked about here has to match the table read above, or the flag would describe a
    // different variable from the value.
    variable.disabled = IsCurrentVariableDisabled(interprocess ? VariableScope::Interprocess
                                                               : VariableScope::Process);
    return variable;
}

// Takes the value over and moves it into the table. The assignment ends the validity of a pointer
// got from ReadObjectVariable, so a caller must be done with that cell, including passing it to
// ValueOfSameKind, before calling this.
void WriteObjectVariable(const ActiveObject& object, OwnedValue value) {
    if (object.interprocess != 0) {
        SetVariableValue(object.variableName, std::move(value));
    } else {
        SetProcessVariableValue(object.variableName, std::move(value));
    }
}

OwnedValue ValueOfSameKind(const ValueCell& like, int32_t number) {
    switch (like.type) {
        case ValueType::Longint:
        // An integer variable is answered with a longint as well.
        case ValueType::Integer: return OwnedValue::OfLongint(number);
        case ValueType::EightByte: {
            OwnedValue value;
            value->type = ValueType::EightByte;
            value->eightByte = {0, static_cast<uint32_t>(number)};
            return value;
        }
        default: return OwnedValue::OfReal(number);
    }
}

bool ValueIsOn(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: return value.real != 0;
        case ValueType::Longint: return value.longint != 0;
        case ValueType::Integer: return value.integer != 0;
        // Both halves count: 4294967296 has a low half of 0 and a high half of 1, and is on.
        case ValueType::EightByte: return value.eightByte.high != 0 || value.eightByte.low != 0;
        default: return false;
    }
}

int CheckBoxState(const ActiveObject& object, const ValueCell& value) {
    if (object.objectType != active_type::kCheckBox || object.threeState == 0) {
        return ValueIsOn(value) ? 1 : 0;
    }
    int number = 0;
    // Reals are rounded here, halves away from zero, so 0.5 gives 1 and 1.5 gives 2. Infinities
    // and NaN have no whole number to round to and count as 0.
    if (value.type == ValueType::Real) {
        number = std::isfinite(value.real) ? static_cast<int>(std::lround(value.real)) : 0;
    } else {
        number = GetValueNumber(value);
    }
    // A variable can hold any number, but there are three states to show: -1 becomes 0 and 7
    // becomes 2.
    return std::clamp(number, 0, 2);
}

int16_t DateTimeFormatCode(PStringView format) {
    // The cast matters where char is signed: characters from 128 up would otherwise be negative
    // and pass for codes. A first character of 5 gives 5, as does a pattern of five printable
    // characters; the empty format gives 0.
    if (!format.empty() && static_cast<uint8_t>(format[0]) < kFirstFormatCharacter)
        return format[0];
    return static_cast<int16_t>(format.size());
}

int PictureDisplayCode(PStringView format) {
    if (format.empty() || static_cast<uint8_t>(format[0]) >= kFirstFormatCharacter) {
        return static_cast<int>(format.size());
    }
    // Character 19 gives 3, the same code as character 3, because the modulus drops everything
    // above the low four bits.
    return format[0] % kPictureCodeModulus;
}

std::string ValueText(const ValueCell& value, PStringView format) {
    switch (value.type) {
        case ValueType::Real: return NumberText(value.real, format);
        case ValueType::Longint: return WholeNumberText(value.longint, format);
        case ValueType::Integer: return WholeNumberText(value.integer, format);
        case ValueType::EightByte: return WholeNumberText(value.eightByte.Number(), format);
        case ValueType::Text: return StringText(value.text.View(), format);
        case ValueType::Alpha:
        case ValueType::FixedString: return StringText(value.string.text.View(), format);
        case ValueType::Date: return DateToText(value.date, DateTimeFormatCode(format));
        case ValueType::Time: return TimeToText(value.time, DateTimeFormatCode(format));
        default: return {};
    }
}

void DrawPictureByDisplayCode(Handle picture, const Rect& rect, int code) {
    // Centred and top-left pictures keep their own size and may be larger than the rectangle; this
    // clip is what cuts them off. It stays in force until the function returns.
    const ScopedClip clip(rect);
    const Rect frame = PictureFrame(picture);
    if (picture == nullptr || frame.IsEmpty()) {
        if (code != kDraggablePictureCode) toolbox::FillRect(rect, kWhitePattern);
        return;
    }
    const int width = frame.Width();
    const int height = frame.Height();
    // Takes left and top first, then a size, while Rect wants top, left, bottom, right; the swap
    // is made here once for all the cases below.
    const auto at = [&](int left, int top, int w, int h) {
        DrawPictureInRect(picture, Rect(top, left, top + h, left + w));
    };
    switch (code) {
        case kPictureCentred:
            toolbox::FillRect(rect, kWhitePattern);
            // In a rectangle 100 wide, a picture 40 wide starts at 50 - 20 = 30 from the left. One
            // 140 wide starts at 50 - 70 = -20, so the clip takes 20 pixels off each side.
            at(rect.left + rect.Width() / 2 - width / 2, rect.top + rect.Height() / 2 - height / 2,
               width, height);
            break;
        case kDraggablePictureCode:
            // Pictures in memory keep no transfer mode of their own, so they are copied.
            toolbox::EraseRect(rect);
            at(rect.left, rect.top, width, height);
            break;
        case kPictureAtTopLeft:
            toolbox::FillRect(rect, kWhitePattern);
            at(rect.left, rect.top, width, height);
            break;
        case kPictureFitted:
        case kPictureFittedCentred: {
            toolbox::FillRect(rect, kWhitePattern);
            int w = width;
            int h = height;
            // A picture that already fits keeps its size, since this display never enlarges. For
            // 200 by 100 in a rectangle of 100 by 80, 100 * 100 is at most 80 * 200, so the width
            // decides: the factor is 100/200 and the result 100 by 50. Code 6 then moves it down
            // by (80 - 50) / 2 = 15. The products are taken in 64 bits so that they cannot
            // overflow.
            if (width > rect.Width() || height > rect.Height()) {
                // The smaller of the two ratios, as a fraction of whole numbers.
                const bool byWidth =
                    int64_t{rect.Width()} * height <= int64_t{rect.Height()} * width;
                const int numerator = byWidth ? rect.Width() : rect.Height();
                const int denominator = byWidth ? width : height;
                w = static_cast<int>(int64_t{width} * numerator / denominator);
                h = static_cast<int>(int64_t{height} * numerator / denominator);
            }
            const int dh = code == kPictureFittedCentred ? (rect.Width() - w) / 2 : 0;
            const int dv = code == kPictureFittedCentred ? (rect.Height() - h) / 2 : 0;
            at(rect.left + dh, rect.top + dv, w, h);
            break;
        }
        // Width and height are scaled independently here, so proportions are not kept.
        default: toolbox::FillRect(rect, kWhitePattern); DrawPictureInRect(picture, rect);
    }
}

// A view from 10 to 50 across with its top at 20, scrolled by 12, gives 11 to 49 with the top at
// 8. In a view one pixel wide the right edge is held at the left one, so the result is empty and
// not inverted.
Rect ObjectTextDestination(const Rect& view, int16_t scroll) {
    Rect destination = view.Moved(0, static_cast<int16_t>(-scroll));
    destination.left = static_cast<int16_t>(destination.left + 1);
    destination.right =
        static_cast<int16_t>(std::max<int>(destination.left, destination.right - 1));
    return destination;
}

void DrawObjectText(std::string_view text, const Rect& rect, int16_t scroll,
                    TextJustification justification) {
    if (text.empty()) return;
    // The text box call has no scroll argument, so a scrolled object takes the longer way below
    // even when it is one line high.
    if (scroll <= 0 && TextBoxShowsOneLine(rect)) {
        DrawTextBox(text, rect, justification);
        return;
    }
    // A styled record that is not active draws its lines over the background as it finds it.
    const TextEditHandle edit =
        toolbox::TextEditStyleNew(ObjectTextDestination(rect, scroll), rect);
    // With no record the text is left undrawn.
    if (edit == nullptr) return;
    switch (justification) {
        case TextJustification::Right: (*edit)->alignment = TextAlignment::Right; break;
        case TextJustification::Centre: (*edit)->alignment = TextAlignment::Center; break;
        default: (*edit)->alignment = TextAlignment::Left; break;
    }
    // The alignment is already set when the text goes in and is drawn. The record lives for this
    // one drawing and is released by hand, so a return added between its creation and the disposal
    // would leak it.
    toolbox::TextEditSetText(text, edit);
    toolbox::TextEditUpdate(rect, edit);
    toolbox::TextEditDispose(edit);
}

}  // namespace kz
