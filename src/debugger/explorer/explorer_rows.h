// The rows of an explorer pane as a tree in memory: each row holds its item, its flags and its
// children in order. Every row is typed, a holder of its item; the pane that draws the rows reads
// them in tree order. Row numbers are never reused while the tree lives.
//
// The context (frame and display flags) is the owner's: the tree asks for it whenever an item
// needs it. Nothing here yields, except the items' own expansion, which may evaluate code.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "debugger/explorer/explorer_item.h"

namespace kz {

class ExplorerRowTree final : public ExplorerTree {
public:
    // Without a provider the context is empty.
    explicit ExplorerRowTree(std::function<ExplorerContext()> context = {})
        : context_(std::move(context)) {}

    ExplorerRow InsertItemRow(ExplorerRow parent, ExplorerRow after,
                              const ExplorerItemRef& item) override;
    void DeleteRowChildren(ExplorerRow row) override;
    ExplorerItem* RowItem(ExplorerRow row) override;
    uint32_t RowFlags(ExplorerRow row) override;
    void SetRowFlags(ExplorerRow row, uint32_t flags) override;
    void CollapseRow(ExplorerRow row) override;
    ExplorerRow FirstChildRow(ExplorerRow row) override;
    ExplorerRow NextSiblingRow(ExplorerRow row) override;
    void SuspendRedraw() override { ++suspended_; }
    void ResumeRedraw() override { --suspended_; }
    ExplorerContext Context() override { return context_ ? context_() : ExplorerContext{}; }

    // Marks the row expanded and lets its item add its children.
    void ExpandRow(ExplorerRow row);
    void DeleteRow(ExplorerRow row);
    void DeleteAllRows();
    bool HasRow(ExplorerRow row) const { return rows_.contains(row); }
    ExplorerRow ParentRow(ExplorerRow row) const;
    // The rows that show: the top level, and the children of expanded rows, in tree order, with
    // their depth.
    struct ShownRow {
        ExplorerRow row;
        int depth;
    };
    std::vector<ShownRow> ShownRows() const;
    size_t CountRows() const { return rows_.size(); }
    // Each change to the rows makes it grow.
    uint64_t ChangeCount() const { return changes_; }

    // For the tests: the names of the row's children, or of the top level.
    std::vector<std::string> ChildNames(ExplorerRow row = kTopLevel);

private:
    struct Row {
        ExplorerItemRef item;
        uint32_t flags = 0;
        ExplorerRow parent = kTopLevel;
        std::vector<ExplorerRow> children;
    };

    std::vector<ExplorerRow>& Children(ExplorerRow row);
    const std::vector<ExplorerRow>& Children(ExplorerRow row) const;
    void AddShown(ExplorerRow parent, int depth, std::vector<ShownRow>& shown) const;

    std::function<ExplorerContext()> context_;
    std::map<ExplorerRow, Row> rows_;
    std::vector<ExplorerRow> top_;
    ExplorerRow next_ = 1;
    int suspended_ = 0;
    uint64_t changes_ = 0;
};

}  // namespace kz
