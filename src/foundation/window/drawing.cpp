/*
 * Resets the port's colours, draws a picture under temporary settings that are put back
 * afterwards, and answers form colours from a palette that is loaded when first asked for and then
 * kept.
 */
#include "foundation/window/drawing.h"

#include "foundation/memory/handles.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/layer.h"
#include "shell/shims/printing.h"

namespace kz {

namespace {

constexpr int kFormPaletteId = 1010;
// The layer option that says whether a picture is being drawn for the screen.
constexpr int kScreenPictureOption = 52;

}  // namespace

void SetBlackOnWhite() {
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
}

void DrawPictureInRect(Handle picture, const Rect& rect) {
    const bool forScreen = toolbox::GetPort() != PrinterPort;
    const PictureDrawMode oldMode = toolbox::SetPictureDrawMode(PictureDrawMode::Smooth);
    const intptr_t oldOption =
        toolbox::LayerOption(OptionAccess::Set, kScreenPictureOption, forScreen);
    const ScopedValue noPurge(PurgeAllowed, false);
    toolbox::DrawPicture(picture, rect);
    toolbox::LayerOption(OptionAccess::Set, kScreenPictureOption, oldOption);
    toolbox::SetPictureDrawMode(oldMode);
}

const Palette& GetPaletteResource() {
    static Palette palette;
    // A failed load is not remembered: the static stays null, so the next call tries again.
    if (!palette) palette = toolbox::GetNewPalette(kFormPaletteId);
    return palette;
}

Color PaletteEntryColor(int index) {
    const Palette& palette = GetPaletteResource();
    if (!palette || palette->empty()) return kBlackPixel;
    // With 16 entries, index 15 gives the last one, and so do 16 and -1. The test for an empty
    // palette above is what makes `back()` valid here.
    const bool inRange = index >= 0 && index < std::ssize(*palette);
    return RgbColorToLong(inRange ? (*palette)[index] : palette->back());
}

}  // namespace kz
