#include "commands/interface/message_writing.h"

#include <algorithm>

#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/interface_fonts.h"

namespace kz {
namespace {

constexpr char kReturn = '\r';
constexpr int kNarrowestWritable = 10;
constexpr int kLowestWritable = 12;
constexpr Rect kBoxPlace{40, 60, 180, 60};  // the right edge counts from the window's
constexpr int kBoxTextInset = 5;
constexpr int16_t kParkedBelow = -5000;

void UseMessageFont() {
    toolbox::SetTextFont(InterfaceFonts.mainFont);
    toolbox::SetTextSize(InterfaceFonts.mainSmallSize);
    toolbox::SetTextFace(kPlainFace);
}

// How many characters of the text, from its start, fit in `room` pixels.
size_t FittingLength(std::string_view text, int room) {
    size_t length = 0;
    while (length < text.size() && toolbox::TextWidth(text.substr(0, length + 1)) <= room) ++length;
    return length;
}

class MessageWriter {
public:
    MessageWriter(const Rect& area, Point& pen, const MessageMetrics& metrics)
        : area_(area), pen_(pen), metrics_(metrics) {}

    void Write(std::string_view message) {
        while (true) {
            const size_t end = message.find(kReturn);
            WritePiece(message.substr(0, end));
            if (end == std::string_view::npos) return;
            NewLine();
            message.remove_prefix(end + 1);
        }
    }

private:
    void WritePiece(std::string_view piece) {
        while (!piece.empty()) {
            size_t fitting = FittingLength(piece, area_.right - pen_.h);
            // At the left edge a line takes one character even when it is too wide, or a window
            // narrower than a character would never be done.
            if (fitting == 0 && pen_.h <= area_.left) fitting = 1;
            Draw(piece.substr(0, fitting));
            piece.remove_prefix(fitting);
            if (!piece.empty()) NewLine();
        }
    }

    // Right to left, the pen counts from the right edge, and each piece goes to the left of
    // the one before.
    void Draw(std::string_view text) {
        if (text.empty()) return;
        const int width = toolbox::TextWidth(text);
        const int h = rightToLeft_ ? area_.right - (pen_.h - area_.left) - width : pen_.h;
        toolbox::MoveTo(h, pen_.v + metrics_.ascent);
        toolbox::DrawText(text);
        pen_.h = static_cast<int16_t>(pen_.h + width);
    }

    void NewLine() {
        pen_.h = area_.left;
        const int next = pen_.v + metrics_.lineHeight;
        if (next + metrics_.lineHeight <= area_.bottom) {
            pen_.v = static_cast<int16_t>(next);
            return;
        }
        toolbox::EraseRegion(toolbox::ScrollRect(area_, 0, -metrics_.lineHeight));
    }

    const Rect area_;
    Point& pen_;
    const MessageMetrics metrics_;
    const bool rightToLeft_ = toolbox::GetSystemTextDirection() == kRightToLeft;
};

}  // namespace

MessageMetrics GetMessageMetrics() {
    const ScopedTextState saved;
    UseMessageFont();
    const FontInfo font = toolbox::GetFontInfo();
    return {static_cast<int16_t>(std::max(1, toolbox::CharacterWidth('0'))),
            static_cast<int16_t>(std::max(1, font.LineHeight())), font.ascent};
}

void WriteMessageInWindow(WindowRecord* window, Point& pen, std::string_view message) {
    const Rect area = window->portRect;
    if (area.Width() <= kNarrowestWritable || area.Height() <= kLowestWritable) return;
    const MessageMetrics metrics = GetMessageMetrics();
    const ScopedPort port(window);
    const ScopedTextState text;
    UseMessageFont();
    MessageWriter(area, pen, metrics).Write(message);
}

Point MessagePenAt(const WindowRecord* window, int32_t column, int32_t row) {
    const MessageMetrics metrics = GetMessageMetrics();
    const Rect area = window->portRect;
    const int lastColumn = std::max(0, area.Width() / metrics.characterWidth - 1);
    const int lastRow = std::max(0, area.Height() / metrics.lineHeight - 1);
    const auto h = std::clamp<int32_t>(column, 0, lastColumn) * metrics.characterWidth;
    const auto v = std::clamp<int32_t>(row, 0, lastRow) * metrics.lineHeight;
    return {static_cast<int16_t>(area.top + v), static_cast<int16_t>(area.left + h)};
}

void DrawMessageBox(WindowRecord* window, std::string_view message) {
    if (window == nullptr) return;
    if (window->contentRegion.Bounds().top < kParkedBelow)
        toolbox::MoveWindow(window, 0, 0, WindowSelection::Unchanged);
    const ScopedPort port(window);
    const ScopedPen pen;
    const ScopedTextState text;
    const Rect box(kBoxPlace.top, kBoxPlace.left, kBoxPlace.bottom,
                   static_cast<int16_t>(window->portRect.right - kBoxPlace.right));
    toolbox::EraseRect(box);
    toolbox::SetPenSize(1, 1);
    toolbox::FrameRect(box);
    toolbox::SetPenSize(2, 2);
    toolbox::FrameRect(box.Inset(2, 2));
    toolbox::ResetPen();
    UseMessageFont();
    toolbox::DrawTextBox(message, box.Inset(kBoxTextInset, kBoxTextInset), TextAlignment::Left);
}

}  // namespace kz
