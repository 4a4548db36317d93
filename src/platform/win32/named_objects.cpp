/*
 * Lets processes share mutexes and memory mappings by name on top of host::NamedObject. Both kinds
 * are opened through OpenObject, which puts the kind before the name so that a mutex and a mapping
 * of the same name stay apart. Mutexes go through ShareMutex as well, so that one name gives one
 * Mutex within the program and its count pairs WaitForSingleObject with ReleaseMutex.
 */
#include "platform/win32/named_objects.h"

#include <map>
#include <string>

#include "platform/host/clock.h"

namespace kz::win32 {

struct Mutex {
    std::unique_ptr<host::NamedObject> object;
    int timesAcquired = 0;
};

namespace {

std::unique_ptr<host::NamedObject> OpenObject(std::string_view kind, std::string_view name,
                                              host::IfMissing ifMissing, size_t size = 0) {
    auto [code, object] = host::NamedObject::Open(std::string(kind).append(name), ifMissing, size);
    if (Succeeded(code) && !object->WasCreated()) SetLastError(Error::AlreadyExists);
    // A structured binding is not moved by a plain return, and a unique_ptr cannot be copied.
    return std::move(object);
}

// The program opens each mutex once, or it would wait for itself.
MutexHandle ShareMutex(std::string_view name, host::IfMissing ifMissing) {
    static std::map<std::string, std::weak_ptr<Mutex>, std::less<>> opened;
    // Dead entries must go before the lookup: one would be found as known, and its lock would give
    // null.
    std::erase_if(opened, [](const auto& entry) { return entry.second.expired(); });
    if (const auto known = opened.find(name); known != opened.end()) {
        SetLastError(Error::AlreadyExists);
        return known->second.lock();
    }
    auto object = OpenObject("mutex:", name, ifMissing);
    if (object == nullptr) return nullptr;
    auto mutex = std::make_shared<Mutex>(std::move(object));
    opened.emplace(name, mutex);
    return mutex;
}

}  // namespace

MutexHandle CreateMutexA(std::string_view name) {
    return ShareMutex(name, host::IfMissing::Create);
}

MutexHandle OpenMutexA(std::string_view name) {
    return ShareMutex(name, host::IfMissing::Fail);
}

bool WaitForSingleObject(Mutex& mutex, uint32_t milliseconds) {
    constexpr std::chrono::milliseconds kRetryInterval(1);
    const auto deadline = host::Time().Uptime() + std::chrono::milliseconds(milliseconds);
    // Tried before the clock is read, so a wait of 0 milliseconds still makes one attempt.
    while (!mutex.object->TryLock()) {
        if (host::Time().Uptime() >= deadline) return false;
        host::Time().Sleep(kRetryInterval);
    }
    ++mutex.timesAcquired;
    return true;
}

void ReleaseMutex(Mutex& mutex) {
    // After two acquisitions the first release only lowers the count to 1; the second unlocks.
    // Releases beyond that do nothing.
    if (mutex.timesAcquired > 0 && --mutex.timesAcquired == 0) mutex.object->Unlock();
}

MappingHandle CreateFileMappingA(std::string_view name, size_t size) {
    if (!Succeeded(size != 0 ? kNoError : kBadParameter)) return nullptr;
    return OpenObject("mapping:", name, host::IfMissing::Create, size);
}

MappingHandle OpenFileMappingA(std::string_view name) {
    return OpenObject("mapping:", name, host::IfMissing::Fail);
}

MappedView MapViewOfFile(const MappingHandle& mapping, host::MemoryAccess access) {
    MappedView view{mapping, mapping->Map(access)};
    Succeeded(view ? kNoError : kMemoryFull);
    return view;
}

}  // namespace kz::win32
