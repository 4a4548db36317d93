// Named blocks of memory shared between programs on one machine.
//
// A block is a named mapping of an 8-byte header (the data size, then the protection value) and the
// data, guarded by a mutex of the same name with "_mx" added. The creator lists the name in the
// registry, so that the blocks in existence can be listed; a block lasts as long as some program
// holds it open, and a name whose block has gone leaves the list when an opening finds it missing.
//
// Protection 0 lets every holder write; any other value only the creator, and 1 also gives the
// others a read-only view. The byte and slot operations wait at most five seconds for the mutex and
// do nothing when they do not get it. None of them yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/win32/named_objects.h"

namespace kz {

class SharedMemoryBlock {
public:
    // Names are in the Windows code page, and cut to this length.
    static constexpr size_t kMaximumNameLength = 251;

    SharedMemoryBlock() = default;
    // Closes the block; the creator also takes its name off the list.
    ~SharedMemoryBlock();
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

    // Fails when a block of that name exists already, which is left alone, and for a size that is
    // negative. Each of these is for an object that holds no block yet.
    [[nodiscard]] bool CreateBlock(std::string_view name, int32_t size, int32_t protection);
    // A block of the handle's size and contents.
    [[nodiscard]] bool CreateBlockFromHandle(std::string_view name, Handle contents,
                                             int32_t protection);
    [[nodiscard]] bool OpenBlock(std::string_view name);

    // Both cut the count at the end of the data, and answer how many bytes moved.
    int32_t WriteBytes(const void* bytes, int32_t count, int32_t offset);
    int32_t ReadBytes(void* bytes, int32_t count, int32_t offset);

    // The 32-bit slot at the offset rounded up to a multiple of 4. Each answers the slot's previous
    // value: 0, and no change, for a slot that does not lie wholly inside the data. Where this
    // holder may not write, the two changes only read.
    int32_t ReadLong(int32_t offset);
    int32_t WriteLong(int32_t value, int32_t offset);
    int32_t AddLong(int32_t value, int32_t offset);

    // The data size and, when asked for, the protection value; 0 and 0 without a block.
    int32_t GetBlockInfo(int32_t* protection = nullptr) const;
    // The data itself, without the mutex; null without a block.
    uint8_t* GetData() const;
    // Writes that land in the view are seen by everyone at once, so there is nothing to do.
    void FlushBlock() const {}

    const std::string& GetName() const { return name_; }
    bool IsCreator() const { return creator_; }

    // The names on the list, oldest first.
    static std::vector<std::string> ListBlockNames();

private:
    enum class SlotChange { None, Store, Add };

    bool MayWrite() const;
    int32_t ChangeSlot(int32_t value, int32_t offset, SlotChange change);
    void Close();

    std::string name_;
    bool creator_ = false;
    win32::MappingHandle mapping_;
    win32::MutexHandle mutex_;
    win32::MappedView view_;
};

// A new handle with the block's contents; null when there is no such block or no memory.
[[nodiscard]] Handle CopySharedBlock(std::string_view name);

}  // namespace kz
