#include "debugger/window/break_panes.h"

#include <algorithm>

#include "debugger/explorer/explorer_texts.h"
#include "debugger/window/explorer_list_pane.h"

namespace kz {

namespace {

constexpr size_t kConditionRoom = 255;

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

RowListPane::RowView DebugListPane::GetShownRow(int32_t row) {
    const DebugItem* item = FindItem(ids_.at(static_cast<size_t>(row)));
    if (item == nullptr) return {};
    std::string first = item->GetText();
    if (item->disabled) first = "(" + first + ")";
    return {.first = first, .second = item->GetConditionText(kConditionRoom)};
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

}  // namespace kz
