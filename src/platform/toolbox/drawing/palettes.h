// Palettes and the colours of the interface. The screen shows every colour, so a palette is only a
// list to choose from.
#pragma once

#include <memory>

#include "platform/graphics/color.h"

namespace kz {

using Palette = std::shared_ptr<const ColorTable>;

// The 'pltt' resource; null if it is missing or damaged.
Palette TbGetNewPalette(int id);

// Black beyond the last entry. A null palette stands for the default one.
RGBColor TbGetEntryColor(const Palette& palette, int index);

// The standard 256 colours until another is set.
void SetDefaultPalette(Palette palette);
// An entry of the default palette becomes a colour of the current port.
void TbPmForeColor(int index);
void TbPmBackColor(int index);

// Numbered as the Win32 calls number them.
enum class SystemColor : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    Workspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow = 21,
    Light = 22,
    TipText = 23,
    TipBackground = 24,
};

// Black for a number that names no colour.
RGBColor TbGetSysColorRGB(SystemColor color);

// The colour behind selected text.
inline RGBColor TbGetLowMemColor() {
    return TbGetSysColorRGB(SystemColor::Highlight);
}

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline Palette GetNewPalette(int id) {
    return TbGetNewPalette(id);
}
inline RGBColor GetPaletteEntryColor(const Palette& palette, int index) {
    return TbGetEntryColor(palette, index);
}
inline void SetForegroundFromPalette(int index) {
    TbPmForeColor(index);
}
inline void SetBackgroundFromPalette(int index) {
    TbPmBackColor(index);
}
inline RGBColor GetSystemColor(SystemColor color) {
    return TbGetSysColorRGB(color);
}
inline RGBColor GetHighlightColor() {
    return TbGetLowMemColor();
}

}  // namespace toolbox

}  // namespace kz
