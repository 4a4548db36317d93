/*
 * Keeps the watched items in order and counts changes: a null add or a remove past the end leaves
 * the count alone, while a clear always moves it. Reads go to the stored item itself, but element
 * rows get a copy.
 */
#include "debugger/explorer/watch_list.h"

#include <algorithm>

#include "debugger/call_chain.h"
#include "debugger/explorer/value_items.h"
#include "shell/processes/process_record.h"

namespace kz {

void WatchList::Add(ExplorerItemRef item) {
    if (!item) return;
    entries_.push_back(std::move(item));
    ++changes_;
}

void WatchList::Remove(size_t index) {
    if (index >= entries_.size()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    ++changes_;
}

void WatchList::Clear() {
    entries_.clear();
    ++changes_;
}

ExplorerItemRef WatchList::Item(size_t index) const {
    return index < entries_.size() ? entries_[index] : ExplorerItemRef();
}

std::optional<WatchEntry> WatchList::Read(size_t index, const ExplorerContext& context) const {
    if (index >= entries_.size()) return std::nullopt;
    ExplorerItem& item = *entries_[index];
    // The clamp leaves -1 for a non-array as it is; a last element of 1000 becomes 254.
    return WatchEntry{.text = item.GetNameText(context),
                      .kind = item.Kind(),
                      .lastElement = std::min(LastElementIndex(item, context), kMostElements - 1)};
}

ExplorerItemRef WatchList::ElementItem(size_t index, int32_t element) const {
    if (index >= entries_.size()) return {};
    // Setting the index on the entry itself would turn the whole watch into one element.
    ExplorerItemRef item = entries_[index]->Clone();
    if (item) item->SetElementIndex(element);
    return item;
}

WatchList& RunningWatchList() {
    return CurrentProcess->debugger->watches;
}

}  // namespace kz
