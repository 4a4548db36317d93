// The popup menus of the colour and pattern choosers: a grid of colour swatches (the palette's
// 256 colours, then the special entries of the command's choices) and a grid of the fill patterns.
// The choice is stored in the menu's command as a long and the command id is sent to the owner.
#pragma once

#include "ui/classlib/menus/menu.h"

namespace kz {

class PalettePopupMenu final : public Menu {
public:
    PalettePopupMenu(Pane* owner, GdiPort* port, int32_t commandId);
    void BuildNative(GdiPort* port, bool popup) override;
    bool IsGrid() const override { return true; }
};

class PatternPopupMenu final : public Menu {
public:
    PatternPopupMenu(Pane* owner, GdiPort* port, int32_t commandId);
    void BuildNative(GdiPort* port, bool popup) override;
    bool IsGrid() const override { return true; }
};

}  // namespace kz
