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

}  // namespace kz
