#include "db/engine/selections/record_bitmap.h"

#include <algorithm>
#include <bit>

#include "platform/check.h"

namespace kz {
namespace {

using Words = std::vector<uint64_t>;
constexpr size_t kWordBits = 64;

size_t BitOf(RecordNumber record) {
    return static_cast<size_t>(IsTransactionRecord(record) ? record - kFirstTransactionRecord
                                                           : record);
}

uint64_t MaskOf(size_t bit) {
    return uint64_t{1} << bit % kWordBits;
}

int32_t CountBits(const Words& words) {
    int32_t count = 0;
    for (const uint64_t word : words) {
        if (word != 0) count += std::popcount(word);
    }
    return count;
}

int32_t NextBit(const Words& words, size_t from) {
    uint64_t wanted = ~(MaskOf(from) - 1);
    for (size_t i = from / kWordBits; i < words.size(); ++i, wanted = ~uint64_t{0}) {
        if (const uint64_t bits = words[i] & wanted) {
            return static_cast<int32_t>(i * kWordBits) + std::countr_zero(bits);
        }
    }
    return kNoRecord;
}

template <typename Operation>
void Combine(Words& words, const Words& other, Operation operation) {
    words.resize(std::max(words.size(), other.size()));
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = operation(words[i], i < other.size() ? other[i] : 0);
    }
}

}  // namespace

bool RecordBitmap::Contains(RecordNumber record) const {
    if (record < 0) return false;
    const Words& words = IsTransactionRecord(record) ? created_ : stored_;
    const size_t bit = BitOf(record);
    return bit / kWordBits < words.size() && (words[bit / kWordBits] & MaskOf(bit)) != 0;
}

void RecordBitmap::Add(RecordNumber record) {
    KZ_ASSERT(record >= 0);
    Words& words = IsTransactionRecord(record) ? created_ : stored_;
    const size_t bit = BitOf(record);
    if (bit / kWordBits >= words.size()) words.resize(bit / kWordBits + 1);
    uint64_t& word = words[bit / kWordBits];
    count_ += (word & MaskOf(bit)) == 0;
    word |= MaskOf(bit);
}

void RecordBitmap::AddRange(RecordNumber first, RecordNumber end) {
    if (first >= end) return;
    Add(end - 1);
    Words& words = IsTransactionRecord(first) ? created_ : stored_;
    for (size_t bit = BitOf(first), last = BitOf(end - 1); bit < last;) {
        const bool wholeWord = bit % kWordBits == 0 && bit + kWordBits <= last;
        uint64_t& word = words[bit / kWordBits];
        const uint64_t added = wholeWord ? ~uint64_t{0} : MaskOf(bit);
        count_ += std::popcount(added & ~word);
        word |= added;
        bit += wholeWord ? kWordBits : 1;
    }
}

void RecordBitmap::Remove(RecordNumber record) {
    if (!Contains(record)) return;
    const size_t bit = BitOf(record);
    (IsTransactionRecord(record) ? created_ : stored_)[bit / kWordBits] &= ~MaskOf(bit);
    --count_;
}

void RecordBitmap::Clear() {
    stored_.clear();
    created_.clear();
    count_ = 0;
}

int32_t RecordBitmap::Count() const {
    KZ_ASSERT(count_ == CountBits(stored_) + CountBits(created_));
    return count_;
}

RecordNumber RecordBitmap::NextFrom(RecordNumber from) const {
    if (!IsTransactionRecord(from)) {
        const RecordNumber stored = NextBit(stored_, BitOf(std::max(from, 0)));
        if (stored != kNoRecord) return stored;
        from = kFirstTransactionRecord;
    }
    const int32_t created = NextBit(created_, BitOf(from));
    return created == kNoRecord ? kNoRecord : kFirstTransactionRecord + created;
}

void RecordBitmap::UniteWith(const RecordBitmap& other) {
    Combine(stored_, other.stored_, std::bit_or());
    Combine(created_, other.created_, std::bit_or());
    count_ = CountBits(stored_) + CountBits(created_);
}

void RecordBitmap::IntersectWith(const RecordBitmap& other) {
    Combine(stored_, other.stored_, std::bit_and());
    Combine(created_, other.created_, std::bit_and());
    count_ = CountBits(stored_) + CountBits(created_);
}

void RecordBitmap::Subtract(const RecordBitmap& other) {
    const auto without = [](uint64_t ours, uint64_t theirs) { return ours & ~theirs; };
    Combine(stored_, other.stored_, without);
    Combine(created_, other.created_, without);
    count_ = CountBits(stored_) + CountBits(created_);
}

}  // namespace kz
