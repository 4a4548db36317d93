/*
 * Gives colours by palette index or by system role. Palettes are shared, read-only colour tables.
 * One of them can be made the default, which the calls that set the pen colours by index then use.
 */
#include "platform/toolbox/drawing/palettes.h"

#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/resource_bytes.h"

namespace kz {
namespace {

// Null until SetDefaultPalette is called.
Palette DefaultPalette;

Color SystemPixel(SystemColor color) {
    switch (color) {
        case SystemColor::Window:
        case SystemColor::CaptionText:
        case SystemColor::HighlightText:
        case SystemColor::ButtonHighlight: return kWhitePixel;
        case SystemColor::Menu: return 0xF7F7F7;
        case SystemColor::ButtonFace:
        case SystemColor::ActiveBorder:
        case SystemColor::InactiveBorder: return 0xEEEEEE;
        case SystemColor::ScrollBar:
        case SystemColor::Light: return 0xE2E2E2;
        case SystemColor::InactiveCaption: return 0xCDD3DB;
        case SystemColor::ButtonShadow: return 0xA0A0A0;
        case SystemColor::GrayText: return 0x808080;
        case SystemColor::WindowFrame:
        case SystemColor::DarkShadow:
        case SystemColor::InactiveCaptionText: return 0x555555;
        case SystemColor::Desktop:
        case SystemColor::Workspace: return 0x8792A0;
        case SystemColor::ActiveCaption: return 0x2D5586;
        case SystemColor::Highlight: return 0x2F6FC4;
        case SystemColor::TipBackground: return 0xFFFFE1;
        // Roles not listed above are black.
        default: return kBlackPixel;
    }
}

}  // namespace

Palette TbGetNewPalette(int id) {
    std::optional<ColorTable> colors = DecodePalette(ResourceBytes("pltt"_code, id));
    // A missing or damaged resource gives null, which TbGetEntryColor takes as a request for the
    // default.
    return colors ? std::make_shared<const ColorTable>(std::move(*colors)) : nullptr;
}

RGBColor TbGetEntryColor(const Palette& palette, int index) {
    // The given palette wins, then the default, then the standard table. Holding a shared pointer
    // keeps the table alive during the lookup.
    const Palette used = palette          ? palette
                         : DefaultPalette ? DefaultPalette
                                          : StandardColorTable(8);
    // An index outside the table, negative ones included, gives black.
    return index >= 0 && index < std::ssize(*used) ? (*used)[index] : kBlackColor;
}

// Null brings back the standard table.
void SetDefaultPalette(Palette palette) {
    DefaultPalette = std::move(palette);
}

// The colour is looked up now, so a later change of default does not alter it.
void TbPmForeColor(int index) {
    TbRGBForeColor(TbGetEntryColor(nullptr, index));
}

void TbPmBackColor(int index) {
    TbRGBBackColor(TbGetEntryColor(nullptr, index));
}

RGBColor TbGetSysColorRGB(SystemColor color) {
    return RGBColor::From(SystemPixel(color));
}

}  // namespace kz
