/*
 * Reads, writes and positions within a block of memory, over a handle or over plain bytes.
 * MemoryStream keeps position, length and access, and asks Data() for the address at each read,
 * since a handle's block may move when it is resized. A failure stays as the stream's status, and
 * later reads and writes do nothing while it stands. HandleStream keeps its handle locked from
 * opening to closing, apart from the moment of a resize.
 */
#include "foundation/classlib/streams/memory_streams.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/handle_manager.h"

namespace kz {
namespace {

// A stream that grows leaves this much room, so that a series of small writes resizes rarely.
constexpr int64_t kGrowthRoom = 1024;

// Stores the new handle in the caller's variable, so the caller keeps it after the stream has
// gone. If none can be made the variable stays null, and opening then answers
// kStreamWithoutStorage.
Handle& EnsureHandle(Handle& handle) {
    if (handle == nullptr) handle = HandleManager::NewEmptyHandle();
    return handle;
}

}  // namespace

// Memory
// -------------------------------------------------------------------------------------------

ResultCode MemoryStream::Open(Access access) {
    // Answered without SetStatus, so that a mistaken second opening does not disturb the transfers
    // in progress.
    if (access_ != Access::Closed) return kStreamAlreadyOpen;
    access_ = access;
    position_ = 0;
    return SetStatus(0);
}

ResultCode MemoryStream::Close() {
    // Taken before kStreamNotOpen replaces it, or the caller would never learn how the transfers
    // ended.
    const ResultCode status = CurrentStatus();
    access_ = Access::Closed;
    position_ = 0;
    DiscardResult(SetStatus(kStreamNotOpen), "kept as the stream's status");
    return status;
}

ResultCode MemoryStream::Read(void* bytes, int32_t& count) {
    if (!Ok()) {
        count = 0;
        return CurrentStatus();
    }
    if (access_ == Access::Writing) {
        count = 0;
        return SetStatus(kStreamOpenForWriting);
    }
    const int32_t available = std::max(length_ - position_, 0);
    // With 10 bytes and the position at 8, a count of 5 becomes 2. Those 2 bytes are still copied
    // although the answer is kEndOfStream, so callers must look at the count too.
    if (count > available) {
        count = available;
        DiscardResult(SetStatus(kEndOfStream), "kept as the stream's status");
    }
    count = std::max(count, 0);
    if (count > 0) std::memcpy(bytes, Data() + position_, static_cast<size_t>(count));
    position_ += count;
    return CurrentStatus();
}

int32_t MemoryStream::GetPosition() {
    return access_ != Access::Closed && CanPosition() ? position_ : -1;
}

ResultCode MemoryStream::SetPosition(int32_t position) {
    if (access_ == Access::Closed || !CanPosition()) return CurrentStatus();
    position_ = std::clamp(position, 0, length_);
    // With a length of 10, position 10 is accepted, while 12 stops at 10 and -1 at 0, both with
    // kEndOfStream.
    return SetStatus(position == position_ ? kNoError : kEndOfStream);
}

// Handles
// ------------------------------------------------------------------------------------------

HandleStream::HandleStream(Handle& handle) : MemoryStream(0), handle_(EnsureHandle(handle)) {
    length_ = handle_ != nullptr ? HandleManager::GetHandleSize(handle_) : 0;
}

HandleStream::~HandleStream() {
    if (access_ != Access::Closed) RestoreLock();
}

ResultCode HandleStream::OpenHandle(Access access) {
    if (access_ != Access::Closed) return kStreamAlreadyOpen;
    if (handle_ == nullptr) return SetStatus(kStreamWithoutStorage);
    wasLocked_ = HandleManager::IsLocked(handle_);
    // Resize unlocks the handle, which would pull the block from under whoever locked it earlier.
    // Reading never resizes, so it may share a locked handle and leaves it locked.
    if (access == Access::Writing && wasLocked_) return SetStatus(kStreamStorageLocked);
    HandleManager::LockHandle(handle_);
    length_ = HandleManager::GetHandleSize(handle_);
    return Open(access);
}

ResultCode HandleStream::OpenRead() {
    return OpenHandle(Access::Reading);
}

ResultCode HandleStream::OpenWrite() {
    return OpenHandle(Access::Writing);
}

void HandleStream::RestoreLock() {
    if (!wasLocked_) HandleManager::UnlockHandle(handle_);
}

ResultCode HandleStream::Resize(int64_t size) {
    // The size comes in 64 bits so that a position plus count plus room beyond INT32_MAX is caught
    // here before it is narrowed.
    if (size > INT32_MAX) return SetStatus(kStreamCannotGrow);
    HandleManager::UnlockHandle(handle_);
    const bool resized = HandleManager::SetHandleSize(handle_, static_cast<int32_t>(size));
    HandleManager::LockHandle(handle_);
    // Success answers the current status, so callers must have tested Ok() first, or an older
    // failure would look like a failed resize.
    return resized ? CurrentStatus() : SetStatus(kStreamCannotGrow);
}

ResultCode HandleStream::Write(const void* bytes, int32_t count) {
    if (!Ok()) return CurrentStatus();
    if (access_ != Access::Writing) return SetStatus(kStreamNotOpenForWriting);
    if (count <= 0) return CurrentStatus();
    const int64_t end = int64_t{position_} + count;
    // Writing 10 bytes to an empty handle resizes it to 1034, and the next 1024 bytes need no
    // resize.
    if (end > HandleManager::GetHandleSize(handle_) && Resize(end + kGrowthRoom) != 0) {
        return CurrentStatus();
    }
    // The handle is dereferenced only now, because the resize may have moved the block.
    std::memcpy(*handle_ + position_, bytes, static_cast<size_t>(count));
    position_ += count;
    // Overwriting the first 10 bytes of 100 leaves the length at 100, so the old tail stays even
    // after a truncating close.
    length_ = std::max(length_, position_);
    return CurrentStatus();
}

ResultCode HandleStream::SetLength(int32_t length) {
    if (!Ok()) return CurrentStatus();
    if (access_ != Access::Writing) return SetStatus(kStreamNotOpenForWriting);
    if (Resize(std::max(length, 0)) != 0) return CurrentStatus();
    // From 100 bytes, a length of 50 cuts the data to 50, while 200 enlarges only the handle and
    // the data stays at 100.
    length_ = std::min(length_, std::max(length, 0));
    position_ = std::min(position_, length_);
    return CurrentStatus();
}

ResultCode HandleStream::CloseRead() {
    if (access_ == Access::Closed) return CurrentStatus();
    // The wrong kind of close changes nothing; the stream stays open and its handle locked.
    if (access_ == Access::Writing) return kStreamOpenForWriting;
    RestoreLock();
    return Close();
}

// A failed stream leaves the handle at its grown size, but never locked.
ResultCode HandleStream::CloseWrite(Truncate truncate) {
    if (access_ == Access::Closed) return CurrentStatus();
    if (access_ == Access::Reading) return kStreamNotOpenForWriting;
    // Comes before the cut, so that the handle is resized unlocked, as in Resize.
    RestoreLock();
    if (CanPosition() && truncate == Truncate::Yes) {
        static_cast<void>(HandleManager::SetHandleSize(handle_, length_));
    }
    return Close();
}

// Buffers
// ------------------------------------------------------------------------------------------

BufferStream::BufferStream(const void* bytes, int32_t length)
    : MemoryStream(bytes != nullptr ? std::max(length, 0) : 0),
      bytes_(static_cast<const uint8_t*>(bytes)) {}

// A null buffer has length 0, so it opens normally and the first read of a byte meets the end.
ResultCode BufferStream::OpenRead() {
    return Open(Access::Reading);
}

ResultCode BufferStream::CloseRead() {
    if (access_ == Access::Closed) return CurrentStatus();
    return Close();
}

}  // namespace kz
