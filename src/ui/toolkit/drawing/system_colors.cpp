/*
 * Keeps the system colours in two shared sets and applies them to the current port.
 * LoadSystemColors fills both, the packed table and the full-depth interface colours, and must run
 * before the lookups give current values. The setters look up a packed entry, widen it to RGB and
 * hand it to the port. The rest saves and restores port colours and answers questions about
 * printing and the chosen look.
 */
#include "ui/toolkit/drawing/system_colors.h"

#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// Keeps the high byte of each channel, blue highest and red lowest: red 0xC0C0, green 0x8080 and
// blue 0 give 0x0080C0.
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
    // The position here is the index in the table, so the order must match SystemColorIndex.
    constexpr SystemColor kSources[] = {SystemColor::WindowFrame,    SystemColor::ButtonShadow,
                                        SystemColor::ButtonFace,     SystemColor::HighlightText,
                                        SystemColor::ButtonText,     SystemColor::GrayText,
                                        SystemColor::ButtonHighlight};
    for (size_t i = 0; i < std::size(kSources); ++i) {
        SystemColorTable[i] = PackedFrom(toolbox::GetSystemColor(kSources[i]));
    }
    InterfaceColourSet& colours = InterfaceColours;
    colours.ButtonShadow = toolbox::GetSystemColor(SystemColor::ButtonShadow);
    colours.ButtonFace = toolbox::GetSystemColor(SystemColor::ButtonFace);
    colours.ButtonHighlight = toolbox::GetSystemColor(SystemColor::ButtonHighlight);
    colours.HighlightText = toolbox::GetSystemColor(SystemColor::HighlightText);
    colours.ButtonText = toolbox::GetSystemColor(SystemColor::ButtonText);
    colours.SelectionColour = toolbox::GetSystemColor(SystemColor::Highlight);
}

// The index is not checked and must lie within the table.
PackedColor GetSystemColor(SystemColorIndex index) {
    return SystemColorTable[static_cast<size_t>(index)];
}

// Multiplying by 257 repeats the byte, so 0xC0 becomes 0xC0C0 and 0xFF reaches the full 0xFFFF.
// The top byte is returned as it stands.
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
    toolbox::SetForegroundColor(rgb);
}

void SetBackColorPacked(PackedColor packed) {
    RGBColor rgb;
    static_cast<void>(PackedToRgb(packed, rgb));
    toolbox::SetBackgroundColor(rgb);
}

void SetForeSystemColor(SystemColorIndex index) {
    SetForeColorPacked(GetSystemColor(index));
}

void SetBackSystemColor(SystemColorIndex index) {
    SetBackColorPacked(GetSystemColor(index));
}

void SaveColors(ColorSaveRecord& record) {
    record.background = toolbox::GetBackgroundColor();
    record.foreground = toolbox::GetForegroundColor();
}

void RestoreColors(const ColorSaveRecord& record) {
    // Only a colour that differs is set, so restoring unchanged colours costs no port call.
    if (toolbox::GetBackgroundColor() != record.background)
        toolbox::SetBackgroundColor(record.background);
    if (toolbox::GetForegroundColor() != record.foreground)
        toolbox::SetForegroundColor(record.foreground);
}

// False means the record was not filled. The matching pop tests the same flag again, so the flag
// must not change between the two calls.
bool PushBlackOnWhite(ColorSaveRecord& record) {
    if (!GreyDialogBackground) return false;
    SaveColors(record);
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::SetForegroundColor(kBlackColor);
    return true;
}

bool PopBlackOnWhite(const ColorSaveRecord& record) {
    if (!GreyDialogBackground) return false;
    RestoreColors(record);
    return true;
}

void ResetPenAndColors() {
    toolbox::ResetPen();
    toolbox::SetBackgroundPattern(kWhitePattern);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
}

bool IsPrintingPort() {
    // Without the null test, having no printer port could match having no current port.
    return PrinterPort != nullptr && toolbox::GetPort() == PrinterPort;
}

bool IsDrawingForPrint() {
    // This asks about the process, whichever port is current, and is false when there is no
    // process.
    return CurrentProcess != nullptr && CurrentProcess->printing;
}

bool UsesSystemButtonLook() {
    if (!LookSetting) return NewShell();
    // The narrowing lets a stored 255 count as -1, which follows the shell. Settings 2 and 3
    // choose the system look outright, 0 and 1 refuse it, and printing overrides them.
    const auto setting = static_cast<int8_t>(*LookSetting);
    const bool systemLook = setting == 2 || setting == 3 || (setting == -1 && NewShell());
    return systemLook && !IsDrawingForPrint();
}

bool HasLookSetting() {
    // Only a stored 0 gives false; an absent setting counts as true.
    return !LookSetting || *LookSetting != 0;
}

}  // namespace kz
