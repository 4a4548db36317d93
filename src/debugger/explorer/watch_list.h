// The watch entries of a process: the expressions that its debugger watches, each an explorer item
// that is read afresh whenever an entry is read. The list counts its changes, so that a view of it
// can tell whether what it shows is still the list's.
//
// Reading an entry evaluates its expression, which runs code and can yield; nothing else here
// does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debugger/explorer/explorer_item.h"

namespace kz {

// What an entry is when read: the text and kind of its expression and, when it is an array, the
// index of the last element that a view shows (-1 for a value that is not an array).
struct WatchEntry {
    std::string text;
    ExplorerKind kind = ExplorerKind::Expression;
    int32_t lastElement = -1;
};

class WatchList {
public:
    // The element rows of a view stop here, so that an element's number fits its row reference.
    static constexpr int32_t kMostElements = 255;

    size_t Count() const { return entries_.size(); }
    uint32_t GetChangeCount() const { return changes_; }
    void Add(ExplorerItemRef item);
    // Past the end: nothing.
    void Remove(size_t index);
    void Clear();
    // Empty past the end.
    ExplorerItemRef Item(size_t index) const;
    // None past the end. Evaluates the expression.
    std::optional<WatchEntry> Read(size_t index, const ExplorerContext& context) const;
    // A new item for the element of the entry's array; empty when the entry is not an array.
    ExplorerItemRef ElementItem(size_t index, int32_t element) const;

private:
    std::vector<ExplorerItemRef> entries_;
    uint32_t changes_ = 0;
};

// The running process's list, which ends with the process.
WatchList& RunningWatchList();

}  // namespace kz
