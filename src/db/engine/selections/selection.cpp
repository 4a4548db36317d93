/*
 * Holds a list of record numbers and changes its form on the way. An empty list starts plain,
 * Append turns it into pages at the 1025th record, and a bitmap gives way to a list when a change
 * needs one. Methods that rebuild the list fill a new Selection and move it over the old one.
 * Reading a bitmap through At updates remembered places, const though it is.
 */
#include "db/engine/selections/selection.h"

#include <algorithm>

namespace kz {
namespace {

constexpr int32_t kMilestoneDistance = 64;

// numbers[i] is the lasting number of record kFirstTransactionRecord + i. A record beyond the end
// counts as dropped, like one whose entry is kNoRecord.
RecordNumber Renumbered(RecordNumber record, std::span<const RecordNumber> numbers) {
    const auto created = static_cast<size_t>(record - kFirstTransactionRecord);
    return created < numbers.size() ? numbers[created] : kNoRecord;
}

}  // namespace

RecordNumber& Selection::Paged::Writable(size_t position) {
    // Append may ask for the place just past the last full page, such as 1024 after one page.
    if (position / kPageRecords == pages.size()) pages.push_back(std::make_shared<Page>());
    std::shared_ptr<Page>& page = pages[position / kPageRecords];
    // Copies of the selection may hold the same page, so it is duplicated before the write and
    // they keep their records.
    if (page.use_count() > 1) page = std::make_shared<Page>(*page);
    return (*page)[position % kPageRecords];
}

RecordNumber Selection::Bitmap::Skip(RecordNumber from, int32_t members) const {
    for (; members > 0; --members) from = records.NextFrom(from + 1);
    return from;
}

RecordNumber Selection::Bitmap::At(int32_t position) const {
    // Going on from the last position is a short walk. Otherwise the milestone at or below the
    // position is the start: after position 10, position 200 starts from milestone 3, which is
    // member 192, and goes 8 further. Stepping back, even by one, takes this way too.
    if (position >= lastPosition && position - lastPosition < kMilestoneDistance) {
        lastRecord = Skip(lastRecord, position - lastPosition);
    } else {
        const auto milestone = static_cast<size_t>(position / kMilestoneDistance);
        if (milestones.empty()) milestones.push_back(records.NextFrom(0));
        while (milestones.size() <= milestone) {
            milestones.push_back(Skip(milestones.back(), kMilestoneDistance));
        }
        lastRecord = Skip(milestones[milestone], position % kMilestoneDistance);
    }
    lastPosition = position;
    return lastRecord;
}

Selection::Selection(RecordBitmap records) {
    // Counted before the bitmap is moved away.
    const int32_t count = records.Count();
    records_ = Bitmap{std::move(records), count};
}

Selection::Selection(std::span<const RecordNumber> records) {
    for (const RecordNumber record : records) Append(record);
}

int32_t Selection::Count() const {
    if (const auto* bitmap = std::get_if<Bitmap>(&records_)) return bitmap->count;
    const auto* paged = std::get_if<Paged>(&records_);
    return static_cast<int32_t>(paged ? paged->count : std::get<Plain>(records_).size());
}

RecordNumber Selection::At(int32_t position) const {
    if (position < 0 || position >= Count()) return kNoRecord;
    if (const auto* bitmap = std::get_if<Bitmap>(&records_)) return bitmap->At(position);
    const auto place = static_cast<size_t>(position);
    if (const auto* plain = std::get_if<Plain>(&records_)) return (*plain)[place];
    return (*std::get<Paged>(records_).pages[place / kPageRecords])[place % kPageRecords];
}

void Selection::BecomeList() {
    const auto* bitmap = std::get_if<Bitmap>(&records_);
    if (!bitmap) return;
    // Built aside, because `bitmap` points into the variant that the assignment replaces.
    Selection list;
    for (const RecordNumber record : bitmap->records) list.Append(record);
    *this = std::move(list);
}

void Selection::Set(int32_t position, RecordNumber record) {
    if (position < 0 || position >= Count()) return;
    BecomeList();
    const auto place = static_cast<size_t>(position);
    auto* plain = std::get_if<Plain>(&records_);
    (plain ? (*plain)[place] : std::get<Paged>(records_).Writable(place)) = record;
}

void Selection::Append(RecordNumber record) {
    BecomeList();
    if (auto* plain = std::get_if<Plain>(&records_)) {
        if (plain->size() < kPageRecords) return plain->push_back(record);
        auto first = std::make_shared<Page>();
        std::ranges::copy(*plain, first->begin());
        // This page is full, so Writable adds a second one for the record being appended.
        records_ = Paged{{std::move(first)}, kPageRecords};
    }
    Paged& paged = std::get<Paged>(records_);
    paged.Writable(paged.count++) = record;
}

void Selection::Resize(int32_t count) {
    while (Count() < count) Append(kNoRecord);
    if (Count() == count) return;
    if (auto* paged = std::get_if<Paged>(&records_); paged && count > 0) {
        paged->count = static_cast<size_t>(count);
        // Going from 3000 records to 1500 keeps (1500 + 1023) / 1024 = 2 pages. Old numbers past
        // the count stay in the last page, out of reach of At, until Append overwrites them.
        paged->pages.resize((paged->count + kPageRecords - 1) / kPageRecords);
        return;
    }
    Selection shorter;
    for (int32_t position = 0; position < count; ++position) shorter.Append(At(position));
    *this = std::move(shorter);
}

RecordBitmap Selection::ToBitmap() const {
    if (const auto* bitmap = std::get_if<Bitmap>(&records_)) return bitmap->records;
    RecordBitmap records;
    for (int32_t position = 0; position < Count(); ++position) {
        // Places without a record are skipped and repeated records merge, so the bitmap may have
        // fewer members than the list has places.
        if (const RecordNumber record = At(position); record >= 0) records.Add(record);
    }
    return records;
}

int32_t Selection::Renumber(std::span<const RecordNumber> numbers, int32_t position) {
    const auto* bitmap = std::get_if<Bitmap>(&records_);
    if (bitmap && bitmap->records.NextFrom(kFirstTransactionRecord) == kNoRecord) return position;

    Selection renumbered;
    // Only drops before `position` shift it: position 3 becomes 2 when place 1 is dropped. When
    // its own record is dropped, it comes to name the next one kept, if there is one.
    int32_t droppedBefore = 0;
    for (int32_t place = 0; place < Count(); ++place) {
        const RecordNumber record = At(place);
        if (!IsTransactionRecord(record)) {
            renumbered.Append(record);
        } else if (const RecordNumber lasting = Renumbered(record, numbers); lasting != kNoRecord) {
            renumbered.Append(lasting);
        } else if (place < position) {
            ++droppedBefore;
        }
    }
    *this = std::move(renumbered);
    return position == kBeforeFirstRecord ? position : position - droppedBefore;
}

void RenumberBitmap(RecordBitmap& records, std::span<const RecordNumber> numbers) {
    for (RecordNumber record = kFirstTransactionRecord;
         (record = records.NextFrom(record)) != kNoRecord;) {
        // Removed first, so that searching from the same number again finds the next one. A
        // lasting number below kFirstTransactionRecord is not met again by this loop.
        records.Remove(record);
        if (const RecordNumber lasting = Renumbered(record, numbers); lasting != kNoRecord) {
            records.Add(lasting);
        }
    }
}

}  // namespace kz
