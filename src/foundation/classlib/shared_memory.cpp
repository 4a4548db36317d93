/*
 * Lays a small header and the data out in a named file mapping, and moves bytes or 32-bit slots in
 * and out of it. CreateBlock and OpenBlock first close what the object holds, then collect
 * mapping, view and mutex in locals and move them into the members once every step has worked, so
 * after a failure the object holds no block. The transfers check for a view, take the mutex, and
 * only then read size and protection from the header. The header is shared by all holders, so its
 * values are read again for each call.
 */
#include "foundation/classlib/shared_memory.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/handle_manager.h"
#include "platform/win32/registry.h"

namespace kz {
namespace {

constexpr std::string_view kBlockListKey = R"(SOFTWARE\TEV\SharedMemory)";
constexpr int32_t kHeaderSize = 8;
constexpr int32_t kSizeOffset = 0;
constexpr int32_t kProtectionOffset = 4;
constexpr int32_t kEveryoneWrites = 0;
constexpr int32_t kOthersReadOnly = 1;
constexpr uint32_t kMutexWaitMilliseconds = 5000;
// A slot holds one 32-bit value, aligned on its size.
constexpr int64_t kSlotSize = sizeof(int32_t);

std::string MutexName(std::string_view name) {
    return std::string(name).append("_mx");
}

// The header and the data, rounded up to a multiple of 8.
size_t MappingSize(int32_t dataSize) {
    // Data of 5 bytes gives 5 + 8 + 7 = 20, cut to 16. Data of 0 bytes still gives 8, so the
    // header always fits. A negative size would wrap here, and CreateBlock refuses it beforehand.
    return (static_cast<size_t>(dataSize) + kHeaderSize + 7) & ~size_t{7};
}

int32_t HeaderField(const win32::MappedView& view, int32_t offset) {
    int32_t value = 0;
    // Without a view the answer is 0, which as a protection equals kEveryoneWrites, so callers
    // must test the view before they rely on it.
    if (view) std::memcpy(&value, view.Bytes().data() + offset, sizeof value);
    return value;
}

void ListName(std::string_view name) {
    // When the key cannot be had, the block works all the same but is not listed.
    if (const auto key = win32::RegCreateKeyExA(win32::LocalMachineKey(), kBlockListKey)) {
        win32::RegSetValueExA(*key, name, win32::RegistryValue::Text(""));
    }
}

void UnlistName(std::string_view name) {
    if (const auto key = win32::RegOpenKeyExA(win32::LocalMachineKey(), kBlockListKey)) {
        win32::RegDeleteValueA(*key, name);
    }
}

// Another holder of the name already has the mutex open when creating finds it in use, and then
// it is that mutex which guards the block.
win32::MutexHandle CreateOrOpenMutex(std::string_view name) {
    return win32::CreateMutexA(MutexName(name));
}

// Holds the mutex for one scope. Only a wait that succeeded is followed by a release, because a
// thread may not release a mutex it does not own. Callers must ask Held() before touching the
// data.
class [[nodiscard]] MutexHold {
public:
    explicit MutexHold(win32::Mutex& mutex)
        : mutex_(mutex), held_(win32::WaitForSingleObject(mutex, kMutexWaitMilliseconds)) {}
    ~MutexHold() {
        if (held_) win32::ReleaseMutex(mutex_);
    }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

    bool Held() const { return held_; }

private:
    win32::Mutex& mutex_;
    bool held_;
};

// The bytes of the data from `offset` on, at most `count`; none from an offset outside it.
int32_t CountInside(int32_t count, int32_t offset, int32_t dataSize) {
    if (offset < 0 || offset >= dataSize || count <= 0) return 0;
    // With 10 bytes of data, a count of 8 from offset 6 gives 4. The offset is known to lie inside
    // the data here, so the subtraction cannot overflow.
    return std::min(count, dataSize - offset);
}

}  // namespace

SharedMemoryBlock::~SharedMemoryBlock() {
    Close();
}

void SharedMemoryBlock::Close() {
    view_ = {};
    mapping_ = nullptr;
    mutex_ = nullptr;
    // Needs the name the block was created under, so Close must run before name_ takes a new
    // value.
    if (creator_) UnlistName(name_);
    creator_ = false;
}

bool SharedMemoryBlock::CreateBlock(std::string_view name, int32_t size, int32_t protection) {
    Close();
    if (size < 0) return false;
    // Names that agree in their first 251 characters mean the same block.
    name_ = name.substr(0, kMaximumNameLength);
    // Creating a mapping whose name is in use succeeds and reports AlreadyExists as the last
    // error. Clearing the error first keeps one left by an earlier call from being taken for that.
    win32::SetLastError(win32::Error::None);
    auto mapping = win32::CreateFileMappingA(name_, MappingSize(size));
    if (mapping == nullptr || win32::GetLastError() == win32::Error::AlreadyExists) return false;
    auto view = win32::MapViewOfFile(mapping, host::MemoryAccess::ReadWrite);
    if (!view) return false;
    std::memcpy(view.Bytes().data() + kSizeOffset, &size, sizeof size);
    std::memcpy(view.Bytes().data() + kProtectionOffset, &protection, sizeof protection);
    auto mutex = CreateOrOpenMutex(name_);
    if (mutex == nullptr) return false;
    mapping_ = std::move(mapping);
    view_ = std::move(view);
    mutex_ = std::move(mutex);
    // Set only after success. Were it set sooner, a refused creation would make the next Close
    // take another program's block off the list.
    creator_ = true;
    ListName(name_);
    return true;
}

bool SharedMemoryBlock::CreateBlockFromHandle(std::string_view name, Handle contents,
                                              int32_t protection) {
    const int32_t size = HandleManager::GetHandleSize(contents);
    if (!CreateBlock(name, size, protection)) return false;
    // A handle of size 0 still makes a block, which has a header and no data.
    if (size > 0) std::memcpy(GetData(), *contents, static_cast<size_t>(size));
    return true;
}

bool SharedMemoryBlock::OpenBlock(std::string_view name) {
    Close();
    name_ = name.substr(0, kMaximumNameLength);
    auto mapping = win32::OpenFileMappingA(name_);
    if (mapping == nullptr) {
        const win32::Error error = win32::GetLastError();
        // Only a name that does not exist leaves the list. After another error, such as refused
        // access, the block may well exist.
        if (error == win32::Error::FileNotFound || error == win32::Error::PathNotFound) {
            UnlistName(name_);
        }
        return false;
    }
    auto mutex = CreateOrOpenMutex(name_);
    if (mutex == nullptr) return false;
    auto view = win32::MapViewOfFile(mapping, host::MemoryAccess::ReadWrite);
    if (!view || view.Bytes().size() < static_cast<size_t>(kHeaderSize)) return false;
    // The protection is known only once a view exists, hence the second mapping. Values other than
    // 0 and 1 keep the writable view, and there MayWrite alone holds back the others' writes.
    if (HeaderField(view, kProtectionOffset) == kOthersReadOnly) {
        view = win32::MapViewOfFile(mapping, host::MemoryAccess::Read);
        if (!view) return false;
    }
    mapping_ = std::move(mapping);
    view_ = std::move(view);
    mutex_ = std::move(mutex);
    return true;
}

int32_t SharedMemoryBlock::GetBlockInfo(int32_t* protection) const {
    if (protection != nullptr) *protection = HeaderField(view_, kProtectionOffset);
    // A size that the mapping cannot hold is never believed.
    const int32_t size = HeaderField(view_, kSizeOffset);
    // Signed, so that a view shorter than the header gives negative room and not a huge one. A
    // 16-byte view has room for 8, so a size of 8 is accepted and one of 9 is answered as 0.
    const auto room = static_cast<int64_t>(view_.Bytes().size()) - kHeaderSize;
    return size > 0 && size <= room ? size : 0;
}

uint8_t* SharedMemoryBlock::GetData() const {
    return view_ ? view_.Bytes().data() + kHeaderSize : nullptr;
}

bool SharedMemoryBlock::MayWrite() const {
    return creator_ || HeaderField(view_, kProtectionOffset) == kEveryoneWrites;
}

int32_t SharedMemoryBlock::WriteBytes(const void* bytes, int32_t count, int32_t offset) {
    if (!view_ || mutex_ == nullptr) return 0;
    const MutexHold hold(*mutex_);
    // The answer 0 stands alike for no block, no mutex in time, no right to write and an offset
    // outside the data.
    if (!hold.Held() || !MayWrite()) return 0;
    const int32_t written = CountInside(count, offset, GetBlockInfo());
    if (written > 0) std::memcpy(GetData() + offset, bytes, static_cast<size_t>(written));
    return written;
}

int32_t SharedMemoryBlock::ReadBytes(void* bytes, int32_t count, int32_t offset) {
    if (!view_ || mutex_ == nullptr) return 0;
    const MutexHold hold(*mutex_);
    if (!hold.Held()) return 0;
    const int32_t read = CountInside(count, offset, GetBlockInfo());
    if (read > 0) std::memcpy(bytes, GetData() + offset, static_cast<size_t>(read));
    return read;
}

// Reads and stores under one hold of the mutex, so that two programs adding to the same slot
// through AddLong do not lose a change.
int32_t SharedMemoryBlock::ChangeSlot(int32_t value, int32_t offset, SlotChange change) {
    if (!view_ || mutex_ == nullptr || offset < 0) return 0;
    const MutexHold hold(*mutex_);
    if (!hold.Held()) return 0;
    // Offset 5 becomes (5 + 3) & ~3 = 8, and the data must then have at least 12 bytes. In 64 bits
    // an offset near INT32_MAX does not overflow.
    const int64_t slot = (static_cast<int64_t>(offset) + kSlotSize - 1) & ~(kSlotSize - 1);
    if (slot + kSlotSize > GetBlockInfo()) return 0;
    uint8_t* address = GetData() + slot;
    int32_t previous = 0;
    std::memcpy(&previous, address, sizeof previous);
    if (change == SlotChange::None || !MayWrite()) return previous;
    // Adding unsigned makes the sum wrap, so INT32_MAX plus 1 is stored as INT32_MIN, where a
    // signed overflow would be undefined.
    const int32_t stored =
        change == SlotChange::Store
            ? value
            : static_cast<int32_t>(static_cast<uint32_t>(previous) + static_cast<uint32_t>(value));
    std::memcpy(address, &stored, sizeof stored);
    return previous;
}

int32_t SharedMemoryBlock::ReadLong(int32_t offset) {
    return ChangeSlot(0, offset, SlotChange::None);
}

int32_t SharedMemoryBlock::WriteLong(int32_t value, int32_t offset) {
    return ChangeSlot(value, offset, SlotChange::Store);
}

int32_t SharedMemoryBlock::AddLong(int32_t value, int32_t offset) {
    return ChangeSlot(value, offset, SlotChange::Add);
}

std::vector<std::string> SharedMemoryBlock::ListBlockNames() {
    const auto key = win32::RegOpenKeyExA(win32::LocalMachineKey(), kBlockListKey);
    return key ? win32::RegEnumValueA(*key) : std::vector<std::string>{};
}

Handle CopySharedBlock(std::string_view name) {
    SharedMemoryBlock block;
    if (!block.OpenBlock(name)) return nullptr;
    const int32_t size = block.GetBlockInfo();
    const Handle copy = HandleManager::NewHandle(size);
    if (copy == nullptr) return nullptr;
    // A wait that ran out or a block that shrank gives a short count, and the partial copy is
    // thrown away. An empty block gives an empty handle, not null.
    if (block.ReadBytes(*copy, size, 0) != size) {
        HandleManager::DisposeHandle(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace kz
