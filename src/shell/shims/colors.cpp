/*
 * Sets and restores the drawing colours for erasing in the system's button colours, and looks up
 * palette colours. The system colours apply only if the start-up flags ask for them; the erasing
 * functions then put the default colours back, not those the caller had.
 */
#include "shell/shims/colors.h"

#include "editors/users/current_user.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/layer.h"
#include "shell/preferences.h"

namespace kz {
namespace {

bool HasNativeControlColors() {
    return (LayerStartup().flags & kNativeControlColorsFlag) != 0;
}

std::optional<ColorTable> ReadColorTable(ResourceId id, PreferenceStore store) {
    const OwnedHandle table = GetPreferenceHandle("clut"_code, id, store);
    return DecodeColorTable(HandleBytes(table.get()), kNativeOrder);
}

}  // namespace

void RestoreDefaultColors() {
    toolbox::SetForegroundColor(DefaultForeColor);
    toolbox::SetBackgroundColor(kWhiteColor);
}

void UseSystemButtonColors() {
    if (!HasNativeControlColors()) return;
    toolbox::SetBackgroundColor(toolbox::GetSystemColor(SystemColor::ButtonFace));
    toolbox::SetForegroundColor(toolbox::GetSystemColor(SystemColor::ButtonText));
}

void EraseRectSystemColors(const Rect& rect) {
    UseSystemButtonColors();
    toolbox::EraseRect(rect);
    // Without the flag no colour was changed, so the caller's are left in place.
    if (HasNativeControlColors()) RestoreDefaultColors();
}

void EraseRgnSystemColors(const Region& region) {
    if (!HasNativeControlColors()) return toolbox::FillRegion(region, BackgroundPattern);
    UseSystemButtonColors();
    toolbox::EraseRegion(region);
    RestoreDefaultColors();
}

RGBColor GetPaletteColor(int index) {
    constexpr ResourceId kDesigner = 1, kDefaultTable = 1000;
    // The first table found is kept for later calls, whichever user is current then. While none is
    // found, each call with a positive index tries again.
    static std::optional<ColorTable> table;
    if (index <= 0) return kBlackColor;

    const ResourceId user = CurrentUserNumber != 0 ? CurrentUserNumber : kDesigner;
    if (!table) table = ReadColorTable(user, PreferenceStore::Structure);
    if (!table) table = ReadColorTable(kDefaultTable, PreferenceStore::PreferenceFile);
    // Entry 0 is not reachable, and an index past the end gives black: with 16 entries, 1 to 15
    // are valid.
    return table && index < std::ssize(*table) ? (*table)[index] : kBlackColor;
}

}  // namespace kz
