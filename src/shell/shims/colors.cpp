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
    TbRGBForeColor(DefaultForeColor);
    TbRGBBackColor(kWhiteColor);
}

void UseSystemButtonColors() {
    if (!HasNativeControlColors()) return;
    TbRGBBackColor(TbGetSysColorRGB(SystemColor::ButtonFace));
    TbRGBForeColor(TbGetSysColorRGB(SystemColor::ButtonText));
}

void EraseRectSystemColors(const Rect& rect) {
    UseSystemButtonColors();
    TbEraseRect(rect);
    if (HasNativeControlColors()) RestoreDefaultColors();
}

void EraseRgnSystemColors(const Region& region) {
    if (!HasNativeControlColors()) return TbFillRgn(region, BackgroundPattern);
    UseSystemButtonColors();
    TbEraseRgn(region);
    RestoreDefaultColors();
}

RGBColor GetPaletteColor(int index) {
    constexpr ResourceId kDesigner = 1, kDefaultTable = 1000;
    static std::optional<ColorTable> table;
    if (index <= 0) return kBlackColor;

    const ResourceId user = CurrentUserNumber != 0 ? CurrentUserNumber : kDesigner;
    if (!table) table = ReadColorTable(user, PreferenceStore::Structure);
    if (!table) table = ReadColorTable(kDefaultTable, PreferenceStore::PreferenceFile);
    return table && index < std::ssize(*table) ? (*table)[index] : kBlackColor;
}

}  // namespace kz
