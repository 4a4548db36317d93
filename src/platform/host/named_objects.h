// Memory and locks that the programs using one $KZ_HOME share by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/result_or.h"

namespace kz::host {

// Waits until no other program holds it. For short updates of what lies in $KZ_HOME; does not nest.
class [[nodiscard]] HomeFolderLock {
public:
    HomeFolderLock();
    ~HomeFolderLock();
    HomeFolderLock(const HomeFolderLock&) = delete;
    HomeFolderLock& operator=(const HomeFolderLock&) = delete;

private:
    int descriptor_;
};

enum class IfMissing { Fail, Create };
enum class MemoryAccess { Read, ReadWrite };

struct Unmapper {
    size_t size = 0;
    void operator()(uint8_t* start) const;
};
using MappedMemory = std::unique_ptr<uint8_t[], Unmapper>;

// A block of memory with a lock. It exists for as long as some program has it open, however those
// programs end.
class NamedObject {
public:
    // A new object has `size` bytes, all zero. Fails with kFileNotFound.
    static ResultOr<std::unique_ptr<NamedObject>> Open(std::string_view name, IfMissing ifMissing,
                                                       size_t size = 0);
    ~NamedObject();
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;

    bool WasCreated() const { return created_; }
    size_t Size() const { return size_; }
    // Null on failure.
    MappedMemory Map(MemoryAccess access) const;

    // Against every other opening of the object. Closing it, or the program's end, unlocks.
    [[nodiscard]] bool TryLock();
    void Unlock();

private:
    NamedObject(std::string path, int descriptor, size_t size, bool created)
        : path_(std::move(path)), descriptor_(descriptor), size_(size), created_(created) {}

    std::string path_;
    int descriptor_;
    size_t size_;
    bool created_;
};

}  // namespace kz::host
