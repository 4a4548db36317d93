// Mutexes and memory mappings that programs share by name. Each lasts until the last program that
// has it lets go or ends.
//
// Creating one whose name is in use opens that one and leaves Error::AlreadyExists as the last
// error. Opening one that is missing gives null and Error::FileNotFound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/host/named_objects.h"
#include "platform/win32/errors.h"

namespace kz::win32 {

struct Mutex;
using MutexHandle = std::shared_ptr<Mutex>;

// A new mutex has no owner.
MutexHandle CreateMutexA(std::string_view name);
MutexHandle OpenMutexA(std::string_view name);
// Whether the mutex was acquired in time; one whose owner has ended is free. The program owns it,
// not one of its processes, and may acquire it again. All processes stand still during the wait.
[[nodiscard]] bool WaitForSingleObject(Mutex& mutex, uint32_t milliseconds);
// Once for each time it was acquired.
void ReleaseMutex(Mutex& mutex);

using MappingHandle = std::shared_ptr<host::NamedObject>;

// New memory is zero.
MappingHandle CreateFileMappingA(std::string_view name, size_t size);
MappingHandle OpenFileMappingA(std::string_view name);

// The whole of a mapping, which it keeps in existence. Others see a write at once, so there is
// nothing to flush.
struct MappedView {
    MappingHandle mapping;
    host::MappedMemory memory{nullptr, host::Unmapper{}};

    explicit operator bool() const { return memory != nullptr; }
    std::span<uint8_t> Bytes() const { return {memory.get(), memory ? mapping->Size() : 0}; }
};
MappedView MapViewOfFile(const MappingHandle& mapping, host::MemoryAccess access);

}  // namespace kz::win32
