#include "db/engine/storage/tree_cursor.h"

#include <algorithm>

#include "db/engine/errors.h"

namespace kz::storage {

bool TreeCursor::Seek(std::string_view key) {
    const Frame* leaf = SearchSameLeaf(key);
    Cell cell;
    const bool found = Settle(leaf ? leaf : Descend(key), Direction::Forward, cell);
    if (found && CompareKeys(cell.key, key) < 0) Fail(kDataDamaged);
    return Arrive(found ? &cell : nullptr);
}

bool TreeCursor::SeekBefore(std::string_view key) {
    const Frame* leaf = Descend(key);
    if (leaf) --path_[0].index;
    Cell cell;
    return Arrive(Settle(leaf, Direction::Backward, cell) ? &cell : nullptr);
}

bool TreeCursor::Next() {
    return Move(Direction::Forward);
}

bool TreeCursor::Previous() {
    return Move(Direction::Backward);
}

bool TreeCursor::Move(Direction direction) {
    const bool current = IsFresh();
    const Frame* leaf = current ? Fetch(0) : Descend(Key());
    if (!leaf) return Arrive(nullptr);
    // If our key has been removed, the place where it was is already that of the next one.
    if (current || direction == Direction::Backward ||
        Node(*leaf).HasKeyAt(path_[0].index, Key())) {
        path_[0].index += static_cast<int>(direction);
    }
    Cell cell;
    const bool found = Settle(leaf, direction, cell);
    // Keys out of order could send a walk round in circles.
    if (found && CompareKeys(cell.key, Key()) * static_cast<int>(direction) <= 0) {
        Fail(kDataDamaged);
    }
    return Arrive(found ? &cell : nullptr);
}

const Frame* TreeCursor::Fetch(int level) {
    if (error_) return nullptr;
    return FetchNode(*tree_.pager, path_[static_cast<size_t>(level)].page, tree_.use, level, error_,
                     level == 0 ? leafResidence_ : Residence::Keep);
}

const Frame* TreeCursor::Descend(std::string_view key) {
    if (error_) return nullptr;
    const Frame* frame = FetchNode(*tree_.pager, tree_.root, tree_.use, kAnyLevel, error_);
    if (!frame) return nullptr;
    rootLevel_ = Node(*frame).Level();
    path_[static_cast<size_t>(rootLevel_)].page = tree_.root;
    for (int level = rootLevel_; level > 0; --level) {
        const Node node(*frame);
        const int child = path_[static_cast<size_t>(level)].index = node.ChildFor(key);
        path_[static_cast<size_t>(level - 1)].page = node.Child(child);
        if (!(frame = Fetch(level - 1))) return nullptr;
    }
    path_[0].index = Node(*frame).LowerBound(key);
    return frame;
}

// Seeks in ascending order mostly stay in one leaf, and often want the very next entry.
const Frame* TreeCursor::SearchSameLeaf(std::string_view key) {
    if (!IsFresh() || CompareKeys(key, Key()) <= 0) return nullptr;
    const Frame* frame = Fetch(0);
    if (!frame) return nullptr;
    const Node leaf(*frame);
    int& index = path_[0].index;
    if (leaf.HasKeyAt(index + 1, key)) {
        ++index;
        return frame;
    }
    if (CompareKeys(key, leaf.Key(leaf.Count() - 1)) > 0) return nullptr;
    index = leaf.LowerBound(key);
    return frame;
}

// Climbs to the nearest node with a further child that way, and goes down that child's near edge.
const Frame* TreeCursor::CrossToLeaf(Direction direction) {
    const Frame* frame = nullptr;
    int level = 1;
    for (;; ++level) {
        if (level > rootLevel_ || !(frame = Fetch(level))) return nullptr;
        const int child = path_[static_cast<size_t>(level)].index += static_cast<int>(direction);
        if (child >= 0 && child <= Node(*frame).Count()) break;
    }
    for (; level > 0; --level) {
        Step& below = path_[static_cast<size_t>(level - 1)];
        below.page = Node(*frame).Child(path_[static_cast<size_t>(level)].index);
        if (!(frame = Fetch(level - 1))) return nullptr;
        const Node node(*frame);
        const int last = node.IsLeaf() ? node.Count() - 1 : node.Count();
        below.index = direction == Direction::Forward ? 0 : last;
    }
    return frame;
}

// The entry at the path's end or, when that lies outside the leaf, the nearest one that way.
bool TreeCursor::Settle(const Frame* leaf, Direction direction, Cell& cell) {
    for (; leaf; leaf = CrossToLeaf(direction)) {
        const Node node(*leaf);
        const int index = path_[0].index;
        if (index >= 0 && index < node.Count()) {
            cell = node.At(index);
            return true;
        }
    }
    return false;
}

bool TreeCursor::Arrive(const Cell* cell) {
    hasPath_ = cell && !error_;
    if (!hasPath_) return false;
    version_ = tree_.pager->Version();
    keySize_ = cell->key.size();
    std::ranges::copy(cell->key, key_.begin());
    value_ = cell->value;
    return true;
}

}  // namespace kz::storage
