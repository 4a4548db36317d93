#include "db/engine/storage/page_cache.h"

#include <algorithm>
#include <utility>

#include "foundation/memory/handle_heap.h"
#include "platform/check.h"
#include "platform/scope_guard.h"

namespace kz::storage {
namespace {

constexpr size_t kFrameCost = kPageSize + kHeapBlockHeaderSize;
constexpr size_t kFewestFrames = 8;

// The cache works behind the back of callers who are about to test LastError.
ScopedValue<ResultCode> KeepLastError() {
    return {LastError, LastError};
}

}  // namespace

PageCache::PageCache(PageFile& file, size_t budgetBytes)
    : file_(file), budget_(std::max(budgetBytes / kFrameCost, kFewestFrames)) {}

PageCache::~PageCache() {
    DiscardAll();
    ReleaseIdleFrames(0);
}

Frame* PageCache::Load(PageId page, PageUse use, Residence residence, ResultCode& error) {
    ++counters_[static_cast<size_t>(use)].misses;
    Frame* frame = residence == Residence::Passing ? TakePassingFrame() : TakeFrame();
    error = frame ? file_.Read(page, {frame->bytes, kPageSize}) : kMemoryFull;
    if (error) {
        if (frame) idle_.push_back(frame);
        return nullptr;
    }
    Attach(*frame, page, use);
    if (residence == Residence::Passing) passing_.push_back({frame, page});
    return frame;
}

Frame* PageCache::TakePassingFrame() {
    while (passing_.size() >= kPassingFrames) {
        const PassingPage oldest = passing_.front();
        passing_.pop_front();
        Frame& frame = *oldest.frame;
        if (frame.page != oldest.page || frame.dirty || frame.pins != 0 || &frame == latest_)
            continue;
        Detach(frame);
        return &frame;
    }
    return TakeFrame();
}

Frame* PageCache::Make(PageId page, PageUse use) {
    Frame* frame = TakeFrame();
    if (!frame) return nullptr;
    std::fill_n(frame->bytes, kPageSize, 0);
    Attach(*frame, page, use);
    frame->dirty = true;
    frame->referenced = true;
    return frame;
}

Frame* PageCache::TakeFrame() {
    if (!idle_.empty()) {
        Frame* frame = idle_.back();
        idle_.pop_back();
        return frame;
    }
    if (frames_.size() < budget_) {
        if (Frame* frame = Grow()) return frame;
    }
    // A write that fails here fails again in Trim or in the flush, which report it.
    ResultCode writeError = kNoError;
    Frame* victim = Evict(writeError);
    return victim ? victim : Grow();
}

Frame* PageCache::Grow() {
    const auto kept = KeepLastError();
    const ScopedValue growing(growing_, true);
    const Handle block = HeapNewHandle(kPageSize);
    if (!block) return nullptr;
    HeapLockHandle(block);
    frames_.push_back(std::make_unique<Frame>(Frame{.bytes = *block, .block = block}));
    return frames_.back().get();
}

Frame* PageCache::Evict(ResultCode& writeError) {
    // The first round may do no more than clear the marks.
    for (size_t steps = 2 * frames_.size(); steps != 0; --steps) {
        clockHand_ = (clockHand_ + 1) % frames_.size();
        Frame& frame = *frames_[clockHand_];
        if (frame.page == kNoPage || frame.pins != 0 || std::exchange(frame.referenced, false)) {
            continue;
        }
        if (frame.dirty && !writeError) writeError = WriteOut(frame.page);
        if (frame.dirty) continue;
        Detach(frame);
        return &frame;
    }
    return nullptr;
}

void PageCache::Attach(Frame& frame, PageId page, PageUse use) {
    if (page >= byPage_.size()) byPage_.resize(file_.PageLimit());
    frame = {.bytes = frame.bytes, .block = frame.block, .page = page, .use = use};
    byPage_[page] = &frame;
}

void PageCache::Detach(Frame& frame) {
    KZ_ASSERT(frame.pins == 0);
    byPage_[frame.page] = nullptr;
    frame.page = kNoPage;
    frame.dirty = false;
}

void PageCache::Discard(PageId page) {
    if (Frame* frame = Find(page)) {
        Detach(*frame);
        idle_.push_back(frame);
    }
}

void PageCache::DiscardAll() {
    for (const auto& frame : frames_) Discard(frame->page);
}

ResultCode PageCache::Trim() {
    if (frames_.size() <= budget_) return kNoError;
    ResultCode writeError = kNoError;
    while (frames_.size() - idle_.size() > budget_) {
        Frame* victim = Evict(writeError);
        if (!victim) break;
        idle_.push_back(victim);
    }
    ReleaseIdleFrames(budget_);
    return frames_.size() > budget_ ? writeError : kNoError;
}

size_t PageCache::Purge(size_t bytesWanted) {
    if (growing_) return 0;
    const size_t before = frames_.size();
    const size_t wanted = std::min((bytesWanted + kFrameCost - 1) / kFrameCost, before);
    // Neighbours go together, which leaves the heap larger holes.
    for (size_t i = before; i-- != 0 && idle_.size() < wanted;) {
        const Frame& frame = *frames_[i];
        if (!frame.dirty && frame.pins == 0 && &frame != latest_) Discard(frame.page);
    }
    ReleaseIdleFrames(before - wanted);
    return (before - frames_.size()) * kFrameCost;
}

void PageCache::ReleaseIdleFrames(size_t framesToKeep) {
    const auto kept = KeepLastError();
    for (size_t count = frames_.size(); count > framesToKeep && !idle_.empty(); --count) {
        HeapDisposeHandle(std::exchange(idle_.back()->block, nullptr));
        idle_.pop_back();
    }
    if (latest_ && !latest_->block) latest_ = nullptr;
    std::erase_if(passing_, [](const PassingPage& passing) { return !passing.frame->block; });
    std::erase_if(frames_, [](const auto& frame) { return !frame->block; });
}

std::vector<PageId> PageCache::DirtyPages() const {
    std::vector<PageId> pages;
    for (const auto& frame : frames_) {
        if (frame->dirty) pages.push_back(frame->page);
    }
    std::ranges::sort(pages);
    return pages;
}

ResultCode PageCache::WriteOut(PageId page) {
    Frame* frame = Find(page);
    if (!frame || !frame->dirty) return kNoError;
    const ResultCode error = file_.Write(page, {frame->bytes, kPageSize});
    frame->dirty = error != kNoError;
    return error;
}

size_t PageCache::CountPages(PageUse use) const {
    return static_cast<size_t>(std::ranges::count_if(
        frames_, [&](const auto& frame) { return frame->page != kNoPage && frame->use == use; }));
}

}  // namespace kz::storage
