// The watch list pane: the running process's watch entries in a tree list, one row for each watch
// with its expression's text and, below a watch whose value is an array, one row for each element,
// named by its index in braces and showing its value. The user types an element's new value in
// place, drags an element out (as an explorer item or as text) and opens a watch or an element
// with a double click, which the pane's listener hears as a command:
//
//   kOpenWatch    the watch's index (value); the item is at RunningWatchList().Item(index)
//   kOpenElement  a new hold on an explorer item of the element (value: ExplorerItemRef*),
//                 which the listener takes and deletes
//
// A row's reference (the view's user data) is the watch's index in the high 16 bits and, in the
// low 16 bits, 0 for the watch's row or 1 + the element's index for an element's row.
//
// The rows are made again when the list's change count is no longer the one they were made at.
// Rebuilding and the texts of element rows evaluate expressions, which can yield.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/toolkit/kit/list_items.h"

namespace kz {

class WatchList;

namespace watch_command {
constexpr int32_t kOpenWatch = 9;
constexpr int32_t kOpenElement = 10;
}  // namespace watch_command

// The drag flavour of an explorer item: a block of 4 bytes that holds an ExplorerItem* (held once
// for the drag) until the drag data is disposed of.
constexpr FourCharCode kExplorerItemFlavor = "dWtc"_code;

struct WatchRow {
    int32_t watch = 0;
    int32_t element = -1;  // -1 for the watch's own row

    int32_t Reference() const { return (watch << 16) | (element + 1); }
    static WatchRow FromReference(int32_t reference);
    bool IsElement() const { return element >= 0; }
};

class WatchListPane final : public ListTreeViewItem {
public:
    explicit WatchListPane(WatchList& list);
    ~WatchListPane() override;

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void AddDragFlavors(Point point, DragRecord& drag) override;
    bool GetDragData(FourCharCode flavor, void*& data, int32_t& length) override;
    void DisposeDragData(FourCharCode flavor, void* data) override;
    // A click anywhere in a row's name column chooses the row. Can yield as the view's click.
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool DoubleClicked(Point point, EventModifiers modifiers) override;
    void GetColumnTitles(PString63& first, PString63& second) override;

    // Where double clicks go; none by default.
    void SetListener(Listener* listener) { listener_ = listener; }
    // Rebuilds when the list changed since the rows were made; answers whether it did.
    bool Refresh();
    void ClearRows();
    // The row of a view item; none for an item the view does not have.
    std::optional<WatchRow> RowOf(HierItemId item) const;
    // What the view asks and tells of the rows.
    bool Notice(HierViewNotice& notice, HierViewCode code);

private:
    Point OntoRowName(Point point) const;
    void Rebuild();
    bool IsCurrent() const;
    HierItemId DraggedItem() const;

    WatchList& list_;
    Listener* listener_ = nullptr;
    uint32_t builtAt_ = 0;
};

}  // namespace kz
