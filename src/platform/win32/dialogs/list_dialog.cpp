// A list of names to choose one from, with OK and Cancel.
#include <algorithm>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz::win32 {
namespace {

constexpr int kMargin = 16;
constexpr int kListWidth = 300;
constexpr int kRowHeight = 18;
constexpr int kRowsShown = 10;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

// Numbered by place in Items(), from 1; the order there has to match.
enum Item { kOk = 1, kCancel, kNames };

DialogItemList Items() {
    constexpr int kListBottom = kMargin + kRowsShown * kRowHeight;
    constexpr int kButtonsTop = kListBottom + kMargin;
    // The scroll bar's width is added here and taken off again for the list's view, which leaves
    // the rows the full 300.
    constexpr int kRight = kMargin + kListWidth + kScrollBarWidth;
    return {
        {DialogItemType::Button,
         {kButtonsTop, kRight - kButtonWidth, kButtonsTop + kButtonHeight, kRight},
         "OK"},
        {DialogItemType::Button,
         {kButtonsTop, kRight - 2 * kButtonWidth - 10, kButtonsTop + kButtonHeight,
          kRight - kButtonWidth - 10},
         "Cancel"},
        {DialogItemType::User, {kMargin, kMargin, kListBottom, kRight}},
    };
}

}  // namespace

std::optional<int> ChooseFromList(std::string_view title, std::span<const std::string> entries) {
    if (!TbUserCanAnswer()) return std::nullopt;
    const DialogItemList items = Items();
    const Rect& buttons = items[kOk - 1].bounds;
    const DialogPtr dialog = NewCenteredDialog(
        WindowsToMacText(title), {buttons.bottom + kMargin, buttons.right + kMargin}, items);
    if (dialog == nullptr) return std::nullopt;

    // A reference into the dialog's own items, so it is good only while the dialog stands.
    DialogItem& names = dialog->items[kNames - 1];
    Rect view = names.bounds;
    view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
    names.list = TbLNew(view, {kRowHeight, static_cast<int16_t>(view.Width())}, 0, dialog);
    std::vector<std::string> rows;
    // One row for each entry, in the same order, which lets the selected row serve as the index
    // into entries.
    for (const std::string& entry : entries) rows.push_back(WindowsToMacText(entry));
    SetListRows(std::move(rows), names.list);
    // With a first row selected, OK at once chooses the first entry. An empty list has no row to
    // select.
    if (!entries.empty()) TbLSetSelect(0, names.list);
    DrawDialogItem(dialog, kNames);

    const int item = RunSystemDialog(dialog, [](int hit) { return hit == kOk || hit == kCancel; });
    std::optional<int> chosen;
    // The dialog is looked up before names is touched, as that reference leads into it. The row is
    // read before the disposal for the same reason.
    if (item == kOk && TbDialogFromWindow(dialog) != nullptr && names.list != nullptr) {
        chosen = (*names.list)->selectedRow;
    }
    TbDisposeDialog(dialog);
    return chosen;
}

}  // namespace kz::win32
