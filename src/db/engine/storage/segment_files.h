// The files that the slots lie in: the main file and its further segments.
//
// A further segment begins with 'KZSG', the main file's identity (u64) and its own number (u8).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/engine/storage/page.h"
#include "platform/result_code.h"

namespace kz::host {
class File;
enum class OpenMode;
}  // namespace kz::host

namespace kz::storage {

class SegmentFiles {
public:
    SegmentFiles();
    ~SegmentFiles();

    // Each file is locked against other programs for as long as it is open.
    [[nodiscard]] ResultCode OpenMain(const std::string& path);
    // The new file has a temporary name until Publish, so a crash leaves no half-made one behind.
    [[nodiscard]] ResultCode CreateMain(const std::string& path);
    [[nodiscard]] ResultCode Publish();
    // Makes the main file's name durable.
    [[nodiscard]] ResultCode SyncMainFolder();

    // These add the next segment. A relative name starts from the main file's folder.
    [[nodiscard]] ResultCode OpenNext(const std::string& name, uint64_t identity);
    [[nodiscard]] ResultCode CreateNext(const std::string& name, uint64_t identity);

    // The name under which to remember a segment, so that a folder can be moved as a whole.
    std::string NameFor(const std::string& path) const;

    size_t Count() const { return files_.size(); }
    const std::string& Path(size_t segment) const { return files_[segment].path; }
    // Whether the slot lies inside its file.
    bool Contains(Slot slot) const;
    uint64_t Size(size_t segment) const { return files_[segment].size; }

    // A slot past the end of its file is kDataDamaged.
    [[nodiscard]] ResultCode Read(Slot slot, MutableByteSpan page);
    [[nodiscard]] ResultCode Write(Slot slot, ByteSpan page);
    // Makes every write so far durable.
    [[nodiscard]] ResultCode Sync();

private:
    struct File {
        std::string path;
        std::unique_ptr<host::File> handle;
        uint64_t size = 0;
        // What an earlier run wrote may not have reached the disk either.
        bool needsSync = true;
    };

    [[nodiscard]] ResultCode Open(const std::string& path, host::OpenMode mode);
    std::string PathOf(const std::string& name) const;

    std::vector<File> files_;
};

}  // namespace kz::storage
