// How a method's messages are written for the user: into a window at a pen that moves on as text
// is written, or into a box drawn on the frame. Text is in the message font, the engine's main
// interface font at its small size, plain. Nothing here yields.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"

namespace kz {

struct WindowRecord;

// The width of a character and the height of a line of the message font.
struct MessageMetrics {
    int16_t characterWidth = 0;
    int16_t lineHeight = 0;
    int16_t ascent = 0;
};
MessageMetrics GetMessageMetrics();

// Writes the message at the pen, which is the top left of the next character in the window's
// local coordinates, and moves the pen past it. A carriage return starts a new line, and so does
// the right edge: a piece that does not fit is cut after its last character that does, and a line
// that begins at the left edge takes at least one character, so that the writing always ends. A
// line below the bottom scrolls the window's content up and stays on the last line. Nothing is
// written in a window 10 pixels wide or 12 high, or smaller. While the system's text runs right to
// left, the pen's distance counts from the right edge, and the text is placed from there.
void WriteMessageInWindow(WindowRecord* window, Point& pen, std::string_view message);

// The pen at a column and a row of the message font, kept on the last whole character and line
// that the window shows; a negative column or row counts as 0.
Point MessagePenAt(const WindowRecord* window, int32_t column, int32_t row);

// Erases and frames a box from (40, 60) to (180, right edge - 60) in the window's port, and writes
// the message word-wrapped inside it. Nothing for a null window.
void DrawMessageBox(WindowRecord* window, std::string_view message);

}  // namespace kz
