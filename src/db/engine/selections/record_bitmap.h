// A set of one table's record numbers, a bit for each. It grows as needed, and takes the numbers
// of a transaction's records like any others. Its words run from the lowest member's to the
// highest's, so that a set of a few neighbours is small wherever they lie. A summary with a bit for
// each word says which words have members, so that walking a large, sparse set costs about as much
// as its members.
#pragma once

#include <cstdint>
#include <vector>

#include "db/engine/numbers.h"

namespace kz {

class RecordBitmap {
public:
    // False for a negative number.
    bool Contains(RecordNumber record) const;
    void Add(RecordNumber record);
    // The numbers from `first` up to but not including `end`.
    void AddRange(RecordNumber first, RecordNumber end);
    void Remove(RecordNumber record);
    void Clear();
    // Makes room for the numbers below `end`, so that adding them in any order does not move the
    // bits again.
    void Reserve(RecordNumber end);

    int32_t Count() const;
    // What its words take in memory.
    size_t MemoryBytes() const;
    // The lowest member that is `from` or more; kNoRecord when there is none.
    RecordNumber NextFrom(RecordNumber from) const;

    // For range-for loops, in ascending order. Members may be removed meanwhile.
    struct Iterator {
        const RecordBitmap* bitmap;
        RecordNumber record;

        RecordNumber operator*() const { return record; }
        void operator++() { record = bitmap->NextFrom(record + 1); }
        bool operator==(const Iterator&) const = default;
    };
    Iterator begin() const { return {this, NextFrom(0)}; }
    Iterator end() const { return {this, kNoRecord}; }

    void UniteWith(const RecordBitmap& other);
    void IntersectWith(const RecordBitmap& other);
    void Subtract(const RecordBitmap& other);

private:
    using Words = std::vector<uint64_t>;
    struct Bits {
        // words[i] holds the bits of word first + i.
        size_t first = 0;
        Words words;
        // Bit i is set when words[i] is not 0.
        Words summary;

        bool Contains(size_t bit) const;
        // Whether it was not there yet.
        bool Add(size_t bit);
        // Makes room for the words from `low` up to but not including `high`.
        void Cover(size_t low, size_t high);
        // 0 outside the words.
        uint64_t WordAt(size_t index) const;
        uint64_t& Word(size_t index) { return words[index - first]; }
        void Mark(size_t index);
        int32_t NextFrom(size_t bit) const;
        void Resummarize();
    };

    template <typename Operation>
    void Combine(const RecordBitmap& other, Operation operation);

    Bits stored_;
    // Bit 0 is kFirstTransactionRecord.
    Bits created_;
    // Of the bits set in both, kept up to date so that counting a large, sparse bitmap is free.
    int32_t count_ = 0;
};

}  // namespace kz
