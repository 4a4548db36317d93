// The system colour table that the engine's own three-dimensional drawing uses, and the saving and
// setting of the port's colours around it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/color.h"

namespace kz {

// 0x00BBGGRR: red in the low byte.
using PackedColor = uint32_t;

enum class SystemColorIndex : int {
    Frame = 0,
    Shadow = 1,
    Face = 2,
    InnerHighlight = 3,
    Text = 4,
    DisabledText = 5,
    OuterHighlight = 6,
};

inline std::array<PackedColor, 7> SystemColorTable = {0x000000, 0x404040, 0xC0C0C0, 0xFFFFFF,
                                                      0x000000, 0x808080, 0xFFFFFF};

// Fills SystemColorTable and InterfaceColours from the system colour scheme. Called at start-up
// and whenever the scheme changes.
void LoadSystemColors();

PackedColor GetSystemColor(SystemColorIndex index);
RGBColor SystemRgb(SystemColorIndex index);
// Answers the fourth byte of the packed value.
uint8_t PackedToRgb(PackedColor packed, RGBColor& rgb);
void SetForeColorPacked(PackedColor packed);
void SetBackColorPacked(PackedColor packed);
void SetForeSystemColor(SystemColorIndex index);
void SetBackSystemColor(SystemColorIndex index);

struct ColorSaveRecord {
    RGBColor background;
    RGBColor foreground;
};
void SaveColors(ColorSaveRecord& record);
void RestoreColors(const ColorSaveRecord& record);
// Only while the grey dialog background is on: save the colours and set black on white. Each
// answers whether it acted.
bool PushBlackOnWhite(ColorSaveRecord& record);
bool PopBlackOnWhite(const ColorSaveRecord& record);
// The setting that the two above follow.
inline bool GreyDialogBackground = false;

// Normal pen, white background pattern, black on white.
void ResetPenAndColors();

// Whether buttons, check items and radio pairs are drawn by the routines of the system button
// look: by the structure's look setting, or without one by the newer shell.
bool UsesSystemButtonLook();
// True without a look setting or when its byte is not 0.
bool HasLookSetting();

// The running process is printing, or drawing a form into a picture.
bool IsDrawingForPrint();
// The current port is the printer's.
bool IsPrintingPort();

}  // namespace kz
