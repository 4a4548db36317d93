#include "ui/toolkit/text/text_boxes.h"

#include <algorithm>

#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz {
namespace {

constexpr char kReturn = '\r';
constexpr size_t kLongestMeasured = 1000;

int LineStep() {
    return toolbox::GetFontInfo().LineHeight() + 1;
}

std::string_view UpToReturn(std::string_view text) {
    return text.substr(0, text.find(kReturn));
}

// Where a line of the width starts: from the left, from the right or centred. A line set to either
// side stands one pixel in from that edge, so that it does not run into a frame drawn on it.
int LineOffset(int boxWidth, int lineWidth, TextJustification justification) {
    switch (justification) {
        case TextJustification::Right: return boxWidth - lineWidth - 1;
        case TextJustification::Centre: return (boxWidth - lineWidth) / 2;
        default: return 1;
    }
}

bool RightOrCentre(TextJustification justification) {
    return justification == TextJustification::Right || justification == TextJustification::Centre;
}

}  // namespace

int FitTextInWidth(std::string_view text, int width) {
    text = text.substr(0, kLongestMeasured);
    if (text.empty()) return 0;
    const std::vector<int> offsets = toolbox::MeasureTextWidths(text);
    int fitting = 0;
    while (fitting < std::ssize(text) && offsets[static_cast<size_t>(fitting) + 1] <= width) {
        ++fitting;
    }
    return std::max(fitting, 1);
}

void DrawTextBox(std::string_view text, const Rect& rect, TextJustification justification) {
    if (text.empty()) return;
    const FontInfo font = toolbox::GetFontInfo();
    const int step = LineStep();
    const int boxWidth = rect.Width();
    if (TextBoxShowsOneLine(rect)) {
        std::string_view line = UpToReturn(text.substr(0, kLongestMeasured));
        if (toolbox::TextWidth(line) > boxWidth)
            line = line.substr(0, FitTextInWidth(line, boxWidth));
        toolbox::MoveTo(rect.left + LineOffset(boxWidth, toolbox::TextWidth(line), justification),
                        rect.top + font.ascent);
        toolbox::DrawText(line);
        return;
    }
    int y = rect.top - font.leading;
    bool first = true;
    while (!text.empty() && y < rect.bottom) {
        const std::string_view whole = UpToReturn(text);
        const auto fitting =
            static_cast<size_t>(whole.empty() ? 0 : FitTextInWidth(whole, boxWidth));
        std::string_view drawn = whole.substr(0, fitting);
        if (RightOrCentre(justification) && (fitting < whole.size() || !first)) {
            while (!drawn.empty() && drawn.back() == ' ') drawn.remove_suffix(1);
        }
        toolbox::MoveTo(rect.left + LineOffset(boxWidth, toolbox::TextWidth(drawn), justification),
                        y + font.ascent + font.leading);
        toolbox::DrawText(drawn);
        y += step;
        first = false;
        text.remove_prefix(fitting);
        if (!text.empty() && text.front() == kReturn) {
            text.remove_prefix(1);
        } else {
            // The next line starts after the spaces and control characters at the break.
            while (!text.empty() && static_cast<uint8_t>(text.front()) <= ' ') {
                text.remove_prefix(1);
            }
        }
    }
}

bool TextBoxShowsOneLine(const Rect& rect) {
    return 3 * LineStep() / 2 >= rect.Height();
}

TextBoxSize MeasureTextBox(std::string_view text, int wrapWidth) {
    TextBoxSize size;
    if (wrapWidth < 1) return size;
    const int step = LineStep();
    while (!text.empty()) {
        const std::string_view line = UpToReturn(text);
        size.height += step;
        const auto fitting =
            static_cast<size_t>(line.empty() ? 0 : FitTextInWidth(line, wrapWidth));
        size.width = std::max(size.width, toolbox::TextWidth(line.substr(0, fitting)) + 1);
        text.remove_prefix(fitting);
        if (!text.empty() && text.front() == kReturn) text.remove_prefix(1);
    }
    return size;
}

void DrawTextFitted(std::string_view text, int width) {
    if (text.empty() || width <= 0) return;
    if (toolbox::TextWidth(text) < width) return toolbox::DrawText(text);
    constexpr std::string_view kEllipsis = "...";
    const int room = width - toolbox::TextWidth(kEllipsis);
    const std::vector<int> offsets = toolbox::MeasureTextWidths(text);
    size_t fitting = 0;
    while (fitting < text.size() && offsets[fitting + 1] <= room) ++fitting;
    if (fitting == 0) return;
    toolbox::DrawText(text.substr(0, fitting));
    toolbox::DrawText(kEllipsis);
}

int CountReturns(PStringView text) {
    return static_cast<int>(std::count(text.begin(), text.end(), kReturn));
}

}  // namespace kz
