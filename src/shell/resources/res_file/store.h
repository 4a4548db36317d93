// The disk side of an open resource file.
//
// Nothing that the header on disk leads to is ever overwritten. New data blocks and each new map
// go to free space; once they are safely stored, one write of the header makes them the file's
// contents, and only then is the space they replace used again. A kill, a power cut or a full disk
// therefore leaves the file as one commit or the next made it.
//
// What is in use is worked out from the map, on opening and after each commit. The allocation pages
// on disk are kept true but never believed, so that damage to them cannot destroy a resource and
// space that an interrupted commit had marked comes back.
#pragma once

#include <vector>

#include "shell/resources/res_file/block_allocator.h"

namespace kz::res_file {

class Store {
public:
    // Takes over an open file.
    explicit Store(ResFileRef file) : file_(file) {}
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    ResFileRef File() const { return file_; }
    // As last committed.
    const ResFileHeader& Header() const { return header_; }

    // Turns an empty file into a resource file.
    [[nodiscard]] ResultCode Format();

    // Reads and checks the header, the pages, the map and every block against its checksum. Must
    // succeed before anything below.
    [[nodiscard]] ResultCode Load(std::vector<ResReference>& references);

    [[nodiscard]] ResultCode Read(int32_t offset, MutableByteSpan bytes) const;
    [[nodiscard]] ResultCode ReadPages(std::vector<AllocationPage>& pages) const;
    int32_t Length() const;

    // Puts the bytes into free space. kDiskFull too when the format's 256 MB are used up.
    [[nodiscard]] ResultCode Append(ByteSpan bytes, Extent& placed);

    // Makes these the file's resources.
    [[nodiscard]] ResultCode Commit(std::span<const ResReference> references);

private:
    [[nodiscard]] ResultCode LoadHeader();
    bool LoadPages();
    bool LoadMap(std::vector<ResReference>& references);
    bool IsSound(std::span<const ResReference> references) const;
    [[nodiscard]] ResultCode CheckBlocks(std::span<ResReference> references) const;
    void MarkWhatIsInUse(std::span<const ResReference> references);

    [[nodiscard]] ResultCode Write(int32_t offset, ByteSpan bytes);
    [[nodiscard]] ResultCode WriteChangedPages();
    [[nodiscard]] ResultCode WritePageTable();

    ResFileRef file_;
    ResFileHeader header_;
    BlockAllocator space_;
    // What is known to be on disk. A page that is missing here has never been written.
    std::vector<AllocationPage> storedPages_;
};

}  // namespace kz::res_file
