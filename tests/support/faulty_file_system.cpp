/*
 * Passes operations on to the host's real files while keeping a second account of what a power cut
 * would leave. Content holds a file's synced bytes and the changes since; Disk holds the current
 * and the durable names, with the name changes that wait between them. Syncing a file settles its
 * Content, and syncing a folder makes its name changes durable. CutPower settles the rest and
 * rewrites the real files from the durable account. Open files share the Disk, whose Begin decides
 * on faults before the host is asked.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace kz::test {
namespace {

constexpr size_t kSectorSize = 512;

// Kinds are bits: Changes is 4 + 8 + 16 = 28, which includes Writes (28 & 4 = 4) but not Reads (28
// & 2 = 0).
bool Includes(FileOperations kinds, FileOperations kind) {
    return (static_cast<int>(kinds) & static_cast<int>(kind)) != 0;
}

// One file, under whatever name: its synced bytes and what was done to them since.
class Content {
public:
    explicit Content(ByteVector synced) : synced_(std::move(synced)) {}

    // Splits a write at sector boundaries, so that a power cut can keep or drop the parts one by
    // one. 600 bytes at position 500 become 12 at 500, 512 at 512 and 76 at 1024. An empty write
    // adds nothing, and must not, since a change without bytes means a new size.
    void NoteWrite(uint64_t position, ByteSpan bytes) {
        while (!bytes.empty()) {
            const size_t count = std::min(bytes.size(), kSectorSize - position % kSectorSize);
            unsynced_.push_back({position, ByteVector(bytes.begin(), bytes.begin() + count)});
            position += count;
            bytes = bytes.subspan(count);
        }
    }

    void NoteSize(uint64_t size) { unsynced_.push_back({size, {}}); }

    // Settles the unsynced changes, each according to `survives`.
    const ByteVector& Settle(auto survives) {
        for (const auto& [position, bytes] : unsynced_) {
            if (!survives()) continue;
            const size_t end = position + bytes.size();
            // A new size sets the length exactly, while a write can only extend it. With 100
            // synced bytes, a surviving 12 bytes at 500 make the length 512, and a later size of
            // 40 cuts it to 40.
            if (bytes.empty() || end > synced_.size()) synced_.resize(end);
            if (!bytes.empty()) std::memcpy(&synced_[position], bytes.data(), bytes.size());
        }
        unsynced_.clear();
        return synced_;
    }

private:
    // Part of one sector, or without bytes a new size.
    struct Change {
        uint64_t position;
        ByteVector bytes;
    };

    ByteVector synced_;
    std::vector<Change> unsynced_;
};

// What stands under each path; null for nothing.
using Names = std::map<std::string, std::shared_ptr<Content>>;

// Reads through the host directly, so it is not counted and meets no fault. A file that cannot be
// opened or read gives null, while an empty one gives a Content without bytes.
std::shared_ptr<Content> LoadContent(const std::string& path) {
    std::error_code error;
    ByteVector bytes(
        std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path) : 0);
    const auto [code, file] = host::NativeFiles().Open(path, host::OpenMode::Read);
    if (code != kNoError || file->ReadAt(0, bytes) != kNoError) return nullptr;
    return std::make_shared<Content>(std::move(bytes));
}

void Store(const std::string& path, const ByteVector& bytes) {
    std::ofstream(path, std::ios::binary) << AsText(bytes);
}

}  // namespace

struct FaultyFileSystem::Disk {
    struct Fault {
        FileOperations kinds = FileOperations::All;
        ResultCode code = kNoError;
        int operationsBefore = 0;
        int failuresLeft = 0;
        bool happened = false;
    };

    // Counts an operation and gives the code it is to fail with, if any.
    ResultCode Begin(FileOperations kind) {
        ++counts[kind];
        if (fault.failuresLeft == 0 || !Includes(fault.kinds, kind)) return kNoError;
        // With an nth of 3 this starts at 2: two matching operations pass and bring it to 0, and
        // the third fails. Operations of other kinds have already returned and do not count down.
        if (fault.operationsBefore > 0) {
            --fault.operationsBefore;
            return kNoError;
        }
        --fault.failuresLeft;
        fault.happened = true;
        return fault.code;
    }

    // A file counts as durable in the state in which it is first met.
    std::shared_ptr<Content> Watch(const std::string& path) {
        // Tests for the key and not the pointer, because a null entry is a known state: nothing
        // stands there. Call this before the host's file is changed, or the changed state would be
        // taken as durable.
        if (!currentNames.contains(path)) {
            durableNames[path] = currentNames[path] = LoadContent(path);
        }
        return currentNames[path];
    }

    void ChangeNames(Names change) {
        for (const auto& [path, content] : change) currentNames[path] = content;
        unsyncedNames.push_back(std::move(change));
    }

    void MakeDurable(const Names& change) {
        for (const auto& [path, content] : change) durableNames[path] = content;
    }

    Fault fault;
    std::map<FileOperations, int> counts;
    Names durableNames;
    Names currentNames;
    std::vector<Names> unsyncedNames;
    std::set<WatchedFile*> openFiles;
};

class FaultyFileSystem::WatchedFile final : public host::File {
public:
    WatchedFile(std::shared_ptr<Disk> disk, std::unique_ptr<host::File> file, std::string path,
                std::shared_ptr<Content> content)
        : disk_(std::move(disk)),
          file_(std::move(file)),
          path_(std::move(path)),
          content_(std::move(content)) {
        disk_->openFiles.insert(this);
    }
    // Disk keeps plain pointers to the open files, so this one must leave the set before it is
    // gone.
    ~WatchedFile() override { disk_->openFiles.erase(this); }

    void LosePower() { file_.reset(); }

    ResultOr<size_t> ReadSomeAt(uint64_t position, MutableByteSpan buffer) override {
        if (const ResultCode code = Begin(FileOperations::Reads)) return Failure{code};
        return file_->ReadSomeAt(position, buffer);
    }

    ResultCode WriteAt(uint64_t position, ByteSpan bytes) override {
        if (file_ == nullptr) return kIoError;
        // Once a lasting failure has begun, the disk takes nothing more.
        const size_t storedOnFailure = disk_->fault.happened ? 0 : bytes.size() / 2;
        // The half is worked out before this call, because Begin sets `happened`. Of 1000 bytes,
        // the first failure stores 500 in the file and notes them in the Content, and still
        // returns the fault.
        const ResultCode fault = Begin(FileOperations::Writes);
        if (fault != kNoError) bytes = bytes.first(storedOnFailure);
        if (const ResultCode code = file_->WriteAt(position, bytes)) return code;
        if (content_ != nullptr) content_->NoteWrite(position, bytes);
        return fault;
    }

    ResultOr<uint64_t> Size() override {
        if (file_ == nullptr) return Failure{kIoError};
        return file_->Size();
    }

    ResultCode SetSize(uint64_t size) override {
        if (const ResultCode code = Begin(FileOperations::Writes)) return code;
        if (const ResultCode code = file_->SetSize(size)) return code;
        content_->NoteSize(size);
        return kNoError;
    }

    // Settles the account without syncing the host's file. The name is not made durable here: a
    // new file also needs SyncFolder on its folder, or CutPower with Survival::Nothing removes it.
    ResultCode Sync() override {
        if (const ResultCode code = Begin(FileOperations::Syncs)) return code;
        (content_ != nullptr ? content_ : disk_->Watch(path_))->Settle([] { return true; });
        return kNoError;
    }

    ResultCode TryLock(host::LockKind kind) override {
        return file_ != nullptr ? file_->TryLock(kind) : kIoError;
    }

private:
    // A file that has lost power answers before Disk is asked, so its calls are not counted and
    // use up no fault.
    ResultCode Begin(FileOperations kind) {
        return file_ != nullptr ? disk_->Begin(kind) : kIoError;
    }

    std::shared_ptr<Disk> disk_;
    std::unique_ptr<host::File> file_;
    std::string path_;
    std::shared_ptr<Content> content_;  // null when the file is only read
};

FaultyFileSystem::FaultyFileSystem() : disk_(std::make_shared<Disk>()) {
    host::ReplaceFiles(this);
}

// Files still open share the Disk and may be used after this, so the fault is lifted for them too.
FaultyFileSystem::~FaultyFileSystem() {
    StopFailing();
    host::ReplaceFiles(nullptr);
}

void FaultyFileSystem::FailNth(int nth, FileOperations kinds, ResultCode code) {
    disk_->fault = {.kinds = kinds, .code = code, .operationsBefore = nth - 1, .failuresLeft = 1};
}

void FaultyFileSystem::FailFromNth(int nth, FileOperations kinds, ResultCode code) {
    FailNth(nth, kinds, code);
    disk_->fault.failuresLeft = INT_MAX;
}

// Leaves `happened` as it is, so HasFailed can still be asked after CutPower. A new FailNth sets
// it back.
void FaultyFileSystem::StopFailing() {
    disk_->fault.failuresLeft = 0;
}

bool FaultyFileSystem::HasFailed() const {
    return disk_->fault.happened;
}

int FaultyFileSystem::Count(FileOperations kinds) const {
    int total = 0;
    for (const auto& [kind, count] : disk_->counts) total += Includes(kinds, kind) ? count : 0;
    return total;
}

void FaultyFileSystem::CutPower(Survival survival, uint64_t seed) {
    StopFailing();
    // Closes the host's files before their contents are rewritten below.
    for (WatchedFile* file : disk_->openFiles) file->LosePower();

    std::mt19937_64 random(seed);
    const auto survives = [&] {
        return survival == Survival::Torn ? random() % 2 == 0 : survival == Survival::Everything;
    };
    for (const Names& change : std::exchange(disk_->unsyncedNames, {})) {
        // Name changes survive as a run from the oldest on. If creating A survives but renaming it
        // to B does not, a later removal of C is lost too.
        if (!survives()) break;
        disk_->MakeDurable(change);
    }
    // A durable Content is written back even where its name has since been removed or renamed,
    // which brings the old file back. A file whose name never became durable is removed. Both maps
    // end up empty, so whatever is on disk now counts as durable when it is next met.
    for (const auto& [path, content] : std::exchange(disk_->durableNames, {})) {
        if (content != nullptr) {
            Store(path, content->Settle(survives));
        } else if (disk_->currentNames[path] != nullptr) {
            std::filesystem::remove(path);
        }
    }
    disk_->currentNames.clear();
}

ResultOr<std::unique_ptr<host::File>> FaultyFileSystem::Open(const std::string& path,
                                                             host::OpenMode mode) {
    const bool mayCreate =
        mode == host::OpenMode::CreateNew || mode == host::OpenMode::OpenOrCreate;
    // Creating a file is a change of names, so it fails with Names and not with Opens.
    const bool creates = mayCreate && !Status(path).Ok();
    const ResultCode fault = disk_->Begin(creates ? FileOperations::Names : FileOperations::Opens);
    if (fault != kNoError) return Failure{fault};

    // Must come before the host opens the path: for a missing file it records null as the durable
    // state, which lets CutPower take the new file away again.
    auto content = mode != host::OpenMode::Read ? disk_->Watch(path) : nullptr;
    auto [code, file] = host::NativeFiles().Open(path, mode);
    if (code != kNoError) return Failure{code};
    if (creates) {
        content = std::make_shared<Content>(ByteVector());
        disk_->ChangeNames({{path, content}});
    } else if (content == nullptr && mode != host::OpenMode::Read) {
        // The test has put it there behind our back.
        disk_->currentNames.erase(path);
        content = disk_->Watch(path);
    }
    return std::unique_ptr<host::File>(
        std::make_unique<WatchedFile>(disk_, std::move(file), path, content));
}

ResultCode FaultyFileSystem::MakeFolder(const std::string& path) {
    if (const ResultCode code = disk_->Begin(FileOperations::Names)) return code;
    return host::NativeFiles().MakeFolder(path);
}

ResultCode FaultyFileSystem::Remove(const std::string& path) {
    if (const ResultCode code = disk_->Begin(FileOperations::Names)) return code;
    // Loads the bytes while the file is still there, so that CutPower can restore it if the
    // removal is lost.
    disk_->Watch(path);
    if (const ResultCode code = host::NativeFiles().Remove(path)) return code;
    disk_->ChangeNames({{path, nullptr}});
    return kNoError;
}

ResultCode FaultyFileSystem::Rename(const std::string& from, const std::string& to,
                                    host::IfTargetExists ifExists) {
    if (const ResultCode code = disk_->Begin(FileOperations::Names)) return code;
    const auto content = disk_->Watch(from);
    // The target is met before it can be overwritten, so that its old bytes can come back. Both
    // names go into one change below and are kept or lost together.
    disk_->Watch(to);
    if (const ResultCode code = host::NativeFiles().Rename(from, to, ifExists)) return code;
    disk_->ChangeNames({{to, content}, {from, nullptr}});
    return kNoError;
}

ResultCode FaultyFileSystem::SyncFolder(const std::string& path) {
    if (const ResultCode code = disk_->Begin(FileOperations::Syncs)) return code;
    const auto inFolder = [&](const auto& name) { return host::ParentFolder(name.first) == path; };
    // One name in the folder makes the whole change durable, so a rename between two folders needs
    // just one of them synced. The other changes go back in their old order.
    for (Names& change : std::exchange(disk_->unsyncedNames, {})) {
        if (std::ranges::any_of(change, inFolder)) {
            disk_->MakeDurable(change);
        } else {
            disk_->unsyncedNames.push_back(std::move(change));
        }
    }
    return Status(path).code;
}

// This and the methods below go straight to the host: they are not counted, meet no fault and note
// nothing for CutPower.
ResultOr<host::FileStatus> FaultyFileSystem::Status(const std::string& path) {
    return host::NativeFiles().Status(path);
}

ResultOr<std::vector<std::string>> FaultyFileSystem::List(const std::string& folder) {
    return host::NativeFiles().List(folder);
}

ResultOr<host::VolumeSpace> FaultyFileSystem::Space(const std::string& path) {
    return host::NativeFiles().Space(path);
}

ResultCode FaultyFileSystem::SetPermissions(const std::string& path, uint32_t bits) {
    return host::NativeFiles().SetPermissions(path, bits);
}

ResultCode FaultyFileSystem::SetModified(const std::string& path, int64_t time) {
    return host::NativeFiles().SetModified(path, time);
}

std::optional<std::string> FaultyFileSystem::Attribute(const std::string& path, const char* name) {
    return host::NativeFiles().Attribute(path, name);
}

ResultCode FaultyFileSystem::SetAttribute(const std::string& path, const char* name,
                                          std::string_view value) {
    return host::NativeFiles().SetAttribute(path, name, value);
}

}  // namespace kz::test
