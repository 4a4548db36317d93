/*
 * Shows one of the system's font name lists as menu items and keeps the chosen name as text in the
 * menu's command. BuildNative first sees to it that the command holds a text, then fills the
 * native menu once; later builds, command changes and choices go through MarkItems, which
 * refreshes only the enabling and the check marks. Item positions count from 1 and index the name
 * list directly.
 */
#include "ui/classlib/menus/font_name_menu.h"

#include <algorithm>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/text/strings.h"
#include "platform/win32/menus.h"
#include "ui/classlib/commands/named_command.h"

namespace kz {

FontNameMenu::FontNameMenu(Pane* owner, GdiPort*, int32_t commandId, FontList list)
    : Menu(owner, commandId), list_(list) {}

FontNameMenu::FontNameMenu(Menu* parent, GdiPort*, int32_t commandId, FontList list)
    : Menu(parent, commandId), list_(list) {}

const ObjectArray* FontNameMenu::Names() const {
    return TheSystem != nullptr ? &TheSystem->GetFontNameList(list_) : nullptr;
}

int16_t FontNameMenu::CountItems() const {
    const ObjectArray* names = Names();
    // Positions are int16_t, so a longer list is cut at 32767; without the system object there are
    // no items.
    return names != nullptr ? static_cast<int16_t>(std::min(names->GetCount(), 0x7FFF)) : 0;
}

// A command whose value is no text is given the first name. The command tells its menus before
// it takes the value, so this menu, one of them, reads nothing while that happens.
void FontNameMenu::GiveCommandAName() {
    NamedCommand* command = GetCommand();
    if (command == nullptr || CountItems() == 0) return;
    const ValueBase* value = command->GetValue();
    // A text the command already holds stays, even if the list has no such name; then no item is
    // checked.
    if (value != nullptr && value->GetKind() == ValueKind::String) return;
    auto* first = new Text255();
    first->Assign(*Names()->GetAt(1));
    command->SetValue(nullptr, first, Adoption::Adopt, Redraw::Later);
}

void FontNameMenu::BuildNative(GdiPort*, bool) {
    // Comes before the native menu is made, so on a first build the CommandChanged set off by the
    // new value finds no menu to mark.
    GiveCommandAName();
    if (GetNativeMenu() == nullptr) SetNativeMenu(win32::CreateMenu());
    if (win32::GetMenuItemCount(GetNativeMenu()) > 0) return MarkItems();
    const int16_t count = CountItems();
    const int32_t rows = RowsPerMenuColumn(count);
    for (int16_t position = 1; position <= count; ++position) {
        win32::MenuItem item{.text = Names()->GetAt(position)->ToBytes(TextEncoding::Windows)};
        // Each full column is followed by a new one: with 20 rows, positions 21 and 41 start
        // columns.
        item.columnBreak = position > 1 && (position - 1) % rows == 0;
        item.id = (new MenuIdEntry(this, position))->GetId();
        win32::InsertMenuItem(GetNativeMenu(), -1, item);
    }
    MarkItems();
}

void FontNameMenu::MarkItems() {
    Text255 current;
    if (GetCommand() != nullptr) GetCommand()->GetText(current);
    const bool enabled = GetCommand() != nullptr && GetCommand()->IsEnabled();
    for (int16_t position = 1; position <= CountItems(); ++position) {
        // Native items count from 0, the names from 1.
        win32::MenuItem* item = win32::GetMenuItem(GetNativeMenu(), position - 1);
        if (item == nullptr) return;
        item->enabled = enabled;
        item->checked = enabled && Names()->GetAt(position)->CompareWith(current) == 0;
    }
}

void FontNameMenu::CommandChanged(NamedCommand&) {
    if (GetNativeMenu() != nullptr) MarkItems();
}

int32_t FontNameMenu::Choose(int16_t item) {
    NamedCommand* command = GetCommand();
    if (command == nullptr || item < 1 || item > CountItems()) return 0;
    auto* name = new Text255();
    // The command adopts the text it is given, so it gets a copy and the system's list keeps its
    // own.
    name->Assign(*Names()->GetAt(item));
    command->SetValue(nullptr, name, Adoption::Adopt, Redraw::Later);
    if (GetNativeMenu() != nullptr) MarkItems();
    SendMenuCommand(this, command->GetId(), 0);
    return command->GetId();
}

}  // namespace kz
