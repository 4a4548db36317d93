// A file system that fails on cue and can lose power. It works on the host's real files and is in
// force for as long as it exists; files opened before then are not watched.
//
// The usual test of durability tries every point of failure:
//
//   for (int nth = 1;; ++nth) {
//       FaultyFileSystem disk;
//       disk.FailFromNth(nth);
//       ... work, noting what was reported as saved ...
//       const bool interrupted = disk.HasFailed();
//       disk.CutPower(Survival::Torn, nth);
//       ... close, open again, check ...
//       if (!interrupted) break;
//   }
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/file_system.h"

namespace kz::test {

// The kinds of operation that can be made to fail. Questions about names and sizes never do.
enum class FileOperations : uint8_t {
    Opens = 1,
    Reads = 2,
    Writes = 4,  // with changes of size
    Syncs = 8,   // of files and of folders
    Names = 16,  // creating, renaming, removing
    Changes = Writes | Syncs | Names,
    All = Opens | Reads | Changes,
};

// What is left of the changes that were not synced.
enum class Survival {
    Nothing,
    Torn,        // any of the 512-byte sectors written, and the earlier changes of names
    Everything,  // as when only the program dies
};

class FaultyFileSystem final : public host::FileSystem {
public:
    FaultyFileSystem();
    ~FaultyFileSystem() override;

    // Counting from now and from 1. A write that fails has stored the first half of its bytes.
    void FailNth(int nth, FileOperations kinds = FileOperations::All, ResultCode code = kIoError);
    // That operation and all later ones of those kinds.
    void FailFromNth(int nth, FileOperations kinds = FileOperations::Changes,
                     ResultCode code = kIoError);
    void StopFailing();
    // Whether the failure last asked for has happened.
    bool HasFailed() const;
    // Since construction.
    int Count(FileOperations kinds) const;

    // Leaves on disk what a power cut could, and stops failing. Files that were open give up their
    // locks and answer kIoError from then on. Folders and permissions count as durable at once.
    void CutPower(Survival survival = Survival::Nothing, uint64_t seed = 0);

    ResultOr<std::unique_ptr<host::File>> Open(const std::string& path,
                                               host::OpenMode mode) override;
    ResultOr<host::FileStatus> Status(const std::string& path) override;
    ResultOr<std::vector<std::string>> List(const std::string& folder) override;
    ResultOr<host::VolumeSpace> Space(const std::string& path) override;
    ResultCode MakeFolder(const std::string& path) override;
    ResultCode Remove(const std::string& path) override;
    ResultCode Rename(const std::string& from, const std::string& to,
                      host::IfTargetExists ifExists) override;
    ResultCode SyncFolder(const std::string& path) override;
    ResultCode SetPermissions(const std::string& path, uint32_t bits) override;
    ResultCode SetModified(const std::string& path, int64_t time) override;
    std::optional<std::string> Attribute(const std::string& path, const char* name) override;
    ResultCode SetAttribute(const std::string& path, const char* name,
                            std::string_view value) override;

private:
    struct Disk;
    class WatchedFile;

    // Shared with the open files, which may outlive this object.
    std::shared_ptr<Disk> disk_;
};

}  // namespace kz::test
