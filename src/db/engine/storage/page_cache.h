// The pages in memory. Their bytes are locked blocks of the engine's heap.
//
// A page is *dirty* while the file does not have its content, and *pinned* while someone points
// into it. A pinned page stays; any other may be written out and dropped to make room. When none
// can be, the cache grows past its budget rather than fail a read or lose a change.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "db/engine/storage/page_file.h"
#include "platform/handle.h"

namespace kz::storage {

// What a page holds, for the statistics.
enum class PageUse : uint8_t { Records, Index, Bookkeeping };

// A page read by a walk that will not come back to it soon is Passing: such pages take turns in a
// few frames, so that a walk over a large table neither fills the cache with it, driving out what
// was there, nor brings in fresh memory for every page it passes.
enum class Residence : uint8_t { Keep, Passing };
constexpr size_t kPageUses = 3;

struct Frame {
    uint8_t* bytes = nullptr;
    Handle block = nullptr;
    PageId page = kNoPage;
    int32_t pins = 0;
    PageUse use = PageUse::Bookkeeping;
    bool dirty = false;
    // Used since the search for a victim last came by.
    bool referenced = false;
    // Its reader has found its content well-formed.
    bool verified = false;
    // Made by the change under way, so there is nothing to go back to.
    bool fresh = false;
};

class PageCache {
public:
    struct Counters {
        uint64_t lookups = 0;
        uint64_t misses = 0;
    };

    PageCache(PageFile& file, size_t budgetBytes);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Null after a failure, which `error` receives. Unless it is pinned, the frame is good until
    // the next call that reads or makes a page.
    Frame* Fetch(PageId page, PageUse use, ResultCode& error,
                 Residence residence = Residence::Keep) {
        ++counters_[static_cast<size_t>(use)].lookups;
        Frame* frame = Find(page);
        if (!frame && !(frame = Load(page, use, residence, error))) return nullptr;
        frame->referenced = true;
        return latest_ = frame;
    }
    Frame* Find(PageId page) const { return page < byPage_.size() ? byPage_[page] : nullptr; }

    // A dirty frame of zeros for a page that has just been allocated. Null when memory is short.
    Frame* Make(PageId page, PageUse use);
    // Forgets the page, dirty or not.
    void Discard(PageId page);
    void DiscardAll();

    // Comes back within the budget, or says why it cannot.
    [[nodiscard]] ResultCode Trim();
    // Gives the memory of clean pages back to the heap, and says how much.
    size_t Purge(size_t bytesWanted);

    // In ascending order.
    std::vector<PageId> DirtyPages() const;
    // Does nothing unless the page is here and dirty.
    [[nodiscard]] ResultCode WriteOut(PageId page);

    // The pages that it keeps at most, unless it cannot do without more.
    size_t BudgetPages() const { return budget_; }
    Counters CountersOf(PageUse use) const { return counters_[static_cast<size_t>(use)]; }
    size_t CountPages(PageUse use) const;

private:
    struct PassingPage {
        Frame* frame;
        PageId page;
    };
    // As many as a walk through a few leaves in pieces needs at once.
    static constexpr size_t kPassingFrames = 16;

    Frame* Load(PageId page, PageUse use, Residence residence, ResultCode& error);
    Frame* TakeFrame();
    // The frame of the oldest passing page, if nobody has changed or pinned it since.
    Frame* TakePassingFrame();
    Frame* Grow();
    Frame* Evict(ResultCode& writeError);
    void Attach(Frame& frame, PageId page, PageUse use);
    void Detach(Frame& frame);
    void ReleaseIdleFrames(size_t framesToKeep);

    PageFile& file_;
    // In frames.
    size_t budget_;
    std::vector<std::unique_ptr<Frame>> frames_;
    // The frames that hold no page.
    std::vector<Frame*> idle_;
    std::vector<Frame*> byPage_;
    // Oldest first. A frame here may have been given to another page since.
    std::deque<PassingPage> passing_;
    size_t clockHand_ = 0;
    // Its caller may be copying from it into memory whose allocation purges the cache.
    Frame* latest_ = nullptr;
    bool growing_ = false;
    std::array<Counters, kPageUses> counters_;
};

}  // namespace kz::storage
