// An ordered map from short keys to short values, kept in pages: a B+ tree. The records, the
// indexes and the catalog are all made of these.
//
// The root stays on one page for life, so that page's number names the tree. All leaves are equally
// deep. Nodes are merged when they run low, but any node may be nearly or wholly empty.
#pragma once

#include <functional>

#include "db/engine/storage/tree_node.h"

namespace kz::storage {

// Only names the tree, so copies are free. Whatever changes it must run inside a Pager::Change,
// and a failure must fail that change.
struct Tree {
    static constexpr int kFull = 64;

    Pager* pager = nullptr;
    PageId root = kNoPage;
    PageUse use = PageUse::Bookkeeping;
    // How full, in 64ths, to leave the nodes when keys arrive in ascending order.
    int fill = kFull;

    // Makes an empty tree and sets `root`.
    [[nodiscard]] ResultCode Create();
    // Frees its pages. Those below a damaged node cannot be found, and stay allocated.
    [[nodiscard]] ResultCode Drop() const;

    // Adds the key, or replaces its value. Neither may point into a page.
    [[nodiscard]] ResultCode Put(std::string_view key, ByteSpan value = {}) const;
    // A key that is not there is no failure.
    [[nodiscard]] ResultCode Remove(std::string_view key) const;

    // Reads every node, telling `visit` its page, and makes sure that the keys are in order.
    // `visit` answers false for a page that it has met before.
    [[nodiscard]] ResultCode Check(const std::function<bool(PageId)>& visit) const;
};

}  // namespace kz::storage
