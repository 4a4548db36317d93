// Pages as the trees see them: read through the cache, and edited inside changes that either
// complete or leave no trace. Nothing in or below the pager yields.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "db/engine/storage/page_cache.h"

namespace kz::storage {

// Keeps a page in the cache. Never kept across a yield: a killed process would not let go.
class PinnedPage {
public:
    PinnedPage() = default;
    explicit PinnedPage(Frame* frame) : frame_(frame) {
        if (frame_) ++frame_->pins;
    }
    PinnedPage(PinnedPage&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    PinnedPage& operator=(PinnedPage&& other) noexcept {
        std::swap(frame_, other.frame_);
        return *this;
    }
    ~PinnedPage() {
        if (frame_) --frame_->pins;
    }

    explicit operator bool() const { return frame_ != nullptr; }
    Frame& operator*() const { return *frame_; }
    Frame* operator->() const { return frame_; }

private:
    Frame* frame_ = nullptr;
};

class Pager {
public:
    explicit Pager(size_t cacheBytes) : cache_(file_, cacheBytes) {}

    PageFile& File() { return file_; }
    PageCache& Cache() { return cache_; }

    // Differs whenever any page does.
    uint64_t Version() const { return version_; }

    // Runs `work`, which gives a result code. If that is a failure, everything it did through the
    // four calls below is undone. Changes do not nest.
    template <typename Work>
    [[nodiscard]] ResultCode Change(Work&& work) {
        if (const ResultCode error = BeginChange()) return error;
        const ResultCode error = work();
        error ? UndoChange() : KeepChange();
        return error;
    }

    // Empty when memory is short.
    PinnedPage Allocate(PageUse use);
    // The page can still be read until the change is over.
    void Free(PageId page);
    // The only way to write into a page.
    uint8_t* Edit(Frame& frame, size_t offset, size_t length);
    // Has a variable go back with the pages.
    template <typename T>
    T& Edit(T& variable) {
        static_assert(std::is_trivially_copyable_v<T>);
        Remember(reinterpret_cast<uint8_t*>(&variable), sizeof variable);
        return variable;
    }

    bool HasChanges() const { return version_ != committedVersion_ || file_.HasChanges(); }
    // Has the next commit write the file's root and header even though no page has changed.
    void MarkChanged() { ++version_; }
    // Makes every change so far durable. After a failure they are still to be committed.
    [[nodiscard]] ResultCode Commit();

    // For work too large to be one change, which would keep all its pages in memory: commits, runs
    // `work`, and if that fails goes back to the commit. Variables are the caller's to put back.
    template <typename Work>
    [[nodiscard]] ResultCode LargeChange(Work&& work) {
        if (const ResultCode error = Commit()) return error;
        PageFile::Layout committed = file_.CurrentLayout();
        const ResultCode error = work();
        if (error) GoBackTo(std::move(committed));
        return error;
    }

private:
    struct Edited {
        uint8_t* place;
        size_t length;
    };

    [[nodiscard]] ResultCode BeginChange();
    void KeepChange();
    void UndoChange();
    void EndChange(const std::vector<PageId>& pagesToFree);
    void Remember(uint8_t* place, size_t length);
    void GoBackTo(PageFile::Layout committed);
    [[nodiscard]] ResultCode WriteAgain();

    PageFile file_;
    PageCache cache_;
    uint64_t version_ = 0;
    uint64_t committedVersion_ = 0;
    // The last commit failed, so what was written for it cannot be relied on.
    bool writesInDoubt_ = false;

    bool changing_ = false;
    std::vector<Edited> edits_;
    // What the edits overwrote, one after the other.
    ByteVector overwritten_;
    std::vector<PinnedPage> editedPages_;
    std::vector<PageId> allocated_;
    std::vector<PageId> freed_;
};

}  // namespace kz::storage
