// A place in a tree.
#pragma once

#include <array>
#include <optional>

#include "db/engine/storage/tree.h"

namespace kz::storage {

// A cursor pins nothing. It remembers its key, and finds its way back there when pages have changed
// since its last move, so it can be kept for as long as its tree exists.
//
// Every move answers whether it has arrived at an entry. When it has not, only a seek may follow.
class TreeCursor {
public:
    explicit TreeCursor(const Tree& tree) : tree_(tree) {}

    // To the first key that is not below `key`.
    bool Seek(std::string_view key);
    bool Find(std::string_view key) { return Seek(key) && Key() == key; }
    // To the last key that is below `key`.
    bool SeekBefore(std::string_view key);
    bool Next();
    bool Previous();

    std::string_view Key() const { return {key_.data(), keySize_}; }
    // Good until another page is read or any is changed.
    ByteSpan Value() const { return value_; }

    // Whether it is at an entry and no page has changed since it arrived.
    bool IsFresh() const { return hasPath_ && version_ == tree_.pager->Version(); }

    // How the leaves that it reads from now on are to be kept; the nodes above them are kept.
    void SetLeafResidence(Residence residence) { leafResidence_ = residence; }

    // The first failure; after it no move arrives anywhere.
    [[nodiscard]] ResultCode Error() const { return error_; }
    void Fail(ResultCode error) { error_ = error_ ? error_ : error; }

private:
    enum class Direction { Backward = -1, Forward = 1 };
    struct Step {
        PageId page;
        int index;
    };

    const Frame* Fetch(int level);
    const Frame* Descend(std::string_view key);
    const Frame* SearchSameLeaf(std::string_view key);
    const Frame* CrossToLeaf(Direction direction);
    // False when there is no entry that way.
    bool Settle(const Frame* leaf, Direction direction, Cell& cell);
    // Null for none.
    bool Arrive(const Cell* cell);
    bool Move(Direction direction);

    Tree tree_;
    // By level: the leaf is first.
    std::array<Step, kMaxTreeDepth> path_;
    int rootLevel_ = 0;
    bool hasPath_ = false;
    uint64_t version_ = 0;

    std::array<char, kMaxKeySize> key_;
    size_t keySize_ = 0;
    ByteSpan value_;
    ResultCode error_ = kNoError;
    Residence leafResidence_ = Residence::Keep;
};

}  // namespace kz::storage
