// Lines: where they break, how high they are, and where each character stands.
//
// A line ends after a return, or, when wrapping, after the last space or tab that still fits the
// destination's width; a word longer than that breaks where it overflows. Spaces at the end of a
// line may hang beyond the width.
#include <algorithm>
#include <numeric>
#include <string>

#include "platform/graphics/font.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit/internal.h"

namespace kz::text_edit {
namespace {

// Breaks the shown text into lines and answers where lines and characters stand. Prepare clamps
// the record and then calls LayOut, which measures every character, asks LineEnd for one break
// after another and fills the line tables. The queries from LineOf to OffsetAt read those tables
// but measure text afresh, so a change of the text, the styles or the destination needs LayOut
// before the next query.
constexpr char kReturn = '\r';

bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

// Calls `piece(start, end, style)` for the stretches of one style within the range.
template <typename Piece>
void ForEachStyle(const TextEditRecord& record, int start, int end, Piece piece) {
    if (!IsStyled(record)) {
        if (start < end) piece(start, end, PlainStyle(record));
        return;
    }
    const StyleRuns& runs = record.styles;
    for (size_t index = 0; index < runs.size(); ++index) {
        // The last run has no successor to end it, so INT16_MAX stands in and the range's own end
        // cuts it. With runs at 0 and 5, the range 3 to 8 gives the pieces 3 to 5 and 5 to 8.
        const int runEnd = index + 1 < runs.size() ? runs[index + 1].start : INT16_MAX;
        const int from = std::max(start, runs[index].start);
        const int to = std::min(end, runEnd);
        if (from < to) piece(from, to, runs[index].style);
    }
}

std::vector<int> CharacterWidths(const TextEditRecord& record, std::string_view text) {
    std::vector<int> widths(text.size());
    ForEachStyle(record, 0, static_cast<int>(text.size()),
                 [&](int start, int end, const TextStyle& style) {
                     const TextMeasurer measurer(style.AsTextState());
                     for (int offset = start; offset < end; ++offset) {
                         widths[offset] = measurer.Width(text[offset]);
                     }
                 });
    return widths;
}

// The end of the line that starts at `start`.
int LineEnd(std::string_view text, const std::vector<int>& widths, int start, int width,
            LineBreaking breaking) {
    const int length = static_cast<int>(text.size());
    int used = 0;
    int afterBlank = -1;
    for (int offset = start; offset < length; ++offset) {
        const char character = text[offset];
        // Tested before the width, so a return stays on the line it ends even when that line is
        // full.
        if (character == kReturn) return offset + 1;
        const bool overflows = used + widths[offset] > width;
        // Blanks never overflow, which lets them hang. The test against `start` puts at least one
        // character on each line; without it a very narrow destination would give an empty line
        // and LayOut would never advance.
        if (breaking == LineBreaking::Wrap && overflows && !IsBlank(character) && offset > start) {
            // With characters 10 wide and a width of 35, "ab cd" overflows at 'c' and breaks at 3,
            // after the space; "abcdef" has no blank and breaks at 3, before the 'd'.
            return afterBlank > start ? afterBlank : offset;
        }
        used += widths[offset];
        if (IsBlank(character)) afterBlank = offset + 1;
    }
    return length;
}

FontInfo InfoOf(const TextStyle& style) {
    return Font::Get(style.AsTextState())->Info();
}

}  // namespace

std::string_view Text(const TextEditRecord& record) {
    if (record.text == nullptr || !IsLiveHandle(record.text) || *record.text == nullptr) return {};
    const auto size = static_cast<size_t>(TbGetHandleSize(record.text));
    // The view points into the handle's block, so it must not be kept across a resize or disposal
    // of that handle. Its size is the smaller of the block and the recorded length, and a negative
    // length counts as 0.
    return {reinterpret_cast<const char*>(*record.text),
            std::min(size, static_cast<size_t>(std::max<int>(record.length, 0)))};
}

std::string_view ShownText(const TextEditRecord& record) {
    const std::string_view text = Text(record);
    if (!record.concealed) return text;
    // Built once and shared by all concealed records. There is one bullet for each character, so
    // an offset means the same in the text and in what is shown, as long as the text is within
    // kMaxEditLength.
    static const std::string bullets(kMaxEditLength, kConcealingCharacter);
    return std::string_view(bullets).substr(0, text.size());
}

void Prepare(TextEditRecord& record) {
    // The length comes first because the selection and the runs are clamped against it.
    record.length = static_cast<int16_t>(std::min<size_t>(Text(record).size(), kMaxEditLength));
    const int start = std::clamp<int>(record.selStart, 0, record.length);
    const int end = std::clamp<int>(record.selEnd, 0, record.length);
    // A reversed selection is turned round: with a length of 5, a selStart of 7 and a selEnd of 3
    // become 3 and 5.
    record.selStart = static_cast<int16_t>(std::min(start, end));
    record.selEnd = static_cast<int16_t>(std::max(start, end));
    NormalizeRuns(record.styles, record.length);
    LayOut(record);
}

void LayOut(TextEditRecord& record) {
    const std::string_view text = ShownText(record);
    const std::vector<int> widths = CharacterWidths(record, text);
    const int width = std::max(1, record.destRect.Width());
    // Holds the start of each line and, last, the end of the text, so it has one entry more than
    // there are lines and `line + 1` can be read for the last one. An empty text leaves just the 0
    // and a line count of 0.
    record.lineStarts.assign(1, 0);
    record.lineHeights.clear();
    record.lineAscents.clear();
    for (int start = 0; start < static_cast<int>(text.size());) {
        const int end = LineEnd(text, widths, start, width, record.lineBreaking);
        record.lineStarts.push_back(static_cast<int16_t>(end));
        FontInfo tallest;
        ForEachStyle(record, start, end, [&](int, int, const TextStyle& style) {
            const FontInfo info = InfoOf(style);
            // Each measure is raised on its own, so the ascent may come from one style and the
            // descent from another: 9 and 3 beside 12 and 2 give 12 and 3.
            tallest.ascent = std::max(tallest.ascent, info.ascent);
            tallest.descent = std::max(tallest.descent, info.descent);
            tallest.leading = std::max(tallest.leading, info.leading);
        });
        record.lineHeights.push_back(static_cast<int16_t>(tallest.LineHeight()));
        record.lineAscents.push_back(tallest.ascent);
        start = end;
    }
    record.lineCount = static_cast<int16_t>(record.lineStarts.size() - 1);
}

int LineOf(const TextEditRecord& record, int offset) {
    if (record.lineCount == 0) return 0;
    const std::string_view text = ShownText(record);
    if (offset >= record.length) {
        const bool afterReturn = !text.empty() && text.back() == kReturn;
        return afterReturn ? record.lineCount : record.lineCount - 1;
    }
    const auto starts = std::span(record.lineStarts).first(record.lineCount);
    return static_cast<int>(std::ranges::upper_bound(starts, offset) - starts.begin()) - 1;
}

namespace {

// Plain text takes its measures from the record, where callers may have set them.
Point HeightAndAscent(const TextEditRecord& record, int line) {
    if (!IsStyled(record)) {
        const FontInfo info = InfoOf(PlainStyle(record));
        const int height = record.lineHeight > 0 ? record.lineHeight : info.LineHeight();
        // The point only carries two numbers: the height in v and the ascent in h, as LineHeight
        // and LineAscent take them out.
        return {height, record.fontAscent > 0 ? record.fontAscent : info.ascent};
    }
    if (line >= 0 && line < record.lineCount) {
        return {record.lineHeights[line], record.lineAscents[line]};
    }
    // The empty line after a last return, or of an empty text.
    const FontInfo info = InfoOf(InsertionStyle(record));
    return {info.LineHeight(), info.ascent};
}

int WidthBetween(const TextEditRecord& record, int start, int end) {
    const std::string_view text = ShownText(record);
    int width = 0;
    ForEachStyle(record, start, end, [&](int from, int to, const TextStyle& style) {
        width += TextMeasurer(style.AsTextState()).Width(text.substr(from, to - from));
    });
    return width;
}

// The last offset that a click on the line can give: before a return or a space that ends it.
int LastOffsetOf(const TextEditRecord& record, int line) {
    if (line >= record.lineCount) return record.length;
    const std::string_view text = ShownText(record);
    const int end = record.lineStarts[line + 1];
    const bool last = line == record.lineCount - 1;
    if (end > record.lineStarts[line] && text[end - 1] == kReturn) return end - 1;
    // On a wrapped line the offset after the space likewise belongs to the next line. The last
    // line has no next one, so there the caret may stand after the space.
    if (!last && end > record.lineStarts[line] && text[end - 1] == ' ') return end - 1;
    return end;
}

}  // namespace

int LineWidth(const TextEditRecord& record, int line) {
    if (line >= record.lineCount) return 0;
    const std::string_view text = ShownText(record);
    int end = record.lineStarts[line + 1];
    // Leaving these out keeps hanging spaces from shifting lines that are centred or set to the
    // right. Tabs still count.
    while (end > record.lineStarts[line] && (text[end - 1] == kReturn || text[end - 1] == ' ')) {
        --end;
    }
    int width = 0;
    ForEachStyle(
        record, record.lineStarts[line], end, [&](int start, int stop, const TextStyle& style) {
            width += TextMeasurer(style.AsTextState()).Width(text.substr(start, stop - start));
        });
    return width;
}

int LineHeight(const TextEditRecord& record, int line) {
    return HeightAndAscent(record, line).v;
}

int LineAscent(const TextEditRecord& record, int line) {
    return HeightAndAscent(record, line).h;
}

int LineTop(const TextEditRecord& record, int line) {
    int top = record.destRect.top;
    // Adds up the lines above, so `line` may be lineCount, for the empty line after a last return.
    for (int index = 0; index < line; ++index) top += LineHeight(record, index);
    return top;
}

int LineLeft(const TextEditRecord& record, int line) {
    const Rect& dest = record.destRect;
    switch (record.alignment) {
        case TextAlignment::Right: return dest.right - LineWidth(record, line);
        case TextAlignment::Center: return dest.left + (dest.Width() - LineWidth(record, line)) / 2;
        case TextAlignment::Left:
        case TextAlignment::Natural: break;
    }
    return dest.left;
}

Point CaretPosition(const TextEditRecord& record, int offset) {
    const int line = LineOf(record, offset);
    // On the empty line past the tables the start is the length, which makes the width before the
    // caret 0.
    const int start = line < record.lineCount ? record.lineStarts[line] : record.length;
    return {LineTop(record, line), LineLeft(record, line) + WidthBetween(record, start, offset)};
}

int OffsetAt(const TextEditRecord& record, Point local) {
    if (record.lineCount == 0) return 0;
    const std::string_view text = ShownText(record);
    // back() needs a text that is not empty, which a line count above 0 implies after LayOut.
    const bool afterReturn = text.back() == kReturn;
    const int lines = record.lineCount + (afterReturn ? 1 : 0);
    // Above the text is its start, below it its end.
    if (local.v < record.destRect.top) return 0;
    int line = 0;
    for (int top = record.destRect.top;; ++line) {
        top += LineHeight(record, line);
        if (local.v < top) break;
        if (line == lines - 1) return record.length;
    }
    if (line >= record.lineCount) return record.length;

    const int last = LastOffsetOf(record, line);
    int x = LineLeft(record, line);
    for (int offset = record.lineStarts[line]; offset < last; ++offset) {
        const int width = WidthBetween(record, offset, offset + 1);
        // The left half of a character gives the offset before it, the right half the one after.
        // For a character at 10 that is 7 wide, h 13 still gives its own offset and 14 goes on to
        // the next.
        if (local.h < x + (width + 1) / 2) return offset;
        x += width;
    }
    return last;
}

}  // namespace kz::text_edit
