// Numbered pages in files, changed by commits that are all or nothing.
//
// A page can be written at any time: it goes to a slot that no committed state points to, and only
// a commit makes it part of the file. docs/storage.md says why a crash is survived.
#pragma once

#include <string>
#include <vector>

#include "db/engine/storage/file_format.h"
#include "db/engine/storage/segment_files.h"
#include "db/engine/storage/slot_allocator.h"

namespace kz::storage {

class PageFile {
public:
    // Where everything is. A copy taken right after a commit can be restored until the next.
    struct Layout {
        RootRecord root;
        SlotAllocator slots;
        // By page number.
        std::vector<PageLocation> locations;
        // The lowest is last.
        std::vector<PageId> freePages;
        std::vector<bool> changedMapPages;
        std::vector<bool> writtenSinceCommit;
        bool changed = false;
    };

    // Creates the file, without pages, when it is absent.
    [[nodiscard]] ResultCode Open(const std::string& path);

    uint64_t Identity() const { return header_.identity; }
    bool HasChanges() const { return layout_.changed; }

    // The lowest page of an empty file is 1. A new page must be written before the next commit.
    PageId Allocate();
    void Free(PageId page);
    bool IsAllocated(PageId page) const;
    // Every page's number is lower.
    PageId PageLimit() const { return static_cast<PageId>(layout_.locations.size()); }

    // Fails with kDataDamaged for a page that does not exist or is not as it was written.
    [[nodiscard]] ResultCode Read(PageId page, MutableByteSpan bytes);
    // After a failure the page has no content until it is written again.
    [[nodiscard]] ResultCode Write(PageId page, ByteSpan bytes);

    // After a failure the file is at this commit or the last. The pages written since the last
    // may have been lost on their way to the disk, and must be written again before the next try.
    [[nodiscard]] ResultCode Commit();
    std::vector<PageId> PagesWrittenSinceCommit() const;

    const Layout& CurrentLayout() const { return layout_; }
    void Restore(Layout layout) { layout_ = std::move(layout); }

    const SegmentFiles& Files() const { return files_; }
    uint64_t SizeLimit(size_t segment) const { return layout_.root.segments[segment].sizeLimit; }
    // These take lasting effect with the next commit.
    [[nodiscard]] ResultCode AddSegment(const std::string& path, uint64_t sizeLimit);
    void SetSizeLimit(size_t segment, uint64_t sizeLimit);

private:
    enum class Placement { Anywhere, MainFile };

    [[nodiscard]] ResultCode Create(const std::string& path);
    [[nodiscard]] ResultCode LoadHeader();
    [[nodiscard]] ResultCode LoadRoot();
    [[nodiscard]] ResultCode LoadMap();
    [[nodiscard]] ResultCode Claim(PageLocation location);

    [[nodiscard]] ResultCode ReadAt(PageLocation location, MutableByteSpan bytes);
    [[nodiscard]] ResultCode WriteAt(PageLocation& location, ByteSpan bytes, Placement placement);
    [[nodiscard]] ResultCode WriteMap();
    [[nodiscard]] ResultCode WriteRoot();
    [[nodiscard]] ResultCode WriteHeader();

    void GrowMap();
    void MarkChanged(PageId page);

    SegmentFiles files_;
    FileHeader header_;
    // The other copy is known to be on the disk and sound, so this one may be overwritten.
    uint32_t spareHeaderSlot_ = 0;
    Layout layout_;
};

}  // namespace kz::storage
