// A menu of the font names of one of the system's two font lists. The chosen name is stored in
// the menu's command as a string; the item of the command's current name is checked. A font menu
// without a command lists the names disabled, and choosing does nothing.
#pragma once

#include "foundation/classlib/system/system_services.h"
#include "ui/classlib/menus/menu.h"

namespace kz {

class FontNameMenu final : public Menu {
public:
    using FontList = SystemServices::FontList;

    FontNameMenu(Pane* owner, GdiPort* port, int32_t commandId, FontList list);
    FontNameMenu(Menu* parent, GdiPort* port, int32_t commandId, FontList list);

    void BuildNative(GdiPort* port, bool popup) override;
    // Checks the name the command holds now.
    void CommandChanged(NamedCommand& command) override;
    int32_t Choose(int16_t item) override;
    bool IsItemList() const override { return true; }
    int16_t CountItems() const override;

private:
    // Null without the system object.
    const ObjectArray* Names() const;
    void GiveCommandAName();
    void MarkItems();

    FontList list_;
};

}  // namespace kz
