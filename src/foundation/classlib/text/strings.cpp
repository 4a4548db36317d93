/*
 * Keeps the characters of a String either in a fixed buffer or in a resizable handle, for Mac,
 * Windows and wide units alike. A fixed string has its length in the first unit of the buffer, so
 * views of one buffer share it; a handle string counts in a member of its own. Writers call
 * SetLength first, which makes or checks the room and sets the closing zero, and then fill in the
 * units. SetLength can fail, and the text then stays as it was.
 */
#include "foundation/classlib/text/strings.h"

#include <cstring>
#include <limits>

#include "foundation/classlib/handle_manager.h"

namespace kz {
namespace {

// In units this is no real limit; SetLength checks the size in bytes.
constexpr int32_t kHandleCapacity = std::numeric_limits<int32_t>::max();

// What an empty handle string holds.
constexpr int32_t EmptyHandleSize(TextEncoding encoding) {
    // These are bytes. The size of an empty handle says nothing about the text, since HandleString
    // goes by length_.
    switch (encoding) {
        case TextEncoding::Mac: return 2;
        case TextEncoding::Wide: return 4;
        default: return 0;
    }
}

}  // namespace

// Fixed storage
// ------------------------------------------------------------------------------------

template <TextEncoding Encoding>
FixedString<Encoding>::FixedString(Unit* buffer, int32_t capacity, InitialContents contents)
    : String(Encoding, std::clamp(capacity, 0, int32_t{kMaxPStringLength})), buffer_(buffer) {
    // With Keep the buffer is not touched, so text already in it becomes the value. InlineString
    // depends on this, because its units are not yet initialized when this constructor runs.
    if (contents == InitialContents::Clear) Clear();
}

template <TextEncoding Encoding>
std::unique_ptr<String> FixedString<Encoding>::CloneString() const {
    auto clone = std::make_unique<FixedString>(buffer_, GetCapacity(), InitialContents::Keep);
    // The characters are shared through the buffer, but the null flag belongs to each object and
    // has to be carried over.
    if (clone != nullptr && IsNull()) clone->SetNull(true);
    return clone;
}

template <TextEncoding Encoding>
int32_t FixedString<Encoding>::GetLength() const {
    // The buffer can be filled from outside, so a first unit larger than the capacity is cut down
    // to it.
    return std::min<int32_t>(buffer_[0], GetCapacity());
}

template <TextEncoding Encoding>
bool FixedString<Encoding>::SetLength(int32_t length) {
    if (length < 0 || length > GetCapacity()) return false;
    buffer_[0] = static_cast<Unit>(length);
    // This is why the buffer has capacity + 2 units: at a capacity of 255 the zero lands at index
    // 256, the last of 257.
    buffer_[1 + length] = 0;
    return true;
}

template <TextEncoding Encoding>
void FixedString<Encoding>::ClearText(SpareRoom) {
    buffer_[0] = 0;
    buffer_[1] = 0;
}

// Handle storage
// -----------------------------------------------------------------------------------

template <TextEncoding Encoding>
HandleString<Encoding>::HandleString()
    : String(Encoding, kHandleCapacity),
      handle_(HandleManager::NewHandleClear(EmptyHandleSize(Encoding))),
      owner_(HandleOwner::String),
      length_(0) {}

template <TextEncoding Encoding>
HandleString<Encoding>::HandleString(Handle text, HandleOwner owner)
    : String(Encoding, kHandleCapacity), handle_(text), owner_(owner), length_(0) {
    // The characters and, when there is room for it, a zero unit.
    constexpr int32_t unit = UnitSizeOf(Encoding);
    // A leftover byte that does not fill a wide unit is dropped by the division.
    const int32_t units = text != nullptr ? HandleManager::GetHandleSize(text) / unit : 0;
    length_ = units;
    if (units > 0) {
        TextUnit<Encoding> last{};
        std::memcpy(&last, *text + (units - 1) * unit, unit);
        // The closing zero is optional in a handle from outside. Six bytes of wide text are 3
        // units: with a zero at the end the length is 2, without it 3.
        if (last == 0) length_ = units - 1;
    }
}

template <TextEncoding Encoding>
void HandleString<Encoding>::ReleaseHandle() {
    // A handle that belongs to the caller is only let go, not disposed of.
    if (owner_ == HandleOwner::String) HandleManager::DisposeHandle(handle_);
    handle_ = nullptr;
}

template <TextEncoding Encoding>
bool HandleString<Encoding>::CopyHandle(const HandleString& other) {
    // The copy is made before the old handle is released. Short memory therefore leaves this
    // string unchanged, and copying a string to itself works too.
    const Handle copy = other.handle_ != nullptr
                            ? HandleManager::DuplicateHandle(other.handle_)
                            : HandleManager::NewHandleClear(EmptyHandleSize(Encoding));
    if (copy == nullptr) return false;
    ReleaseHandle();
    handle_ = copy;
    length_ = other.length_;
    // The duplicate is this string's own, even if the handle it replaces was the caller's.
    owner_ = HandleOwner::String;
    return true;
}

template <TextEncoding Encoding>
std::unique_ptr<String> HandleString<Encoding>::CloneString() const {
    auto clone = std::make_unique<HandleString>();
    if (clone == nullptr || !clone->CopyHandle(*this)) return nullptr;
    return clone;
}

template <TextEncoding Encoding>
bool HandleString<Encoding>::SetLength(int32_t length) {
    constexpr int64_t unit = UnitSizeOf(Encoding);
    // Counted in 64 bits with the zero included: 1073741823 wide characters would need 2147483648
    // bytes, one more than allowed, and are refused.
    if (length < 0 || (int64_t{length} + 1) * unit > kHandleCapacity) return false;
    const int32_t size = static_cast<int32_t>((int64_t{length} + 1) * unit);
    if (handle_ == nullptr) {
        handle_ = HandleManager::NewHandle(size);
        if (handle_ == nullptr) return false;
        owner_ = HandleOwner::String;
    } else if (!HandleManager::SetHandleSize(handle_, size)) {
        return false;
    }
    length_ = length;
    // The handle is dereferenced anew, because the resize may have moved the block.
    std::memset(*handle_ + length * unit, 0, unit);
    return true;
}

template <TextEncoding Encoding>
void HandleString<Encoding>::ClearText(SpareRoom room) {
    // With Keep only the count changes; the old bytes and the size stay for the next text.
    length_ = 0;
    if (room == SpareRoom::Release && handle_ != nullptr) {
        // A failed resize does no harm, since the length is already 0.
        static_cast<void>(HandleManager::SetHandleSize(handle_, EmptyHandleSize(Encoding)));
    }
}

template <TextEncoding Encoding>
void* HandleString<Encoding>::LockChars() {
    // Locking keeps the block from moving while the caller uses the pointer; UnlockChars ends
    // that. Without a handle the result is null.
    return handle_ != nullptr ? HandleManager::LockHandle(handle_) : nullptr;
}

template <TextEncoding Encoding>
void HandleString<Encoding>::UnlockChars() {
    if (handle_ != nullptr) HandleManager::UnlockHandle(handle_);
}

// The member functions are defined here and not in the header, so each encoding in use must be
// instantiated here for other sources to link.
template class FixedString<TextEncoding::Mac>;
template class FixedString<TextEncoding::Windows>;
template class FixedString<TextEncoding::Wide>;
template class HandleString<TextEncoding::Mac>;
template class HandleString<TextEncoding::Windows>;
template class HandleString<TextEncoding::Wide>;

std::unique_ptr<String> NewStringOfStorageKind(StorageKind kind) {
    switch (kind) {
        case StorageKind::WideFixed: return std::make_unique<Text255>();
        case StorageKind::WideHandle: return std::make_unique<WideHandleString>();
        case StorageKind::MacFixed: return std::make_unique<MacText255>();
        case StorageKind::MacHandle: return std::make_unique<MacHandleString>();
        case StorageKind::WinFixed: return std::make_unique<WinText255>();
        case StorageKind::WinHandle: return std::make_unique<WinHandleString>();
    }
    // Reached only when the number is none of the listed kinds, as a cast from stored data can
    // produce.
    return nullptr;
}

}  // namespace kz
