// Where the tabs of an editor's pages are: each tab is as wide as its title and ten pixels more,
// the first at the left of the tab list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/values/arrays.h"
#include "language/values/value_cell.h"
#include "language/variables/variable.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::test {

// The centre of the tab of that title, in the dialog's coordinates; none when no tab has it.
inline std::optional<Point> TabOfPage(DialogContext& dialog, std::string_view title) {
    constexpr int kTabMargin = 10;
    constexpr int kHalfBand = 10;
    const Rect list = GetDialogVariableObjectRect(dialog, "t_Page");
    if (!dialog.variables) return std::nullopt;
    const ValueCell& tabs = dialog.variables->Get("t_Page");
    if (!tabs.IsArray()) return std::nullopt;
    DialogObjectFont font;
    GetDialogObjectFont(dialog, "t_Page", font);
    const ScopedTextState text;
    TbTextFont(font.font);
    TbTextSize(font.size);
    TbTextFace(font.style);
    const ArrayValue& array = AsArray(tabs);
    int left = list.left;
    for (int32_t index = 1; index <= array.data.count; ++index) {
        const ValueCell element = ViewArrayElement(array, index);
        const std::string_view shown = GetValueCellText(element);
        const int width = TbTextWidth(shown) + kTabMargin;
        if (shown == title)
            return Point(static_cast<int16_t>(list.top + kHalfBand),
                         static_cast<int16_t>(left + width / 2));
        left += width;
    }
    return std::nullopt;
}

}  // namespace kz::test
