/*
 * Turns a four-character kind code and a resource id into a new control under the given parent. A
 * first switch covers the kinds both hosts accept, a second the choosers that only a tool bar row
 * accepts, and a kind found in neither gives null.
 */
#include "ui/classlib/toolbars/row_items.h"

#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/choosers.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/controls/lists/drop_down_control.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

// The controls take their command from their resource when given none.
constexpr int32_t kCommandOfResource = 0;

// Works for any control whose constructor takes these five arguments in this order; the spacer
// takes only a parent and is therefore made directly.
template <typename Item>
Pane* Make(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t id) {
    return new Item(parent, port, file, id, kCommandOfResource);
}

}  // namespace

Pane* MakeStockItem(ContainerPane* parent, GdiPort* port, ResourceFile* file, FourCharCode kind,
                    int16_t id, ItemHost host) {
    switch (kind) {
        case "XBUT"_code: return Make<ButtonControl>(parent, port, file, id);
        case "XCHK"_code: return Make<CheckBoxControl>(parent, port, file, id);
        case "XMBU"_code: return Make<MenuButtonControl>(parent, port, file, id);
        case "XEDT"_code: return Make<EditControl>(parent, port, file, id);
        case "XDRP"_code: return Make<DropDownControl>(parent, port, file, id);
        case "XTXT"_code: return Make<StaticTextControl>(parent, port, file, id);
        case "XKLI"_code: return Make<KeyListControl>(parent, port, file, id);
        case "XICO"_code: return Make<IconControl>(parent, port, file, id);
        case "XCCH"_code: return Make<ColourChooserControl>(parent, port, file, id);
        case "XSPC"_code: return new ToolBarSpacer(parent);
        default: break;
    }
    // The split must stay between the switches: an "XPCH" entry gives null in a status group but a
    // chooser in a row, while "XBUT" has already returned for both.
    if (host == ItemHost::StatusGroup) return nullptr;
    switch (kind) {
        case "XPCH"_code: return Make<PatternChooserControl>(parent, port, file, id);
        case "XLCH"_code: return Make<LineChooserControl>(parent, port, file, id);
        default: return nullptr;
    }
}

}  // namespace kz
