/*
 * Reads and writes the pen and colour fields of whichever port is current when each call is made.
 * Only the line calls reach a drawing procedure; the rest is plain state that later drawing reads.
 */
#include "platform/toolbox/drawing/pen.h"

#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

PenState& Pen() {
    return CurrentPort().pen;
}

}  // namespace

void TbPenNormal() {
    // The old location is read before the assignment resets every other field to its default.
    Pen() = {.location = Pen().location};
}
void TbPenSize(int width, int height) {
    // Stored vertical first, so the arguments swap: a width of 3 and a height of 1 become {1, 3}.
    Pen().size = {height, width};
}
void TbPenMode(TransferMode mode) {
    Pen().mode = mode;
}
void TbPenPat(const Pattern& pattern) {
    Pen().pattern = pattern;
}
void TbBackPat(const Pattern& pattern) {
    CurrentPort().backPattern = pattern;
}
PenState TbGetPenState() {
    return Pen();
}
void TbSetPenState(const PenState& state) {
    Pen() = state;
}
void TbHidePen() {
    --CurrentPort().penVisibility;
}
void TbShowPen() {
    ++CurrentPort().penVisibility;
}

void TbMoveTo(int h, int v) {
    Pen().location = {v, h};
}
void TbMove(int dh, int dv) {
    TbMoveTo(Pen().location.h + dh, Pen().location.v + dv);
}
void TbLineTo(int h, int v) {
    // The pen is not moved here. The line procedure must do it, or the next TbLine starts from the
    // old place.
    CurrentProcs().line({v, h});
}
void TbLine(int dh, int dv) {
    TbLineTo(Pen().location.h + dh, Pen().location.v + dv);
}

void TbRGBForeColor(const RGBColor& color) {
    CurrentPort().foreColor = color;
}
void TbRGBBackColor(const RGBColor& color) {
    CurrentPort().backColor = color;
}
void TbForeColor(ClassicColor color) {
    TbRGBForeColor(ColorOf(color));
}
void TbBackColor(ClassicColor color) {
    TbRGBBackColor(ColorOf(color));
}
RGBColor TbGetForeColor() {
    return CurrentPort().foreColor;
}
RGBColor TbGetBackColor() {
    return CurrentPort().backColor;
}

}  // namespace kz
