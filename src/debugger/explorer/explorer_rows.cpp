#include "debugger/explorer/explorer_rows.h"

#include <algorithm>

namespace kz {

std::vector<ExplorerRow>& ExplorerRowTree::Children(ExplorerRow row) {
    return row == kTopLevel ? top_ : rows_.at(row).children;
}

const std::vector<ExplorerRow>& ExplorerRowTree::Children(ExplorerRow row) const {
    return row == kTopLevel ? top_ : rows_.at(row).children;
}

ExplorerRow ExplorerRowTree::InsertItemRow(ExplorerRow parent, ExplorerRow after,
                                           const ExplorerItemRef& item) {
    if (!item || (parent != kTopLevel && !rows_.contains(parent))) return kNoExplorerRow;
    const ExplorerRow row = next_++;
    rows_[row] = {item, item->FillRowInfo(Context()), parent, {}};
    auto& siblings = Children(parent);
    auto place = siblings.end();
    if (after == kTopLevel) {
        place = siblings.begin();
    } else if (after != kAppendRow) {
        place = std::ranges::find(siblings, after);
        if (place != siblings.end()) ++place;
    }
    siblings.insert(place, row);
    ++changes_;
    return row;
}

void ExplorerRowTree::DeleteRowChildren(ExplorerRow row) {
    if (row != kTopLevel && !rows_.contains(row)) return;
    for (ExplorerRow child : std::vector(Children(row))) DeleteRow(child);
}

void ExplorerRowTree::DeleteRow(ExplorerRow row) {
    if (!rows_.contains(row)) return;
    DeleteRowChildren(row);
    auto& siblings = Children(rows_.at(row).parent);
    siblings.erase(std::ranges::find(siblings, row));
    rows_.erase(row);
    ++changes_;
}

void ExplorerRowTree::DeleteAllRows() {
    rows_.clear();
    top_.clear();
    ++changes_;
}

ExplorerItem* ExplorerRowTree::RowItem(ExplorerRow row) {
    const auto found = rows_.find(row);
    return found != rows_.end() ? found->second.item.get() : nullptr;
}

uint32_t ExplorerRowTree::RowFlags(ExplorerRow row) {
    const auto found = rows_.find(row);
    return found != rows_.end() ? found->second.flags : 0;
}

void ExplorerRowTree::SetRowFlags(ExplorerRow row, uint32_t flags) {
    const auto found = rows_.find(row);
    if (found == rows_.end() || found->second.flags == flags) return;
    found->second.flags = flags;
    ++changes_;
}

ExplorerRow ExplorerRowTree::ParentRow(ExplorerRow row) const {
    const auto found = rows_.find(row);
    return found != rows_.end() ? found->second.parent : kNoExplorerRow;
}

void ExplorerRowTree::CollapseRow(ExplorerRow row) {
    if (!rows_.contains(row)) return;
    SetRowFlags(row, RowFlags(row) & ~row_flag::kExpanded);
    // The item may delete rows, its own children: the row keeps its own hold meanwhile.
    const ExplorerItemRef item = rows_.at(row).item;
    item->Collapse(*this, row);
}

void ExplorerRowTree::ExpandRow(ExplorerRow row) {
    if (!rows_.contains(row) || IsRowExpanded(row)) return;
    SetRowFlags(row, RowFlags(row) | row_flag::kExpanded);
    const ExplorerItemRef item = rows_.at(row).item;
    item->Expand(*this, row);
}

ExplorerRow ExplorerRowTree::FirstChildRow(ExplorerRow row) {
    if (row != kTopLevel && !rows_.contains(row)) return kNoExplorerRow;
    const auto& children = Children(row);
    return children.empty() ? kNoExplorerRow : children.front();
}

ExplorerRow ExplorerRowTree::NextSiblingRow(ExplorerRow row) {
    const auto found = rows_.find(row);
    if (found == rows_.end()) return kNoExplorerRow;
    const auto& siblings = Children(found->second.parent);
    auto place = std::ranges::find(siblings, row);
    return place == siblings.end() || ++place == siblings.end() ? kNoExplorerRow : *place;
}

void ExplorerRowTree::AddShown(ExplorerRow parent, int depth, std::vector<ShownRow>& shown) const {
    for (ExplorerRow row : Children(parent)) {
        shown.push_back({row, depth});
        if ((rows_.at(row).flags & row_flag::kExpanded) != 0) AddShown(row, depth + 1, shown);
    }
}

std::vector<ExplorerRowTree::ShownRow> ExplorerRowTree::ShownRows() const {
    std::vector<ShownRow> shown;
    AddShown(kTopLevel, 0, shown);
    return shown;
}

std::vector<std::string> ExplorerRowTree::ChildNames(ExplorerRow row) {
    std::vector<std::string> names;
    const ExplorerContext context = Context();
    for (ExplorerRow child : Children(row))
        names.push_back(rows_.at(child).item->GetNameText(context));
    return names;
}

}  // namespace kz
