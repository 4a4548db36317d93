/*
 * Maps record numbers to tree keys and back, and reads and writes records that may be split into
 * pieces. Both ways of moving the cursor, by Find and by SeekFrom, end in Take, which checks the
 * key and puts the bytes together.
 */
#include "db/engine/store/record_tree.h"

#include "db/engine/errors.h"

namespace kz::storage {

// Big-endian bytes sort as the numbers do: 255 ends in 00 FF and 256 in 01 00. SeekFrom relies on
// this.
std::string RecordTree::KeyOf(RecordNumber record) const {
    std::string key = prefix;
    AppendBigEndian(key, static_cast<uint32_t>(record));
    return key;
}

ResultCode RecordTree::Write(RecordNumber record, MaybeRecord before, MaybeRecord after) const {
    const size_t pieces = before ? CountPieces(before->size()) : 0;
    return after ? PutLongValue(tree, KeyOf(record), *after, pieces)
                 : RemoveLongValue(tree, KeyOf(record), pieces);
}

MaybeRecord RecordTreeCursor::Find(RecordNumber record) {
    at_.SetLeafResidence(Residence::Keep);
    number_ = kNoRecord;
    return at_.Find(records_.KeyOf(record)) ? Take() : std::nullopt;
}

MaybeRecord RecordTreeCursor::FindCopy(RecordNumber record) {
    const MaybeRecord stored = Find(record);
    // A record read in pieces already lies in `buffer_`, and must not be assigned to itself.
    if (!stored || stored->data() == buffer_.data()) return stored;
    buffer_.assign(stored->begin(), stored->end());
    return buffer_;
}

MaybeRecord RecordTreeCursor::SeekFrom(RecordNumber record) {
    // After record 4, a search from 5 can simply step on: if 9 comes next, Seek would find it too.
    // A search from 7 needs a Seek.
    const bool follows = number_ != kNoRecord && record == number_ + 1 && at_.IsFresh();
    at_.SetLeafResidence(Residence::Passing);
    number_ = kNoRecord;
    const bool arrived = follows ? at_.Next() : at_.Seek(records_.KeyOf(record));
    return arrived && at_.Key().starts_with(records_.prefix) ? Take() : std::nullopt;
}

MaybeRecord RecordTreeCursor::Take() {
    const std::string_view key = at_.Key();
    if (key.size() != records_.prefix.size() + sizeof(RecordNumber) ||
        !IsPossibleRecordNumber(TrailingNumber(key))) {
        at_.Fail(kDataDamaged);
        return std::nullopt;
    }
    const auto number = static_cast<RecordNumber>(TrailingNumber(key));
    // Made in place: a walk over a table comes by here for every record.
    number_ = number;
    // A value of full size may continue in further pieces; a shorter one is whole.
    if (at_.Value().size() < kMaxValueSize) return at_.Value();
    MaybeRecord stored = ReadPiecedValue(at_, buffer_);
    if (!stored) number_ = kNoRecord;
    return stored;
}

}  // namespace kz::storage
