/*
 * Keeps stored records and those of a transaction in two bit arrays, each counted from its own
 * zero, and picks the array by the record number. A bit's word index is absolute; taking `first`
 * from it gives the slot in `words`, and the summary is numbered by slot. Whatever writes a word
 * must keep the summary and count_ in step: adding and removing adjust them, while Combine works
 * both out anew.
 */
#include "db/engine/selections/record_bitmap.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "platform/check.h"

namespace kz {
namespace {

using Words = std::vector<uint64_t>;
constexpr size_t kWordBits = 64;

// The transaction record kFirstTransactionRecord + 5 and the stored record 5 both give bit 5, so
// the caller must pick the array by the same test.
size_t BitOf(RecordNumber record) {
    return static_cast<size_t>(IsTransactionRecord(record) ? record - kFirstTransactionRecord
                                                           : record);
}

// Only the place within a word counts, so a bit number and a slot number both do: 70 gives 1 << 6.
uint64_t MaskOf(size_t bit) {
    return uint64_t{1} << bit % kWordBits;
}

size_t WordsFor(size_t bits) {
    return (bits + kWordBits - 1) / kWordBits;
}

int32_t CountBits(const Words& words) {
    int32_t count = 0;
    for (const uint64_t word : words) {
        if (word != 0) count += std::popcount(word);
    }
    return count;
}

// The lowest set bit that is `from` or more, or none.
std::optional<size_t> NextBit(const Words& words, size_t from) {
    // Hides the bits below `from` in its own word only: from 70, word 1 is searched from bit 6 on,
    // and later words whole.
    uint64_t wanted = ~(MaskOf(from) - 1);
    for (size_t i = from / kWordBits; i < words.size(); ++i, wanted = ~uint64_t{0}) {
        if (const uint64_t bits = words[i] & wanted) {
            return i * kWordBits + static_cast<size_t>(std::countr_zero(bits));
        }
    }
    return std::nullopt;
}

}  // namespace

bool RecordBitmap::Bits::Contains(size_t bit) const {
    return (WordAt(bit / kWordBits) & MaskOf(bit)) != 0;
}

uint64_t RecordBitmap::Bits::WordAt(size_t index) const {
    return index >= first && index - first < words.size() ? words[index - first] : 0;
}

void RecordBitmap::Bits::Mark(size_t index) {
    summary[(index - first) / kWordBits] |= MaskOf(index - first);
}

bool RecordBitmap::Bits::Add(size_t bit) {
    const size_t index = bit / kWordBits;
    // Room comes first: Word checks no bounds, and growing may move the words, so the reference is
    // taken afterwards.
    Cover(index, index + 1);
    uint64_t& word = Word(index);
    if (word & MaskOf(bit)) return false;
    word |= MaskOf(bit);
    Mark(index);
    return true;
}

void RecordBitmap::Bits::Cover(size_t low, size_t high) {
    if (low >= high) return;
    if (words.empty()) {
        first = low;
        words.assign(high - low, 0);
        summary.assign(WordsFor(words.size()), 0);
        return;
    }
    if (low < first) {
        // Room below too, so that members added downwards move the words a few times only.
        const size_t added = std::max(first - low, std::min(words.size(), first));
        // With 10 words from index 100, asking for index 98 adds 10 words and not 2, and `first`
        // becomes 90. The addition is never more than `first`, which therefore cannot wrap below
        // 0.
        words.insert(words.begin(), added, 0);
        first -= added;
        // The old words are now in higher slots, so their summary bits are misplaced. Growing at
        // the top moves no slot and needs only new zeros.
        Resummarize();
    }
    if (high > first + words.size()) {
        words.resize(high - first);
        summary.resize(WordsFor(words.size()));
    }
}

int32_t RecordBitmap::Bits::NextFrom(size_t bit) const {
    if (words.empty()) return kNoRecord;
    bit = std::max(bit, first * kWordBits);
    const size_t index = bit / kWordBits - first;
    if (index >= words.size()) return kNoRecord;
    if (const uint64_t rest = words[index] & ~(MaskOf(bit) - 1)) {
        return static_cast<int32_t>((first + index) * kWordBits) + std::countr_zero(rest);
    }
    const std::optional<size_t> next = NextBit(summary, index + 1);
    if (!next) return kNoRecord;
    // This relies on the summary marking no empty word: countr_zero of 0 is 64, which would give a
    // bit of the next word.
    return static_cast<int32_t>((first + *next) * kWordBits) + std::countr_zero(words[*next]);
}

void RecordBitmap::Bits::Resummarize() {
    summary.assign(WordsFor(words.size()), 0);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != 0) summary[i / kWordBits] |= MaskOf(i);
    }
}

bool RecordBitmap::Contains(RecordNumber record) const {
    if (record < 0) return false;
    return (IsTransactionRecord(record) ? created_ : stored_).Contains(BitOf(record));
}

void RecordBitmap::Add(RecordNumber record) {
    KZ_ASSERT(record >= 0);
    count_ += (IsTransactionRecord(record) ? created_ : stored_).Add(BitOf(record));
}

// Both ends must lie on the same side of kFirstTransactionRecord, since `first` alone picks the
// array that is filled.
void RecordBitmap::AddRange(RecordNumber first, RecordNumber end) {
    if (first >= end) return;
    // Puts in the last number, so that the loop can stop short of it. For 60 up to 200, the loop
    // sets 60 to 63 singly, words 1 and 2 whole, then 192 to 198 singly; 199 is in already.
    Add(end - 1);
    Bits& bits = IsTransactionRecord(first) ? created_ : stored_;
    bits.Cover(BitOf(first) / kWordBits, BitOf(end - 1) / kWordBits + 1);
    for (size_t bit = BitOf(first), last = BitOf(end - 1); bit < last;) {
        const bool wholeWord = bit % kWordBits == 0 && bit + kWordBits <= last;
        uint64_t& word = bits.Word(bit / kWordBits);
        const uint64_t added = wholeWord ? ~uint64_t{0} : MaskOf(bit);
        // Counted before the merge, so that numbers already in the set are not counted twice.
        count_ += std::popcount(added & ~word);
        word |= added;
        bits.Mark(bit / kWordBits);
        bit += wholeWord ? kWordBits : 1;
    }
}

void RecordBitmap::Remove(RecordNumber record) {
    if (!Contains(record)) return;
    Bits& bits = IsTransactionRecord(record) ? created_ : stored_;
    const size_t bit = BitOf(record);
    const size_t index = bit / kWordBits - bits.first;
    // An emptied word must lose its summary bit, or NextFrom would stop at it.
    if ((bits.words[index] &= ~MaskOf(bit)) == 0) bits.summary[index / kWordBits] &= ~MaskOf(index);
    --count_;
}

void RecordBitmap::Clear() {
    stored_ = {};
    created_ = {};
    count_ = 0;
}

void RecordBitmap::Reserve(RecordNumber end) {
    if (end > 0 && !IsTransactionRecord(end)) stored_.Cover(0, WordsFor(static_cast<size_t>(end)));
}

int32_t RecordBitmap::Count() const {
    KZ_ASSERT(count_ == CountBits(stored_.words) + CountBits(created_.words));
    return count_;
}

size_t RecordBitmap::MemoryBytes() const {
    size_t words = 0;
    for (const Bits* bits : {&stored_, &created_})
        words += bits->words.capacity() + bits->summary.capacity();
    return words * sizeof(uint64_t);
}

RecordNumber RecordBitmap::NextFrom(RecordNumber from) const {
    if (!IsTransactionRecord(from)) {
        const RecordNumber stored = stored_.NextFrom(BitOf(std::max(from, 0)));
        if (stored != kNoRecord) return stored;
        from = kFirstTransactionRecord;
    }
    const int32_t created = created_.NextFrom(BitOf(from));
    return created == kNoRecord ? kNoRecord : kFirstTransactionRecord + created;
}

// Covers both ranges, even for an intersection, and takes a word that the other set lacks as 0.
// Words outside both ranges are not visited, so the operation must give 0 for two zeros.
template <typename Operation>
void RecordBitmap::Combine(const RecordBitmap& other, Operation operation) {
    for (auto [ours, theirs] :
         {std::pair(&stored_, &other.stored_), {&created_, &other.created_}}) {
        if (!theirs->words.empty())
            ours->Cover(theirs->first, theirs->first + theirs->words.size());
        Words& words = ours->words;
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = operation(words[i], theirs->WordAt(ours->first + i));
        }
        ours->Resummarize();
    }
    count_ = CountBits(stored_.words) + CountBits(created_.words);
}

void RecordBitmap::UniteWith(const RecordBitmap& other) {
    Combine(other, std::bit_or());
}

void RecordBitmap::IntersectWith(const RecordBitmap& other) {
    Combine(other, std::bit_and());
}

void RecordBitmap::Subtract(const RecordBitmap& other) {
    Combine(other, [](uint64_t ours, uint64_t theirs) { return ours & ~theirs; });
}

}  // namespace kz
