// The category rows of the runtime explorer and the objects under them: sets, semaphores,
// processes and named selections; and the two trees that panes start from. Nothing here yields.
#pragma once

#include "debugger/explorer/explorer_item.h"
#include "platform/pstring.h"

namespace kz {

// Kinds 6 and 12: a set or a named selection of the running process, by name.
class NamedListItem final : public ExplorerItem {
public:
    NamedListItem(ExplorerKind kind, PStringView name) : ExplorerItem(kind), name_(name) {}

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext&) override { return name_.ToString(); }
    std::string GetValueText(const ExplorerContext& context) override;
    int16_t GetIconNumber() const override;

private:
    PString80 name_;
};

// Kind 11: a process by number, with its running time and state.
class ProcessItem final : public ExplorerItem {
public:
    explicit ProcessItem(int16_t number) : ExplorerItem(ExplorerKind::Process), number_(number) {}

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    int16_t GetIconNumber() const override { return 874; }

private:
    int16_t number_;
};

ExplorerItemRef NewCategoryItem(ExplorerCategory category);
// The kinds of objects that categories list, made empty for a row stream; null for others.
ExplorerItemRef NewObjectItem(ExplorerKind kind);

// The full tree of the explorer at the top level of the pane.
void FillExplorerTree(ExplorerTree& tree);
// Makes the rows of a new watch list present, adding those that are missing, and selects none.
void ResetWatchList(ExplorerTree& tree);
// The first row anywhere in the tree whose item is the same as `item`; kNoExplorerRow for none.
ExplorerRow FindItemRow(ExplorerTree& tree, const ExplorerItem& item);
// The row of the item, appended at the top level when it is missing; a new category gets its
// fixed rows.
ExplorerRow FindOrInsertItem(ExplorerTree& tree, const ExplorerItemRef& item);

}  // namespace kz
