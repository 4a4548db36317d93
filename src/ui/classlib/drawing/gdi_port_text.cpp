// The port's font state, its realisation through the shared font records, measuring, drawing at
// the pen and the two kinds of box text: one line cut with an ellipsis, or words wrapped.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/font.h"
#include "ui/classlib/drawing/cached_font.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

// Setters only record the wanted name, size and style and mark the font dirty; the work is put off
// until text is measured or drawn. RealizeFont then looks up a shared record, holds it in
// currentFont_ and goes as far as the caller's need demands. The low-level helpers WidthOf and
// DrawWideAt do not realise anything themselves, so a public method must have done it first. Pen
// text advances a pen kept relative to the port's origin, while box text is gathered into a
// TextBox and leaves the pen alone.
constexpr int kPointsPerInch = 72;
constexpr char16_t kEllipsis = u'\u2026';
// An ellipsis character this narrow is taken to be missing from the font.
constexpr int kNarrowEllipsis = 4;

// Rounded, as the system's multiply-then-divide is.
int MulDiv(int number, int numerator, int denominator) {
    // The product is widened to 64 bits so it cannot overflow. Half the denominator is added away
    // from zero because integer division truncates: 8 points at 96 dots per inch give (768 + 36) /
    // 72 = 11, where plain division would give 10.
    const int64_t product = int64_t{number} * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// Gives an empty string for null or a count below 1, so callers need only test for emptiness.
std::u16string WideOf(const void* characters, int32_t count, TextEncoding encoding) {
    std::u16string wide;
    if (characters == nullptr || count < 1) return wide;
    if (encoding == TextEncoding::Wide) {
        const auto* units = static_cast<const char16_t*>(characters);
        return std::u16string(units, units + count);
    }
    // Room for one unit per source byte; the converter advances destination, and the string is
    // then trimmed to what was written.
    wide.resize(static_cast<size_t>(count));
    const auto* source = static_cast<const uint8_t*>(characters);
    char16_t* destination = wide.data();
    const CharsetConverter& converter = CurrentCharsetConverter();
    if (encoding == TextEncoding::Windows) {
        converter.WinToWide(source, destination, wide.data() + wide.size(), count);
    } else {
        converter.MacToWide(source, destination, wide.data() + wide.size(), count);
    }
    wide.resize(static_cast<size_t>(destination - wide.data()));
    return wide;
}

// Widens each UTF-16 unit on its own, so the result has as many elements as the input and
// surrogate pairs are not joined.
std::u32string Characters32(std::u16string_view text) {
    return std::u32string(text.begin(), text.end());
}

}  // namespace

// --- Font state

void GdiPort::SetFontName(const String& name) {
    // Setting an equal name keeps the realised font; both the comparison and the length must agree
    // for that.
    if (fontName_.CompareWith(name) == 0 && fontName_.GetLength() == name.GetLength()) return;
    fontName_.Assign(name);
    fontDirty_ = font_dirty::kAll;
}

void GdiPort::SetFontSize(int16_t points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    fontDirty_ = font_dirty::kAll;
}

// Marks the font dirty even when the bits are unchanged; ClearStyle and SetStyleBit test for a
// change before calling it.
void GdiPort::SetStyle(uint8_t bits) {
    textStyle_ = bits;
    fontDirty_ = font_dirty::kAll;
}

void GdiPort::ClearStyle() {
    if (textStyle_ != 0) SetStyle(0);
}

void GdiPort::SetStyleBit(uint8_t bit, bool on) {
    const auto bits = static_cast<uint8_t>(on ? textStyle_ | bit : textStyle_ & ~bit);
    if (bits != textStyle_) SetStyle(bits);
}

void GdiPort::SetBold(bool on) {
    SetStyleBit(kBoldFace, on);
}
void GdiPort::SetItalic(bool on) {
    SetStyleBit(kItalicFace, on);
}
void GdiPort::SetUnderline(bool on) {
    SetStyleBit(kUnderlineFace, on);
}
void GdiPort::SetOutline(bool on) {
    SetStyleBit(kOutlineFace, on);
}
void GdiPort::SetShadow(bool on) {
    SetStyleBit(kShadowFace, on);
}
void GdiPort::SetCondense(bool on) {
    SetStyleBit(kCondensedFace, on);
}
void GdiPort::SetExtend(bool on) {
    SetStyleBit(kExtendedFace, on);
}

// Takes the font from the current look for the given role, with a fixed 8-point fallback when
// there is no look or it has no such font.
void GdiPort::UseLookFont(int16_t role) {
    WideText80 name;
    int16_t size = 8;
    uint8_t bold = 0;
    uint8_t italic = 0;
    if (look_ == nullptr || !look_->GetFont(drawingDc_, role, name, size, bold, italic)) {
        // Every value is set again here, so nothing a failed GetFont may have written is used.
        name.SetCText("MS Sans Serif");
        size = 8;
        bold = italic = 0;
    }
    SetFontName(name);
    SetFontSize(size);
    // Clearing first drops underline, outline and the other bits, since a look supplies only bold
    // and italic.
    ClearStyle();
    SetBold(bold != 0);
    SetItalic(italic != 0);
}

// --- Realisation

CachedFont* GdiPort::FindCachedFont() {
    const int dotsPerInch =
        drawingDc_ ? drawingDc_->GetDotsPerInch() : DeviceContext::kScreenDotsPerInch;
    const int pixels = MulDiv(fontSize_, dotsPerInch, kPointsPerInch);
    CachedFont* record =
        FindOrAddCachedFont(fontName_.ToBytes(TextEncoding::Windows),
                            static_cast<int16_t>(std::clamp(pixels, 1, 32767)), textStyle_);
    SetCurrentFont(record);
    return record;
}

// Keeps the record's user count in step with this port's hold on it. The early return avoids
// dropping and retaking the same record, and null releases the current one.
void GdiPort::SetCurrentFont(CachedFont* record) {
    if (record == currentFont_) return;
    if (currentFont_ != nullptr) currentFont_->RemoveUser();
    currentFont_ = record;
    if (currentFont_ != nullptr) currentFont_->AddUser();
}

// Brings the font up to the level in needs, which is compared as an ordered scale: record, then
// GDI font, then metrics. Dirty bits above that level stay set for a later call, so measuring a
// width does not pay for metrics.
void GdiPort::RealizeFont(int16_t needs) {
    if (fontDirty_ != 0) {
        if ((fontDirty_ & font_dirty::kRecord) != 0 || currentFont_ == nullptr) {
            FindCachedFont();
            fontDirty_ &= ~font_dirty::kRecord;
        }
        if (needs >= font_dirty::kGdiFont && (fontDirty_ & font_dirty::kGdiFont) != 0) {
            currentFont_->GetFont();
            fontDirty_ &= ~font_dirty::kGdiFont;
        }
        if (needs >= font_dirty::kMetrics && (fontDirty_ & font_dirty::kMetrics) != 0) {
            // An ascent of -1 marks a record whose metrics have not been filled in; otherwise the
            // values already in the shared record are used.
            if (currentFont_->ascent == -1) {
                const FontInfo& info = currentFont_->GetFont().Info();
                double leading = info.leading;
                double descent = info.descent;
                double ascent = info.ascent;
                if (scaleActive_) {
                    leading /= scaleY_;
                    descent /= scaleY_;
                    ascent /= scaleY_;
                }
                currentFont_->leading = static_cast<int16_t>(leading);
                currentFont_->descent = static_cast<int16_t>(descent);
                currentFont_->ascent = static_cast<int16_t>(ascent);
            }
            fontDirty_ = 0;
        }
    }
    // Stamped on every call, even when nothing was dirty, so the record's last use stays current.
    currentFont_->usageStamp = SystemServices::GetTicks();
}

void GdiPort::UseText() {
    RealizeFont(font_dirty::kGdiFont);
    SelectDrawingKind(DrawingKind::Text);
}

int16_t GdiPort::GetLineHeight() {
    RealizeFont(font_dirty::kMetrics);
    return static_cast<int16_t>(currentFont_->ascent + currentFont_->descent +
                                currentFont_->leading);
}

int16_t GdiPort::GetAscent() {
    RealizeFont(font_dirty::kMetrics);
    return currentFont_->ascent;
}

int16_t GdiPort::GetDescent() {
    RealizeFont(font_dirty::kMetrics);
    return currentFont_->descent;
}

// --- Measuring

float GdiPort::MeasureChars(const void* characters, int32_t count, TextEncoding encoding) {
    if (count < 1) return 0;
    RealizeFont(font_dirty::kGdiFont);
    double width = 0;
    for (const char16_t character : WideOf(characters, count, encoding)) {
        width += currentFont_->CharWidth(character);
    }
    if (scaleActive_) width /= scaleX_;
    return static_cast<float>(width);
}

float GdiPort::MeasureString(const String& text) {
    const std::u16string wide = text.ToWide();
    return MeasureChars(wide.data(), static_cast<int32_t>(wide.size()), TextEncoding::Wide);
}

float GdiPort::MeasureChar(char16_t character, TextEncoding encoding) {
    if (encoding == TextEncoding::Wide) return MeasureChars(&character, 1, encoding);
    // Outside wide encoding only the low byte counts as the character.
    const auto byte = static_cast<uint8_t>(character);
    return MeasureChars(&byte, 1, encoding);
}

// --- Drawing at the pen

void GdiPort::MoveTo(int32_t h, int32_t v, bool) {
    penX_ = static_cast<float>(scaleActive_ ? std::trunc(h * scaleX_) : h);
    penY_ = static_cast<float>(scaleActive_ ? std::trunc(v * scaleY_) : v);
}

// Draws one run and returns its advance, or 0 when there is nothing to draw or no pixels to draw
// on. The font must be realised already.
int32_t GdiPort::DrawWideAt(std::u16string_view text, int32_t x, int32_t baseline,
                            const Region* clip) {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels() || text.empty()) return 0;
    return DrawTextWithContext(*drawingDc_, currentFont_->GetFont(), currentFont_->GetFace(),
                               Characters32(text),
                               Point(static_cast<int16_t>(std::clamp(baseline, -32767, 32767)),
                                     static_cast<int16_t>(std::clamp(x, -32767, 32767))),
                               clip);
}

void GdiPort::DrawChars(const void* characters, int32_t count, TextEncoding encoding) {
    const std::u16string wide = WideOf(characters, count, encoding);
    if (wide.empty()) return;
    UseText();
    const auto x = static_cast<int32_t>(originX_ + penX_);
    const auto y = static_cast<int32_t>(originY_ + penY_);
    const int32_t advance = DrawWideAt(wide, x, y, nullptr);
    // The origin is taken off again so the pen stays relative to it: origin 10, pen 5 and advance
    // 40 draw at 15 and leave the pen at 45.
    penX_ = static_cast<float>(x + advance - originX_);
}

void GdiPort::DrawString(const String& text) {
    const std::u16string wide = text.ToWide();
    DrawChars(wide.data(), static_cast<int32_t>(wide.size()), TextEncoding::Wide);
}

void GdiPort::SavePenPosition() {
    penPositionStack_.push_back({penX_, penY_});
}

void GdiPort::RestorePenPosition() {
    // A restore without a matching save leaves the pen where it is.
    if (penPositionStack_.empty()) return;
    penX_ = penPositionStack_.back()[0];
    penY_ = penPositionStack_.back()[1];
    penPositionStack_.pop_back();
}

// --- Box text

int32_t GdiPort::WidthOf(std::u16string_view text) {
    int32_t width = 0;
    for (const char16_t character : text) width += currentFont_->CharWidth(character);
    return width;
}

// The box with the origin already added, the alignments, and the font measures both layouts need,
// so neither has to ask the font for them again.
struct GdiPort::TextBox {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int16_t horizontal;
    int16_t vertical;
    int32_t textWidth;
    int32_t ascent;
    int32_t leading;
    int32_t lineHeight;

    // kCentreToo is accepted on both axes, here and in Middle.
    bool Centred() const {
        return horizontal == text_align::kCentre || horizontal == text_align::kCentreToo;
    }
    bool Middle() const {
        return vertical == text_align::kMiddle || vertical == text_align::kCentreToo;
    }
};

void GdiPort::DrawStringTruncated(const String& text, int16_t horizontal, int16_t vertical,
                                  int32_t left, int32_t top, int32_t width, int32_t height,
                                  BoxText fit) {
    if (width < 1 || height < 1 || text.IsEmpty() || drawingDc_ == nullptr) return;
    // Metrics are needed before the box is filled in, and UseText alone realises only up to the
    // GDI font.
    RealizeFont(font_dirty::kMetrics);
    UseText();
    std::u16string characters = text.ToWide();
    const auto textWidth = static_cast<int32_t>(MeasureChars(
        characters.data(), static_cast<int32_t>(characters.size()), TextEncoding::Wide));
    // The box is placed by the origin alone.
    const TextBox box{
        .left = left + originX_,
        .top = top + originY_,
        .width = width,
        .height = height,
        .horizontal = horizontal,
        .vertical = vertical,
        .textWidth = textWidth,
        .ascent = currentFont_->ascent,
        .leading = currentFont_->leading,
        .lineHeight = currentFont_->ascent + currentFont_->descent + currentFont_->leading};
    if (fit == BoxText::CutWithEllipsis) return DrawCutLine(std::move(characters), box);
    DrawWrappedLines(characters, box);
}

// One line; a text as wide as the box is cut to the characters that fit before an ellipsis, or
// three dots in a font whose ellipsis is too narrow to be there.
void GdiPort::DrawCutLine(std::u16string characters, const TextBox& box) {
    std::u16string mark;
    int32_t usedWidth = box.textWidth;
    // A text exactly as wide as the box is cut too.
    if (box.textWidth >= box.width) {
        mark = std::u16string(1, kEllipsis);
        if (WidthOf(mark) <= kNarrowEllipsis) mark = u"...";
        // When the mark is wider than the box, room is negative, no character fits and the mark is
        // drawn alone.
        const int32_t room = box.width - WidthOf(mark);
        size_t fitting = 0;
        int32_t sum = 0;
        while (fitting < characters.size()) {
            sum += currentFont_->CharWidth(characters[fitting]);
            if (sum > room) break;
            ++fitting;
        }
        characters.resize(fitting);
        // This equals the box width, so right-aligned and centred cut text both start at the left
        // edge; only left alignment keeps the one-pixel inset.
        usedWidth = room + WidthOf(mark);
    }
    int32_t x = box.left + 1;
    if (box.horizontal == text_align::kRight) x = box.left + box.width - usedWidth;
    if (box.Centred()) x = box.left + ((box.width - usedWidth) >> 1);
    int32_t y = box.top;
    if (box.vertical == text_align::kBottom) y = box.top + box.height - box.lineHeight;
    if (box.Middle()) y = box.top + (box.height - box.lineHeight) / 2 + 1;
    const int32_t baseline = y + box.leading + box.ascent;
    const int32_t advance = DrawWideAt(characters, x, baseline, nullptr);
    // The mark follows the real advance of the cut text. It is empty when nothing was cut, and
    // DrawWideAt then draws nothing.
    DrawWideAt(mark, x + advance, baseline, nullptr);
}

// Lines of whole words, as many as the text's width asks for when the box has room for more than
// two lines, placed as a block and clipped to the box.
void GdiPort::DrawWrappedLines(std::u16string_view characters, const TextBox& box) {
    int32_t blockHeight = box.lineHeight;
    if (2 * box.lineHeight < box.height && box.textWidth > box.width) {
        blockHeight = box.lineHeight * (box.textWidth / box.width + 1);
    }
    // A block taller than the box is held to its height, which makes it start at the top under any
    // alignment.
    const int32_t shown = std::min(blockHeight, box.height);
    int32_t blockTop = box.top;
    if (box.vertical == text_align::kBottom) blockTop = box.top + box.height - shown;
    if (box.Middle() && shown < box.height) blockTop = box.top + (box.height - shown) / 2;
    const Region clip(ClampedRect(blockTop, box.left, box.top + box.height, box.left + box.width));
    // The previous background mode is kept and put back after the last line.
    const bool wasOpaque = drawingDc_->SetOpaqueBack(false);
    const auto drawLine = [&](std::u16string_view line, int32_t baseline) {
        const int32_t lineWidth = WidthOf(line);
        int32_t x = box.left;
        if (box.horizontal == text_align::kRight) x = box.left + box.width - lineWidth;
        if (box.Centred()) x = box.left + box.width / 2 - lineWidth / 2;
        DrawWideAt(line, x, baseline, &clip);
        return lineWidth;
    };
    int32_t baseline = blockTop + box.ascent + box.leading;
    int32_t remaining = box.textWidth;
    std::u16string_view rest(characters);
    while (!rest.empty()) {
        // Once what remains fits the width, it goes out as one line without looking for a break.
        // Each drawn line's width, trailing space included, is taken off remaining.
        const size_t lineEnd = remaining > box.width ? WrapPoint(rest, box.width) : rest.size();
        remaining -= drawLine(rest.substr(0, lineEnd), baseline);
        rest.remove_prefix(lineEnd);
        baseline += box.lineHeight;
    }
    drawingDc_->SetOpaqueBack(wasOpaque);
    // Forgets the selected kind, so the next drawing call does not rely on a selection made before
    // this one.
    selectedKind_ = DrawingKind::None;
}

// Returns the length of the longest run ending in a space that fits, counting that space. With
// characters 10 wide and a width of 65, "aa bb cc" gives 6, since "aa bb " takes 60. If no such
// run fits, the whole rest is returned; the result is therefore never 0 for non-empty text, and
// the caller's loop always moves on.
size_t GdiPort::WrapPoint(std::u16string_view rest, int32_t width) {
    size_t fits = 0;
    for (size_t space = rest.find(u' '); space != std::u16string_view::npos;
         space = rest.find(u' ', space + 1)) {
        if (WidthOf(rest.substr(0, space + 1)) > width) break;
        fits = space + 1;
    }
    return fits != 0 ? fits : rest.size();
}

void GdiPort::DrawTextInRect(const String& text, int16_t horizontal, int16_t vertical,
                             const RectShape& rect, BoxText fit) {
    DrawStringTruncated(text, horizontal, vertical, rect.GetLeft(), rect.GetTop(), rect.GetWidth(),
                        rect.GetHeight(), fit);
}

}  // namespace kz
