// The pen, the colours and lines of the current port. Arguments are horizontal first.
#pragma once

#include "platform/graphics/drawing_state.h"

namespace kz {

// One pixel, black pattern, copy mode. The pen stays where it is.
void TbPenNormal();
void TbPenSize(int width, int height);
void TbPenMode(TransferMode mode);
void TbPenPat(const Pattern& pattern);
void TbBackPat(const Pattern& pattern);
PenState TbGetPenState();
void TbSetPenState(const PenState& state);
// These nest.
void TbHidePen();
void TbShowPen();

void TbMoveTo(int h, int v);
void TbMove(int dh, int dv);
// Both end pixels are drawn, with the pen hanging below and to the right of them.
void TbLineTo(int h, int v);
void TbLine(int dh, int dv);

void TbRGBForeColor(const RGBColor& color);
void TbRGBBackColor(const RGBColor& color);
void TbForeColor(ClassicColor color);
void TbBackColor(ClassicColor color);
RGBColor TbGetForeColor();
RGBColor TbGetBackColor();

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void ResetPen() {
    TbPenNormal();
}
inline void SetPenSize(int width, int height) {
    TbPenSize(width, height);
}
inline void SetPenMode(TransferMode mode) {
    TbPenMode(mode);
}
inline void SetPenPattern(const Pattern& pattern) {
    TbPenPat(pattern);
}
inline void SetBackgroundPattern(const Pattern& pattern) {
    TbBackPat(pattern);
}
inline PenState GetPenState() {
    return TbGetPenState();
}
inline void SetPenState(const PenState& state) {
    TbSetPenState(state);
}
inline void HidePen() {
    TbHidePen();
}
inline void ShowPen() {
    TbShowPen();
}
inline void MoveTo(int h, int v) {
    TbMoveTo(h, v);
}
inline void Move(int dh, int dv) {
    TbMove(dh, dv);
}
inline void LineTo(int h, int v) {
    TbLineTo(h, v);
}
inline void Line(int dh, int dv) {
    TbLine(dh, dv);
}
inline void SetForegroundColor(const RGBColor& color) {
    TbRGBForeColor(color);
}
inline void SetBackgroundColor(const RGBColor& color) {
    TbRGBBackColor(color);
}
inline void SetClassicForegroundColor(ClassicColor color) {
    TbForeColor(color);
}
inline void SetClassicBackgroundColor(ClassicColor color) {
    TbBackColor(color);
}
inline RGBColor GetForegroundColor() {
    return TbGetForeColor();
}
inline RGBColor GetBackgroundColor() {
    return TbGetBackColor();
}

}  // namespace toolbox

}  // namespace kz
