/*
 * Shows break points and catches as lists of rows and edits one break point in a dialog. The
 * shared base keeps a vector of ids in which a row is an index; an action on one entry turns the
 * selected row into its id, and Rebuild then fetches the ids anew and finds the selection again. A
 * menu's choice comes back through HandleMessage to ObeyCommand of the concrete list. The break
 * point list also listens for changes made elsewhere and rebuilds at idle time. The dialog writes
 * the condition into the break point at each round, so a cancel has to put the old text back.
 */
#include "debugger/window/break_panes.h"

#include <algorithm>

#include "debugger/command_menus.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/window/explorer_list_pane.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/text/strings.h"
#include "language/code/command_syntax.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/win32/menus.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_entries.h"

namespace kz {

namespace {

constexpr size_t kConditionRoom = 255;
constexpr int16_t kMenuFontRole = 1;

constexpr int32_t kListCommands[] = {break_command::kDeleteAll, break_command::kDelete,
                                     break_command::kToggle, break_command::kAddCatch,
                                     break_command::kCatchCommand};
// The title of the catch list's submenu of commands.
constexpr const char* kCommandListTitle = ":852,18";

// The built-in commands, a submenu of names for each theme. A choice is sent as the menu's command
// with the command's number as its tag.
class CommandCatchMenu final : public Menu {
public:
    CommandCatchMenu(Menu* parent, int32_t commandId) : Menu(parent, commandId) {}
    // The theme submenus go with the native menu, which is this menu's own.
    ~CommandCatchMenu() override { DestroyNative(); }

    void BuildNative(GdiPort* port, bool popup) override;
    void DestroyNative() override;
    int32_t Choose(int16_t item) override;
    int16_t CountItems() const override { return static_cast<int16_t>(commands_.size()); }

private:
    win32::Menu* ThemeMenu(const std::vector<int>& commands);

    std::vector<int> commands_;  // item n stands for commands_[n - 1], across the themes
};

// Appends the theme's commands to commands_ and gives each item the length reached as its number,
// so the numbers run on across the themes. If the first theme has 12 commands, the first item of
// the second is number 13 and stands for commands_[12].
win32::Menu* CommandCatchMenu::ThemeMenu(const std::vector<int>& commands) {
    win32::Menu* menu = win32::CreateMenu();
    const int32_t rows = RowsPerMenuColumn(static_cast<int32_t>(commands.size()));
    for (size_t index = 0; index < commands.size(); ++index) {
        commands_.push_back(commands[index]);
        win32::MenuItem item{.text = MacToWindowsText(GetCommandName(commands[index]))};
        // With 20 rows to a column the breaks fall at index 20, 40 and so on; index 0 is left out
        // because it too divides without remainder.
        item.columnBreak = index > 0 && static_cast<int32_t>(index) % rows == 0;
        // The entry is not kept here: DestroyNative releases it by its owner, this menu. The
        // push_back above has to come first, since the number is the size after it.
        item.id = (new MenuIdEntry(this, static_cast<int16_t>(commands_.size())))->GetId();
        win32::InsertMenuItem(menu, -1, item);
    }
    return menu;
}

void CommandCatchMenu::BuildNative(GdiPort* /*port*/, bool /*popup*/) {
    if (GetNativeMenu() != nullptr) return;
    SetNativeMenu(win32::CreateMenu());
    commands_.clear();
    for (const ThemeCommands& theme : CommandsByTheme()) {
        win32::InsertMenuItem(GetNativeMenu(), -1,
                              {.text = MacToWindowsText(theme.title.View()),
                               .submenu = ThemeMenu(theme.commands),
                               .enabled = GetCommand() != nullptr});
    }
}

void CommandCatchMenu::DestroyNative() {
    if (GetNativeMenu() == nullptr) return;
    // The identifiers go before the native menu does, and commands_ is emptied as well, so that
    // Choose refuses a number left over from the old menu. Without a native menu there is nothing
    // to release, which lets the destructor call this after an earlier DestroyNative.
    MenuIdEntry::ReleaseIdsOf(this);
    win32::DestroyMenu(GetNativeMenu());
    SetNativeMenu(nullptr);
    commands_.clear();
}

int32_t CommandCatchMenu::Choose(int16_t item) {
    // Items count from 1: item 13 reads commands_[12], while 0 or a number past the end gives 0
    // and sends nothing.
    if (GetCommand() == nullptr || item < 1 || item > CountItems()) return 0;
    const auto command = static_cast<int16_t>(commands_[static_cast<size_t>(item - 1)]);
    SendMenuCommand(this, GetCommandId(), command);
    return GetCommandId();
}

// Opens the menu of commands, made the first time it is wanted.
class CommandCatchItem final : public SubmenuItem {
public:
    using SubmenuItem::SubmenuItem;
    Menu* GetSubmenu(GdiPort* /*port*/) override {
        if (PeekSubmenu() == nullptr && GetCommand() != nullptr)
            AdoptSubmenu(std::make_unique<CommandCatchMenu>(GetOwnerMenu(), GetCommand()->GetId()));
        return PeekSubmenu();
    }
};

bool IsListCommand(int32_t code) {
    return std::ranges::find(kListCommands, code) != std::end(kListCommands);
}

}  // namespace

// Both lists -------------------------------------------------------------------------------------

void DebugListPane::Rebuild() {
    // The id is taken before ids_ is replaced, because the selected row means something only in
    // the old order. With ids 3, 5, 8 and row 1 selected, deleting 3 leaves 5, 8 and selects row
    // 0; deleting 5 itself selects -1, no row.
    const int32_t selected = SelectedId();
    ids_ = ListIds();
    RowsChanged();
    const auto place = std::ranges::find(ids_, selected);
    SelectRow(place == ids_.end() ? -1 : static_cast<int32_t>(place - ids_.begin()));
}

// Gives 0 when no row is selected or the row lies past the ids, so 0 must not be the id of a real
// entry: the callers read it as nothing to act on.
int32_t DebugListPane::SelectedId() const {
    const int32_t row = GetSelectedRow();
    return row >= 0 && static_cast<size_t>(row) < ids_.size() ? ids_[row] : 0;
}

DebugListPane::DebugListPane(ContainerPane* parent) : RowListPane(parent) {
    for (const int32_t command : kListCommands)
        static_cast<void>(commands_.AddCommand(command, Text255()));
}

NamedCommand* DebugListPane::GetCommandAt(int32_t commandId) {
    if (NamedCommand* own = commands_.GetAt(commandId)) return own;
    return RowListPane::GetCommandAt(commandId);
}

void DebugListPane::DimCommandsThatCannotAct() {
    const bool chosen = SelectedId() != 0;
    const struct {
        int32_t command;
        bool canAct;
    } states[] = {
        {break_command::kDeleteAll, !ids_.empty()},
        {break_command::kDelete, chosen},
        {break_command::kToggle, chosen},
    };
    for (const auto& [command, canAct] : states) {
        if (NamedCommand* named = commands_.GetAt(command))
            named->SetEnabled(canAct, Redraw::Later);
    }
}

std::unique_ptr<ResourceMenu> DebugListPane::MakeMenu(GdiPort* port) {
    if (ApplicationResources == nullptr) return nullptr;
    DimCommandsThatCannotAct();
    auto menu = std::make_unique<ResourceMenu>(this, port, 0, ApplicationResources, MenuId());
    AddMenuEntries(*menu, port);
    menu->SetFontRole(kMenuFontRole);
    return menu;
}

void DebugListPane::ContextClick(const PanePoint& point) {
    // Selecting comes first, since both the dimming in MakeMenu and the command chosen later go by
    // the selected row.
    SelectRow(RowAt(point.GetV()));
    GdiPort* port = GetPort();
    const std::unique_ptr<ResourceMenu> menu = MakeMenu(port);
    if (port != nullptr) {
        if (menu != nullptr)
            menu->SetLook(
                static_cast<uint8_t>(port->GetLook() < 0 ? kNoMenuLook : port->GetLook()));
        // The port is given back before the menu is tracked, as tracking yields, and also when no
        // menu could be made.
        ReleasePort();
    }
    if (menu == nullptr) return;
    int32_t screenH = 0;
    int32_t screenV = 0;
    GetScreenOrigin(screenH, screenV);
    // From the pane's coordinates to the screen's: a point at 120 in a list scrolled by 100, with
    // the pane at 300 on the screen, pops up at 320.
    static_cast<void>(menu->TrackPopup(point.GetH() - GetScrollH() + screenH,
                                       point.GetV() - GetScrollV() + screenV));
}

bool DebugListPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (sender != this || !IsListCommand(code))
        return RowListPane::HandleMessage(sender, code, data);
    ObeyCommand(code);
    return true;
}

RowListPane::RowView DebugListPane::GetShownRow(int32_t row) {
    // The entry may have been deleted since ids_ was filled, as BreakListPane rebuilds late; such
    // a row is drawn empty until then.
    const DebugItem* item = FindItem(ids_.at(static_cast<size_t>(row)));
    if (item == nullptr) return {};
    return {.first = item->GetText(),
            .second = item->GetConditionText(kConditionRoom),
            .icon = item->GetIconId()};
}

// Break points ----------------------------------------------------------------------------------

BreakListPane::BreakListPane(ContainerPane* parent) : DebugListPane(parent) {
    AddDebugListener(*this);
    Rebuild();
}

BreakListPane::~BreakListPane() {
    RemoveDebugListener(*this);
}

std::vector<int32_t> BreakListPane::ListIds() const {
    std::vector<int32_t> ids;
    for (const auto& point : Breakpoints()) {
        // A break point that stops once has no row, so making one temporary takes it out of the
        // list at the next rebuild.
        if (point->permanent) ids.push_back(point->id);
    }
    return ids;
}

void BreakListPane::DebugListsChanged(int32_t /*message*/) {
    // Only noted here, so a run of changes costs one rebuild in UpdateContents.
    rebuildPending_ = true;
}

void BreakListPane::UpdateContents(int32_t flag) {
    DebugListPane::UpdateContents(flag);
    if (!rebuildPending_) return;
    // Cleared before the rebuild, so a change reported during it asks for another one.
    rebuildPending_ = false;
    Rebuild();
}

void BreakListPane::ObeyCommand(int32_t command) {
    const int32_t id = SelectedId();
    switch (command) {
        case break_command::kDeleteAll: DeleteAllBreakpoints(); break;
        case break_command::kDelete:
            if (id != 0) DeleteBreakpoint(id);
            break;
        case break_command::kToggle:
            if (id != 0) ToggleBreakpoint(id);
            break;
        default: return;
    }
    Rebuild();
}

void BreakListPane::OpenRow(int32_t row, Column column) {
    const int32_t id = SelectedId();
    Breakpoint* point = FindBreakpoint(id);
    // The id comes from the selection, so a row other than the selected one is refused rather than
    // edited under the wrong id. The first column, the place, cannot be edited.
    if (point == nullptr || row != GetSelectedRow() || column != Column::Second) return;
    std::string text = point->GetConditionText(kConditionRoom);
    if (!AskForText(ProgramText(explorer_text::kConditionTitle), text)) return;
    // Goes by the id and not by `point`: AskForText yields, and the break point may be deleted
    // while the question is up.
    static_cast<void>(SetBreakpointConditionText(id, text, kConditionRoom));
    NotifyDebugListeners();
    Rebuild();
}

void BreakListPane::GetColumnTitles(std::string& first, std::string& second) {
    first = ProgramText(explorer_text::kBreakLocationTitle);
    second = ProgramText(explorer_text::kConditionTitle);
}

// Catches ---------------------------------------------------------------------------------------

CatchListPane::CatchListPane(ContainerPane* parent) : DebugListPane(parent) {
    Rebuild();
}

std::vector<int32_t> CatchListPane::ListIds() const {
    std::vector<int32_t> ids;
    for (const auto& item : Catches()) ids.push_back(item->id);
    return ids;
}

void CatchListPane::ObeyCommand(int32_t command) {
    const int32_t id = SelectedId();
    switch (command) {
        case break_command::kDeleteAll: DeleteAllCatches(); break;
        case break_command::kDelete:
            if (id != 0) DeleteCatch(id);
            break;
        case break_command::kToggle:
            if (id != 0) ToggleCatch(id);
            break;
        // AddCatchOf has rebuilt the list and selected the new row itself, so the shared Rebuild
        // is passed over.
        case break_command::kAddCatch: AddCatchOf(kNewCatchCommand); return;
        default: return;
    }
    Rebuild();
}

void CatchListPane::AddCatchOf(int16_t command) {
    const int32_t added = AddCommandCatch(command).id;
    Rebuild();
    const std::vector<int32_t> ids = ListIds();
    const auto place = std::ranges::find(ids, added);
    if (place != ids.end()) SelectRow(static_cast<int32_t>(place - ids.begin()));
}

bool CatchListPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Taken here because DebugListPane would hand on the code alone, and the number of the chosen
    // command travels in `data`.
    if (sender != this || code != break_command::kCatchCommand)
        return DebugListPane::HandleMessage(sender, code, data);
    // A number without a command name is swallowed: no catch is added, and the message counts as
    // handled.
    if (kz::GetCommandName(static_cast<int>(data)).empty()) return true;
    AddCatchOf(static_cast<int16_t>(data));
    return true;
}

void CatchListPane::AddMenuEntries(ResourceMenu& menu, GdiPort* port) {
    new CommandCatchItem(&menu, port, break_command::kCatchCommand, menu.GetResourceFile(),
                         PString255(kCommandListTitle), 0);
}

void CatchListPane::OpenRow(int32_t row, Column column) {
    const int32_t id = SelectedId();
    CatchItem* item = FindCatch(id);
    if (item == nullptr || row != GetSelectedRow()) return;
    if (column == Column::Second) {
        std::string text = item->GetConditionText(kConditionRoom);
        if (!AskForText(ProgramText(explorer_text::kConditionTitle), text)) return;
        static_cast<void>(SetCatchConditionText(id, text, kConditionRoom));
    } else {
        std::string text = item->GetText();
        if (!AskForText(ProgramText(explorer_text::kCatchTitle), text)) return;
        // A text that makes no catch leaves the old one in place.
        if (std::unique_ptr<CatchItem> replacement = CatchFromText(text))
            ReplaceCatch(id, std::move(replacement));
    }
    Rebuild();
}

void CatchListPane::GetColumnTitles(std::string& first, std::string& second) {
    first = ProgramText(explorer_text::kCatchTitle);
    second = ProgramText(explorer_text::kConditionTitle);
}

// The break point dialog ------------------------------------------------------------------------

namespace {

constexpr const char* kBreakForm = "BreakPoint";
constexpr size_t kConditionLength = 255;

// What the dialog shows of the break point, and what it reads back at each round: the skip count
// kept within its range, and the condition as the code reads back.
void ReadBreakDialog(DialogContext& dialog, int32_t id) {
    // A typed 1500 is put back as kMaxSkipCount and -3 as 0, so the user sees the number that will
    // be used.
    const int32_t skips = GetDialogVariableLong(dialog, "vSkipCount");
    SetDialogVariableLong(dialog, "vSkipCount", std::clamp<int32_t>(skips, 0, kMaxSkipCount));
    const std::string typed(GetDialogVariableString(dialog, "vCondition").View());
    // This already changes the break point, before the user has accepted; EditBreakpoint undoes it
    // on a cancel. What comes back is shown in place of the typed text.
    const std::string stored = SetBreakpointConditionText(id, typed, kConditionLength);
    SetDialogVariableString(dialog, "vCondition", PString255(stored));
}

void ApplyBreakDialog(DialogContext& dialog, Breakpoint& point) {
    // ToggleBreakpoint only turns the state over, so it is called just when the check box and the
    // break point differ.
    if ((GetDialogVariableLong(dialog, "bDisabled") != 0) != point.disabled)
        ToggleBreakpoint(point.id);
    point.permanent = GetDialogVariableLong(dialog, "cBreakv6") == 1;
    point.SetSkipCount(static_cast<int16_t>(
        std::clamp<int32_t>(GetDialogVariableLong(dialog, "vSkipCount"), 0, kMaxSkipCount)));
    NotifyDebugListeners();
}

}  // namespace

bool EditBreakpoint(int32_t id, TemporaryChoice temporary) {
    Breakpoint* point = FindBreakpoint(id);
    if (point == nullptr || !DialogCanBeAnswered()) return false;
    const ScopedPort kept;
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return false;
    const std::string before = point->GetConditionText(kConditionLength);
    SetDialogVariableString(*context, "vLocation", PString255(point->GetText()));
    SetDialogVariableString(*context, "vCondition", PString255(before));
    SetDialogVariableLong(*context, "vSkipCount", point->SkipCount());
    DialogContext* dialog = OpenFormDialog(PString31(kBreakForm), {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return false;
    }
    // The form sets its check box and radio buttons as it opens, so theirs come after.
    SetDialogVariableLong(*dialog, "bDisabled", point->disabled ? 1 : 0);
    SetDialogVariableLong(*dialog, "cBreakv5", point->permanent ? 0 : 1);
    SetDialogVariableLong(*dialog, "cBreakv6", point->permanent ? 1 : 0);
    if (temporary == TemporaryChoice::Refused) {
        SetDialogVariableLong(*dialog, "cBreakv5", 0);
        EnableDialogVariable(*dialog, "cBreakv5", false);
    }
    RefreshDialogObjectValues(*dialog);
    RedrawChangedDialogObjects(*dialog);
    DialogRound round;
    do {
        round = RunDialogModal(*dialog);
        // A round that does not end the dialog is read too, so corrected values appear while it
        // stays open; a cancelled one is not read, which keeps its text out of the break point.
        if (!round.cancelled) ReadBreakDialog(*dialog, id);
    } while (!round.ended);
    // The break point may have gone while the dialog waited.
    point = FindBreakpoint(id);
    const bool accepted = !round.cancelled && point != nullptr;
    if (point != nullptr && round.cancelled)
        static_cast<void>(SetBreakpointConditionText(id, before, kConditionLength));
    // Before the dialog is closed, because the answers are read from its variables.
    if (accepted) ApplyBreakDialog(*dialog, *point);
    CloseFormDialog(dialog);
    return accepted;
}

}  // namespace kz
