/*
 * Changes, drops and checks a tree. Put and Remove first have a Path walk from the root to a leaf,
 * noting and pinning each node on the way; they then edit the leaf, and splits or merges climb
 * back along the noted steps. A failure can come after some nodes have been rewritten, so the
 * surrounding Pager::Change is what restores the tree. Drop and Check need no path and visit the
 * nodes recursively.
 */
#include "db/engine/storage/tree.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <string>

#include "db/engine/errors.h"
#include "platform/check.h"

namespace kz::storage {
namespace {

// Well below the half that a split usually leaves in each node, so a few removals after a split do
// not lead straight to a merge.
constexpr size_t kRunningLow = Node::kCapacity / 4;
// A merged node keeps some room, or the next insertion would split it again.
constexpr size_t kMergedAtMost = Node::kCapacity * 7 / 8;

// The span points at `child` itself, which must outlive the cell made from it.
ByteSpan AsValue(const PageId& child) {
    return {reinterpret_cast<const uint8_t*>(&child), sizeof child};
}

size_t CostOf(std::span<const Cell> cells) {
    return std::accumulate(cells.begin(), cells.end(), size_t{0},
                           [](size_t sum, const Cell& cell) { return sum + cell.Cost(); });
}

// The shortest key above `left` that is not above `right`.
std::string_view SeparatorBetween(std::string_view left, std::string_view right) {
    // For "apple" and "apricot" two characters agree, so the result is "apr". `left` must be the
    // smaller key: then `right` has at least one more character after the common part. The result
    // is a view into `right`.
    const auto common = std::ranges::mismatch(left, right).in2 - right.begin();
    return right.substr(0, static_cast<size_t>(common) + 1);
}

// The nodes from the root down to the leaf in which a key belongs, and the changes that start
// there and work their way up.
class Path {
public:
    explicit Path(const Tree& tree) : tree_(tree), pager_(*tree.pager) {}

    // Depths count from the root down and levels from the leaves up. The root may have any level,
    // but each child must be exactly one below its parent. Can run only once for a Path, as
    // `leaf_` is not reset.
    ResultCode Descend(std::string_view key) {
        PageId page = tree_.root;
        for (int level = kAnyLevel;; ++leaf_) {
            ResultCode error = kNoError;
            Step& step = steps_[leaf_];
            step.page = PinnedPage(FetchNode(pager_, page, tree_.use, level, error));
            if (!step.page) return error;
            const Node node(*step.page);
            step.index = node.IsLeaf() ? node.LowerBound(key) : node.ChildFor(key);
            if (node.IsLeaf()) return kNoError;
            page = node.Child(step.index);
            level = node.Level() - 1;
        }
    }

    ResultCode Put(const Cell& cell) {
        NodeEditor leaf = NodeAt(leaf_);
        const int index = steps_[leaf_].index;
        if (leaf.HasKeyAt(index, cell.key)) {
            // Storing the same value again edits no page.
            if (std::ranges::equal(leaf.At(index).value, cell.value)) return kNoError;
            leaf.Remove(index);
        }
        // Removing the old cell moved the next one into its place, so the noted index is still
        // right. A longer value may still cause a split.
        return Insert(leaf_, cell);
    }

    ResultCode Remove(std::string_view key) {
        NodeEditor leaf = NodeAt(leaf_);
        if (!leaf.HasKeyAt(steps_[leaf_].index, key)) return kNoError;
        leaf.Remove(steps_[leaf_].index);
        // A merge takes a cell from the parent, which may then run low itself, so the climb goes
        // on until a node is full enough or the root is reached.
        for (size_t depth = leaf_; depth > 0 && NodeAt(depth).Used() < kRunningLow; --depth) {
            if (const ResultCode error = MergeWithSibling(depth)) return error;
        }
        return ShortenTree();
    }

private:
    struct Step {
        PinnedPage page;
        // The child taken or, in the leaf, the key's place.
        int index = 0;
    };

    NodeEditor NodeAt(size_t depth) { return {pager_, *steps_[depth].page}; }

    ResultCode Insert(size_t depth, const Cell& cell) {
        NodeEditor node = NodeAt(depth);
        if (!node.HasRoomFor(cell)) return Split(depth, cell);
        node.Insert(steps_[depth].index, cell);
        return kNoError;
    }

    // True when the new cell comes after everything in the tree, as with keys in ascending order:
    // the last child was taken at each step and the place is behind the last cell.
    bool IsAtEndOfTree(size_t depth) {
        for (size_t above = 0; above <= depth; ++above) {
            if (steps_[above].index != NodeAt(above).Count()) return false;
        }
        return true;
    }

    // How many of the cells stay in the left node: at least one, and never all.
    size_t ChooseSplit(size_t depth, std::span<const Cell> cells) {
        const size_t half = CostOf(cells) / 2;
        const size_t filled = Node::kCapacity * static_cast<size_t>(tree_.fill) / Tree::kFull;
        // Later ascending keys all go to the right node, so the left one may be filled to `fill`
        // 64ths instead of being left half empty.
        const size_t target = IsAtEndOfTree(depth) ? std::max(half, filled) : half;
        size_t count = 1;
        // Four cells of cost 40 have a target of 80: the second brings the sum to 80 and stays,
        // the third would make 120, so two are kept. With a target of 160 the loop's limit stops
        // at three, leaving one for the right. Needs at least two cells.
        for (size_t used = cells[0].Cost(); count + 1 < cells.size(); ++count) {
            used += cells[count].Cost();
            if (used > target) break;
        }
        return count;
    }

    ResultCode Split(size_t depth, const Cell& added) {
        NodeEditor node = NodeAt(depth);
        const int level = node.Level();
        const bool isRoot = depth == 0;
        // Only a root split makes the tree deeper, and `steps_` has room for kMaxTreeDepth nodes.
        if (isRoot && level + 1 == kMaxTreeDepth) return kTableFull;
        std::vector<Cell> all = CellsOf(node);
        all.insert(all.begin() + steps_[depth].index, added);
        const std::span<const Cell> cells = all;
        const size_t kept = ChooseSplit(depth, cells);

        const PinnedPage right = pager_.Allocate(tree_.use);
        // The root must keep its page, so both halves of it move to new pages. Any other node
        // stays where it is as the left half.
        const PinnedPage left =
            isRoot ? pager_.Allocate(tree_.use) : PinnedPage(&*steps_[depth].page);
        if (!right || !left) return kMemoryFull;

        // Above the leaves, the first cell that is not kept moves up.
        std::string separator;
        if (level == 0) {
            separator = SeparatorBetween(cells[kept - 1].key, cells[kept].key);
            NodeEditor(pager_, *right).Rebuild(level, kNoPage, cells.subspan(kept));
        } else {
            separator = cells[kept].key;
            // The cell that moves up leaves its child behind, which becomes the first child of the
            // right node.
            const auto firstChild = LoadInteger<PageId>(cells[kept].value.data());
            NodeEditor(pager_, *right).Rebuild(level, firstChild, cells.subspan(kept + 1));
        }
        NodeEditor(pager_, *left).Rebuild(level, node.Child(0), cells.first(kept));

        const Cell link{separator, AsValue(right->page)};
        // If the way down went through child 2, the link becomes the parent's cell 2: the left
        // node is still child 2 and the right one becomes child 3. The parent may have to split in
        // turn.
        if (!isRoot) return Insert(depth - 1, link);
        node.Rebuild(level + 1, left->page, {&link, 1});
        return kNoError;
    }

    ResultCode MergeWithSibling(size_t depth) {
        const int child = steps_[depth - 1].index;
        const int cellsInParent = NodeAt(depth - 1).Count();
        ResultCode error = kNoError;
        if (child > 0) error = Merge(depth, child - 1);
        // Merge also succeeds when the nodes do not fit together, so only the parent's cell count
        // tells whether it joined them. After a merge `child` no longer fits the parent and must
        // not be used again.
        const bool merged = NodeAt(depth - 1).Count() != cellsInParent;
        if (!error && !merged && child < cellsInParent) error = Merge(depth, child);
        return error;
    }

    // Joins the children on either side of the parent's cell, if they fit into one node.
    ResultCode Merge(size_t depth, int separator) {
        NodeEditor parent = NodeAt(depth - 1);
        const int level = parent.Level() - 1;
        ResultCode error = kNoError;
        const PinnedPage left(FetchNode(pager_, parent.Child(separator), tree_.use, level, error));
        if (!left) return error;
        const PinnedPage right(
            FetchNode(pager_, parent.Child(separator + 1), tree_.use, level, error));
        if (!right) return error;

        NodeEditor target(pager_, *left);
        const Node source(*right);
        const PageId firstChild = source.Child(0);
        // Above the leaves, the parent's key comes down between the two halves and leads to the
        // right node's first child, which has no key of its own.
        const Cell link{parent.Key(separator), AsValue(firstChild)};
        const size_t used = target.Used() + source.Used() + (level == 0 ? 0 : link.Cost());
        const bool oneIsEmpty = target.Count() == 0 || source.Count() == 0;
        // An empty node may join a neighbour up to the full capacity, as keeping it apart gains
        // nothing.
        if (used > (oneIsEmpty ? Node::kCapacity : kMergedAtMost)) return kNoError;

        std::vector<Cell> cells = CellsOf(target);
        if (level != 0) cells.push_back(link);
        std::ranges::copy(CellsOf(source), std::back_inserter(cells));
        target.Rebuild(level, target.Child(0), cells);
        pager_.Free(right->page);
        // This cell pointed to the right node; the left one, now holding everything, stays the
        // child before it.
        parent.Remove(separator);
        return kNoError;
    }

    // A root with a single child takes that child's place.
    ResultCode ShortenTree() {
        NodeEditor root = NodeAt(0);
        // The child's content is copied up so that the root keeps its page. The child may itself
        // have no cells, hence the loop.
        while (!root.IsLeaf() && root.Count() == 0) {
            ResultCode error = kNoError;
            const PinnedPage page(
                FetchNode(pager_, root.Child(0), tree_.use, root.Level() - 1, error));
            if (!page) return error;
            const Node child(*page);
            root.Rebuild(child.Level(), child.Child(0), CellsOf(child));
            pager_.Free(page->page);
        }
        return kNoError;
    }

    const Tree& tree_;
    Pager& pager_;
    std::array<Step, kMaxTreeDepth> steps_;
    size_t leaf_ = 0;
};

ResultCode DropNode(const Tree& tree, PageId page, int level) {
    // Freeing comes first because a freed page can still be read until the change ends, and so a
    // node known to be a leaf is never fetched.
    tree.pager->Free(page);
    if (level == 0) return kNoError;
    ResultCode error = kNoError;
    const PinnedPage pinned(FetchNode(*tree.pager, page, tree.use, level, error));
    if (!pinned) return error == kDataDamaged ? kNoError : error;
    const Node node(*pinned);
    for (int i = 0; !node.IsLeaf() && i <= node.Count() && !error; ++i) {
        error = DropNode(tree, node.Child(i), node.Level() - 1);
    }
    return error;
}

// `low` belongs to the range and `high` does not; without `high` there is no upper limit.
struct Bounds {
    std::string_view low;
    std::optional<std::string_view> high;
};

bool KeysAreInOrder(const Node& node, const Bounds& bounds) {
    if (node.Count() == 0) return true;
    for (int i = 1; i < node.Count(); ++i) {
        if (node.Key(i - 1) >= node.Key(i)) return false;
    }
    // The keys are strictly ascending by now, so the first and last stand for the rest.
    return node.Key(0) >= bounds.low && (!bounds.high || node.Key(node.Count() - 1) < *bounds.high);
}

ResultCode CheckNode(const Tree& tree, PageId page, int level, const Bounds& bounds,
                     const std::function<bool(PageId)>& visit) {
    ResultCode error = kNoError;
    const PinnedPage pinned(FetchNode(*tree.pager, page, tree.use, level, error));
    if (!pinned) return error;
    const Node node(*pinned);
    // A page met twice counts as damage, which also ends a walk through nodes that point back at
    // each other.
    if (!visit(page) || !KeysAreInOrder(node, bounds)) return kDataDamaged;
    for (int i = 0; !node.IsLeaf() && i <= node.Count() && !error; ++i) {
        // With the keys "g" and "p", child 0 must stay below "g", child 1 runs from "g" to below
        // "p", and child 2 starts at "p". The bounds are views of this node's keys, so it stays
        // pinned during the recursion.
        const Bounds inner{i == 0 ? bounds.low : node.Key(i - 1),
                           i == node.Count() ? bounds.high : node.Key(i)};
        error = CheckNode(tree, node.Child(i), node.Level() - 1, inner, visit);
    }
    return error;
}

}  // namespace

ResultCode Tree::Create() {
    const PinnedPage page = pager->Allocate(use);
    if (!page) return kMemoryFull;
    // An empty tree is a single leaf without cells. `root` is left alone if no page could be had.
    NodeEditor(*pager, *page).Rebuild(0, kNoPage, {});
    root = page->page;
    return kNoError;
}

ResultCode Tree::Drop() const {
    return DropNode(*this, root, kAnyLevel);
}

ResultCode Tree::Put(std::string_view key, ByteSpan value) const {
    KZ_ASSERT(key.size() <= kMaxKeySize && value.size() <= kMaxValueSize);
    Path path(*this);
    if (const ResultCode error = path.Descend(key)) return error;
    return path.Put({key, value});
}

ResultCode Tree::Remove(std::string_view key) const {
    Path path(*this);
    if (const ResultCode error = path.Descend(key)) return error;
    return path.Remove(key);
}

ResultCode Tree::Check(const std::function<bool(PageId)>& visit) const {
    return CheckNode(*this, root, kAnyLevel, {}, visit);
}

}  // namespace kz::storage
