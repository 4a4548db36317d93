/*
 * Splits a scale's semicolon-separated format text into its fields, and shrinks a scale's
 * rectangle to leave room for its labels.
 */
#include "forms/scale_format.h"

#include "language/formats/number_formats.h"
#include "platform/toolbox/drawing/text.h"

namespace kz {
namespace {

// The text up to the next separator, which is consumed with it.
std::string_view NextPart(std::string_view& rest) {
    const size_t separator = rest.find(';');
    const std::string_view part = rest.substr(0, separator);
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    return part;
}

// A part that is missing, empty or not a number counts as 0, so a short format still parses.
double PartAsReal(std::string_view part) {
    double number = 0;
    if (part.empty() || !TextToReal(part, number)) return 0;
    return number;
}

}  // namespace

ScaleFormat ParseScaleFormat(PStringView format) {
    ScaleFormat parsed;
    std::string_view rest = format;
    // Each call shortens rest, so these lines must keep the order of the fields. From
    // 0;100;10;20;3;#0;(#0) come minimum 0, maximum 100, step 10, marks 20 and options 3; the
    // number format takes all that is left, #0;(#0), with its own semicolon.
    parsed.minimum = PartAsReal(NextPart(rest));
    parsed.maximum = PartAsReal(NextPart(rest));
    parsed.step = PartAsReal(NextPart(rest));
    parsed.marks = PartAsReal(NextPart(rest));
    parsed.options = static_cast<int16_t>(PStringToLong(NextPart(rest)));
    parsed.numberFormat.Assign(rest);
    return parsed;
}

void ScaleLabelInset(Rect& rect, int16_t options, PStringView sample) {
    if ((options & (scale_option::kMarks | scale_option::kNumbers)) == 0) return;
    const FontInfo font = toolbox::GetFontInfo();
    // A sample 40 wide gives 25, so a wide scale from 0 to 200 ends up running from 25 to 175.
    const int half =
        (toolbox::StringWidth(sample.empty() ? PStringView("WWWWW") : sample) + 10) / 2;
    const bool before = (options & scale_option::kLabelsBefore) != 0;
    // A square rectangle counts as upright.
    if (rect.Width() > rect.Height()) {
        if (before) {
            rect.top = static_cast<int16_t>(rect.top + font.LineHeight() + 5);
        } else {
            rect.bottom = static_cast<int16_t>(rect.bottom - font.LineHeight());
        }
        rect = {rect.top, rect.left + half, rect.bottom, rect.right - half};
    } else {
        if (before) {
            rect.left = static_cast<int16_t>(rect.left + half);
        } else {
            rect.right = static_cast<int16_t>(rect.right - half);
        }
        rect.top = static_cast<int16_t>(rect.top + font.ascent + font.leading);
        rect.bottom = static_cast<int16_t>(rect.bottom - font.descent);
    }
}

}  // namespace kz
