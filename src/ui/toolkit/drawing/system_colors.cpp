#include "ui/toolkit/drawing/system_colors.h"

#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

PackedColor PackedFrom(const RGBColor& rgb) {
    return static_cast<uint32_t>(rgb.blue >> 8) << 16 | static_cast<uint32_t>(rgb.green >> 8) << 8 |
           static_cast<uint32_t>(rgb.red >> 8);
}

// Whether the new shell's look is the default; always so on this platform.
bool NewShell() {
    return ModernSystemFlag;
}

}  // namespace

void LoadSystemColors() {
    constexpr SystemColor kSources[] = {SystemColor::WindowFrame,    SystemColor::ButtonShadow,
                                        SystemColor::ButtonFace,     SystemColor::HighlightText,
                                        SystemColor::ButtonText,     SystemColor::GrayText,
                                        SystemColor::ButtonHighlight};
    for (size_t i = 0; i < std::size(kSources); ++i) {
        SystemColorTable[i] = PackedFrom(TbGetSysColorRGB(kSources[i]));
    }
    InterfaceColourSet& colours = InterfaceColours;
    colours.ButtonShadow = TbGetSysColorRGB(SystemColor::ButtonShadow);
    colours.ButtonFace = TbGetSysColorRGB(SystemColor::ButtonFace);
    colours.ButtonHighlight = TbGetSysColorRGB(SystemColor::ButtonHighlight);
    colours.HighlightText = TbGetSysColorRGB(SystemColor::HighlightText);
    colours.ButtonText = TbGetSysColorRGB(SystemColor::ButtonText);
    colours.SelectionColour = TbGetSysColorRGB(SystemColor::Highlight);
}

PackedColor GetSystemColor(SystemColorIndex index) {
    return SystemColorTable[static_cast<size_t>(index)];
}

uint8_t PackedToRgb(PackedColor packed, RGBColor& rgb) {
    rgb = {static_cast<uint16_t>((packed & 0xFF) * 257),
           static_cast<uint16_t>((packed >> 8 & 0xFF) * 257),
           static_cast<uint16_t>((packed >> 16 & 0xFF) * 257)};
    return static_cast<uint8_t>(packed >> 24);
}

RGBColor SystemRgb(SystemColorIndex index) {
    RGBColor rgb;
    static_cast<void>(PackedToRgb(GetSystemColor(index), rgb));
    return rgb;
}

void SetForeColorPacked(PackedColor packed) {
    RGBColor rgb;
    static_cast<void>(PackedToRgb(packed, rgb));
    TbRGBForeColor(rgb);
}

void SetBackColorPacked(PackedColor packed) {
    RGBColor rgb;
    static_cast<void>(PackedToRgb(packed, rgb));
    TbRGBBackColor(rgb);
}

void SetForeSystemColor(SystemColorIndex index) {
    SetForeColorPacked(GetSystemColor(index));
}

void SetBackSystemColor(SystemColorIndex index) {
    SetBackColorPacked(GetSystemColor(index));
}

void SaveColors(ColorSaveRecord& record) {
    record.background = TbGetBackColor();
    record.foreground = TbGetForeColor();
}

void RestoreColors(const ColorSaveRecord& record) {
    if (TbGetBackColor() != record.background) TbRGBBackColor(record.background);
    if (TbGetForeColor() != record.foreground) TbRGBForeColor(record.foreground);
}

bool PushBlackOnWhite(ColorSaveRecord& record) {
    if (!GreyDialogBackground) return false;
    SaveColors(record);
    TbRGBBackColor(kWhiteColor);
    TbRGBForeColor(kBlackColor);
    return true;
}

bool PopBlackOnWhite(const ColorSaveRecord& record) {
    if (!GreyDialogBackground) return false;
    RestoreColors(record);
    return true;
}

void ResetPenAndColors() {
    TbPenNormal();
    TbBackPat(kWhitePattern);
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
}

bool IsPrintingPort() {
    return PrinterPort != nullptr && TbGetPort() == PrinterPort;
}

bool IsDrawingForPrint() {
    return CurrentProcess != nullptr && CurrentProcess->printing;
}

bool UsesSystemButtonLook() {
    if (!LookSetting) return NewShell();
    const auto setting = static_cast<int8_t>(*LookSetting);
    const bool systemLook = setting == 2 || setting == 3 || (setting == -1 && NewShell());
    return systemLook && !IsDrawingForPrint();
}

bool HasLookSetting() {
    return !LookSetting || *LookSetting != 0;
}

}  // namespace kz
