// An object is a file in the folder "objects" of $KZ_HOME. Everyone who has it open holds a shared
// flock on it, so a file that can be locked exclusively is left over from programs that are gone.
// The object's own lock is a record lock, which the host keeps apart from flocks.
#include "platform/host/named_objects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/scope_guard.h"

namespace kz::host {
namespace {

// Names are too long and too free for file names, so the file is named by their FNV-1a hash.
std::string ObjectPath(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325;
    for (const uint8_t byte : name) hash = (hash ^ byte) * 0x100000001B3;
    const std::string folder = JoinPath(HomeFolder(), "objects");
    mkdir(folder.c_str(), S_IRWXU);
    return JoinPath(folder, std::to_string(hash));
}

bool NobodyElseHasOpen(int descriptor) {
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

bool SetRecordLock(int descriptor, short type) {
    struct flock wholeFile = {.l_type = type, .l_whence = SEEK_SET};
    return fcntl(descriptor, F_OFD_SETLK, &wholeFile) == 0;
}

}  // namespace

HomeFolderLock::HomeFolderLock()
    : descriptor_(open(HomeFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) < 0 && errno == EINTR) {
    }
}

HomeFolderLock::~HomeFolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

void Unmapper::operator()(uint8_t* start) const {
    munmap(start, size);
}

ResultOr<std::unique_ptr<NamedObject>> NamedObject::Open(std::string_view name, IfMissing ifMissing,
                                                         size_t size) {
    const HomeFolderLock lock;
    const std::string path = ObjectPath(name);
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) return Failure{kPermissionDenied};
    const bool isNew = NobodyElseHasOpen(descriptor);
    ScopeExit giveUp([&] {
        if (isNew) unlink(path.c_str());
        close(descriptor);
    });

    if (isNew) {
        if (ifMissing == IfMissing::Fail) return Failure{kFileNotFound};
        // Space is taken now: a full disk under a mapping would end the program with a signal.
        if (ftruncate(descriptor, 0) < 0) return Failure{kIoError};
        if (size != 0 && posix_fallocate(descriptor, 0, size) != 0) return Failure{kMemoryFull};
    }
    struct stat status;
    if (fstat(descriptor, &status) < 0 || flock(descriptor, LOCK_SH | LOCK_NB) < 0) {
        return Failure{kIoError};
    }
    giveUp.Dismiss();
    return std::unique_ptr<NamedObject>(new NamedObject(path, descriptor, status.st_size, isNew));
}

NamedObject::~NamedObject() {
    const HomeFolderLock lock;
    if (NobodyElseHasOpen(descriptor_)) unlink(path_.c_str());
    close(descriptor_);
}

MappedMemory NamedObject::Map(MemoryAccess access) const {
    const int protection = access == MemoryAccess::Read ? PROT_READ : PROT_READ | PROT_WRITE;
    void* start = mmap(nullptr, size_, protection, MAP_SHARED, descriptor_, 0);
    if (start == MAP_FAILED) return {nullptr, Unmapper{}};
    return {static_cast<uint8_t*>(start), Unmapper{size_}};
}

bool NamedObject::TryLock() {
    return SetRecordLock(descriptor_, F_WRLCK);
}

void NamedObject::Unlock() {
    SetRecordLock(descriptor_, F_UNLCK);
}

}  // namespace kz::host
