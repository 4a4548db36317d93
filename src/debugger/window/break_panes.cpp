#include "debugger/window/break_panes.h"

#include <algorithm>

#include "debugger/explorer/explorer_texts.h"
#include "debugger/window/explorer_list_pane.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/drawing/guards.h"
#include "ui/classlib/commands/points.h"

namespace kz {

namespace {

constexpr size_t kConditionRoom = 255;
constexpr int16_t kMenuFontRole = 1;

constexpr int32_t kListCommands[] = {break_command::kDeleteAll, break_command::kDelete,
                                     break_command::kToggle, break_command::kAddCatch};

bool IsListCommand(int32_t code) {
    return std::ranges::find(kListCommands, code) != std::end(kListCommands);
}

}  // namespace

// Both lists -------------------------------------------------------------------------------------

void DebugListPane::Rebuild() {
    const int32_t selected = SelectedId();
    ids_ = ListIds();
    RowsChanged();
    const auto place = std::ranges::find(ids_, selected);
    SelectRow(place == ids_.end() ? -1 : static_cast<int32_t>(place - ids_.begin()));
}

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

void DebugListPane::ContextClick(const PanePoint& point) {
    SelectRow(RowAt(point.GetV()));
    if (ApplicationResources == nullptr) return;
    static_cast<void>(
        PopUpMenuAt(*ApplicationResources, MenuId(), point.GetH(), point.GetV(), kMenuFontRole));
}

bool DebugListPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (sender != this || !IsListCommand(code))
        return RowListPane::HandleMessage(sender, code, data);
    ObeyCommand(code);
    return true;
}

RowListPane::RowView DebugListPane::GetShownRow(int32_t row) {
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
        if (point->permanent) ids.push_back(point->id);
    }
    return ids;
}

void BreakListPane::DebugListsChanged(int32_t /*message*/) {
    rebuildPending_ = true;
}

void BreakListPane::UpdateContents(int32_t flag) {
    DebugListPane::UpdateContents(flag);
    if (!rebuildPending_) return;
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
    if (point == nullptr || row != GetSelectedRow() || column != Column::Second) return;
    std::string text = point->GetConditionText(kConditionRoom);
    if (!AskForText(ProgramText(explorer_text::kConditionTitle), text)) return;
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
        case break_command::kAddCatch: {
            const int32_t added = AddCommandCatch(kNewCatchCommand).id;
            Rebuild();
            const std::vector<int32_t> ids = ListIds();
            const auto place = std::ranges::find(ids, added);
            if (place != ids.end()) SelectRow(static_cast<int32_t>(place - ids.begin()));
            return;
        }
        default: return;
    }
    Rebuild();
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
    const int32_t skips = GetDialogVariableLong(dialog, "vSkipCount");
    SetDialogVariableLong(dialog, "vSkipCount", std::clamp<int32_t>(skips, 0, kMaxSkipCount));
    const std::string typed(GetDialogVariableString(dialog, "vCondition").View());
    const std::string stored = SetBreakpointConditionText(id, typed, kConditionLength);
    SetDialogVariableString(dialog, "vCondition", PString255(stored));
}

void ApplyBreakDialog(DialogContext& dialog, Breakpoint& point) {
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
        if (!round.cancelled) ReadBreakDialog(*dialog, id);
    } while (!round.ended);
    // The break point may have gone while the dialog waited.
    point = FindBreakpoint(id);
    const bool accepted = !round.cancelled && point != nullptr;
    if (point != nullptr && round.cancelled)
        static_cast<void>(SetBreakpointConditionText(id, before, kConditionLength));
    if (accepted) ApplyBreakDialog(*dialog, *point);
    CloseFormDialog(dialog);
    return accepted;
}

}  // namespace kz
