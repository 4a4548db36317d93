// The tabs of an editor's pages: each shows its icon and its title, and is as wide as the two,
// two pixels between them, and ten pixels more; the first at the left of the tab list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/values/value_cell.h"
#include "language/variables/variable.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz::test {

struct PageTab {
    std::string title;
    int32_t icon = 0;
};

// The tabs that "t_Page" holds, shown or not.
inline std::vector<PageTab> PageTabs(DialogContext& dialog) {
    std::vector<PageTab> tabs;
    if (!dialog.variables) return tabs;
    const ValueCell& value = dialog.variables->Get("t_Page");
    if (value.type != ValueType::Longint) return tabs;
    HierList* list = HierListFromReference(value.longint);
    if (list == nullptr) return tabs;
    UpdateHierListRows(list);
    for (int row = 1; const HierListItem* item = HierListRowItem(list, row); ++row)
        tabs.push_back({std::string(item->text.View()), item->icon});
    return tabs;
}

// The box of the tab of that title, in the dialog's coordinates, as high as the band of tabs;
// none when no tab has it.
inline std::optional<Rect> TabOfPageBox(DialogContext& dialog, std::string_view title) {
    constexpr int kTabMargin = 10;
    constexpr int kIconGap = 2;
    constexpr int kBandHeight = 20;
    const Rect list = GetDialogVariableObjectRect(dialog, "t_Page");
    DialogObjectFont font;
    GetDialogObjectFont(dialog, "t_Page", font);
    const ScopedTextState text;
    toolbox::SetTextFont(font.font);
    toolbox::SetTextSize(font.size);
    toolbox::SetTextFace(font.style);
    int left = list.left;
    for (const PageTab& tab : PageTabs(dialog)) {
        const Point icon = tab.icon != 0 ? GetItemIconSize(tab.icon) : Point{};
        const int width =
            toolbox::TextWidth(tab.title) + kTabMargin + (icon.h > 0 ? icon.h + kIconGap : 0);
        if (tab.title == title) return Rect(list.top, left, list.top + kBandHeight, left + width);
        left += width;
    }
    return std::nullopt;
}

// The centre of the tab of that title, in the dialog's coordinates; none when no tab has it.
inline std::optional<Point> TabOfPage(DialogContext& dialog, std::string_view title) {
    const std::optional<Rect> box = TabOfPageBox(dialog, title);
    if (!box) return std::nullopt;
    return Point(static_cast<int16_t>((box->top + box->bottom) / 2),
                 static_cast<int16_t>((box->left + box->right) / 2));
}

}  // namespace kz::test
