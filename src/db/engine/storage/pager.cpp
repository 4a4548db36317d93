#include "db/engine/storage/pager.h"

#include <cstring>

#include "platform/check.h"

namespace kz::storage {
namespace {

// What a single large change needed is not kept for ever.
constexpr size_t kUndoBytesKept = 1 << 20;

}  // namespace

ResultCode Pager::BeginChange() {
    KZ_ASSERT(!changing_);
    // This is where a full disk stops new work: once the cache can neither write nor hold more.
    const ResultCode error = cache_.Trim();
    changing_ = error == kNoError;
    return error;
}

PinnedPage Pager::Allocate(PageUse use) {
    KZ_ASSERT(changing_);
    ++version_;
    allocated_.push_back(file_.Allocate());
    PinnedPage page(cache_.Make(allocated_.back(), use));
    if (page) page->fresh = true;
    return page;
}

void Pager::Free(PageId page) {
    KZ_ASSERT(changing_);
    ++version_;
    freed_.push_back(page);
}

uint8_t* Pager::Edit(Frame& frame, size_t offset, size_t length) {
    KZ_ASSERT(changing_ && frame.pins > 0 && offset + length <= kPageSize);
    ++version_;
    frame.dirty = true;
    if (!frame.fresh) {
        if (editedPages_.empty() || &*editedPages_.back() != &frame) {
            editedPages_.emplace_back(&frame);
        }
        Remember(frame.bytes + offset, length);
    }
    return frame.bytes + offset;
}

void Pager::Remember(uint8_t* place, size_t length) {
    KZ_ASSERT(changing_);
    if (length == 0) return;
    edits_.push_back({place, length});
    overwritten_.insert(overwritten_.end(), place, place + length);
}

void Pager::KeepChange() {
    EndChange(freed_);
}

void Pager::UndoChange() {
    const uint8_t* saved = overwritten_.data() + overwritten_.size();
    for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit) {
        saved -= edit->length;
        std::memcpy(edit->place, saved, edit->length);
    }
    if (!edits_.empty()) ++version_;
    EndChange(allocated_);
}

void Pager::EndChange(const std::vector<PageId>& pagesToFree) {
    editedPages_.clear();
    for (const PageId page : allocated_) {
        if (Frame* frame = cache_.Find(page)) frame->fresh = false;
    }
    for (const PageId page : pagesToFree) {
        cache_.Discard(page);
        file_.Free(page);
    }
    edits_.clear();
    overwritten_.clear();
    if (overwritten_.capacity() > kUndoBytesKept) overwritten_.shrink_to_fit();
    allocated_.clear();
    freed_.clear();
    changing_ = false;
}

ResultCode Pager::Commit() {
    KZ_ASSERT(!changing_);
    if (!HasChanges()) return kNoError;
    if (writesInDoubt_) {
        if (const ResultCode error = WriteAgain()) return error;
    }
    for (const PageId page : cache_.DirtyPages()) {
        if (const ResultCode error = cache_.WriteOut(page)) return error;
    }

    const ResultCode error = file_.Commit();
    writesInDoubt_ = error != kNoError;
    if (error) {
        for (const PageId page : file_.PagesWrittenSinceCommit()) {
            if (Frame* frame = cache_.Find(page)) frame->dirty = true;
        }
        return error;
    }
    committedVersion_ = version_;
    return kNoError;
}

// After a failed sync the system may drop what it could not write and call the next sync a success.
// A page that has left the cache is read back, and its checksum shows whether it is still there.
ResultCode Pager::WriteAgain() {
    for (const PageId page : file_.PagesWrittenSinceCommit()) {
        ResultCode error = kNoError;
        Frame* frame = cache_.Fetch(page, PageUse::Bookkeeping, error);
        if (!frame) return error;
        frame->dirty = true;
    }
    return kNoError;
}

void Pager::GoBackTo(PageFile::Layout committed) {
    cache_.DiscardAll();
    file_.Restore(std::move(committed));
    committedVersion_ = ++version_;
}

}  // namespace kz::storage
