#include "api/bridge/data/engine_data_stream.h"

#include <algorithm>
#include <cstring>

#include "api/bridge/bridge_call.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// Room added whenever a write outgrows the handle, so that small writes do not resize each time.
constexpr int32_t kGrowthRoom = 1024;

// The size word of the block holds 16 bits; from this size on it says "the whole handle".
constexpr int32_t kLongestSizeWord = 32767;
constexpr int16_t kWholeHandle = -1;

bool IsStreamedFieldType(int16_t type) {
    return type == KZFieldText || type == KZFieldPicture || type == KZFieldBlob;
}

}  // namespace

EngineDataStream::EngineDataStream(int16_t table, int16_t field, StructureView view)
    : table_(table), field_(field), view_(view) {}

EngineDataStream::~EngineDataStream() {
    if (handle_ == nullptr) return;
    toolbox::UnlockHandle(handle_);
    if (writing_) toolbox::DisposeHandle(handle_);
}

void EngineDataStream::LendFieldHandle(Handle handle) {
    handle_ = handle;
    capacity_ = length_ = toolbox::GetHandleSize(handle);
    position_ = 0;
}

void EngineDataStream::DropHandle() {
    handle_ = nullptr;
    capacity_ = length_ = 0;
}

ResultCode EngineDataStream::OpenRead() {
    if (handle_ != nullptr) return kStreamAlreadyOpen;
    if (TheBridge == nullptr || !TheBridge->ReadFieldData(*this, table_, field_, view_)) {
        return SetStatus(kFieldStreamNotOpened);
    }
    toolbox::LockHandle(handle_);
    writing_ = false;
    return SetStatus(kNoError);
}

ResultCode EngineDataStream::Read(void* bytes, int32_t& count) {
    if (!Ok()) return CurrentStatus();
    if (writing_) return kStreamOpenForWriting;
    if (count <= 0 || position_ >= length_) {
        const bool asked = count > 0;
        count = 0;
        return asked ? SetStatus(kEndOfStream) : CurrentStatus();
    }
    if (length_ - position_ < count) {
        count = length_ - position_;
        DiscardResult(SetStatus(kEndOfStream), "it answers the status it keeps");
    }
    std::memcpy(bytes, *handle_ + position_, static_cast<size_t>(count));
    position_ += count;
    return CurrentStatus();
}

// The handle stays the engine's.
ResultCode EngineDataStream::CloseRead() {
    if (handle_ == nullptr) return CurrentStatus();
    if (writing_) return kStreamOpenForWriting;
    const ResultCode before = CurrentStatus();
    if (CanPosition()) {
        toolbox::UnlockHandle(handle_);
        DropHandle();
        DiscardResult(SetStatus(kStreamNotOpen), "it answers the status it keeps");
    }
    return before;
}

ResultCode EngineDataStream::OpenWrite() {
    if (handle_ != nullptr) return kStreamAlreadyOpen;
    handle_ = toolbox::NewHandle(0);
    if (handle_ == nullptr) return SetStatus(kStreamCannotGrow);
    toolbox::LockHandle(handle_);
    position_ = length_ = capacity_ = 0;
    writing_ = true;
    return SetStatus(kNoError);
}

bool EngineDataStream::Resize(int32_t size) {
    toolbox::UnlockHandle(handle_);
    const ResultCode resized = toolbox::SetHandleSize(handle_, size);
    capacity_ = toolbox::GetHandleSize(handle_);
    toolbox::LockHandle(handle_);
    if (resized == kNoError && capacity_ >= size) return true;
    DiscardResult(SetStatus(kStreamCannotGrow), "it answers the status it keeps");
    return false;
}

ResultCode EngineDataStream::Write(const void* bytes, int32_t count) {
    if (!Ok()) return CurrentStatus();
    if (!writing_ || handle_ == nullptr) return kFieldStreamNotWriting;
    if (count <= 0) return CurrentStatus();
    const int64_t end = int64_t{position_} + count;
    if (end > INT32_MAX - kGrowthRoom) return SetStatus(kStreamCannotGrow);
    if (end > capacity_ && !Resize(static_cast<int32_t>(end) + kGrowthRoom)) {
        return CurrentStatus();
    }
    std::memcpy(*handle_ + position_, bytes, static_cast<size_t>(count));
    position_ = static_cast<int32_t>(end);
    length_ = std::max(length_, position_);
    return CurrentStatus();
}

ResultCode EngineDataStream::CloseWrite(Truncate) {
    if (handle_ == nullptr) return CurrentStatus();
    if (!writing_) return kFieldStreamNotWriting;
    if (CurrentStatus() > kEndOfStream) return CurrentStatus();
    toolbox::UnlockHandle(handle_);
    const bool cut = toolbox::SetHandleSize(handle_, length_) == kNoError;
    const bool stored = cut && TheBridge != nullptr && TheBridge->WriteFieldData(*this);
    // An empty value clears the field, which then keeps no handle.
    if (!stored || length_ == 0) toolbox::DisposeHandle(handle_);
    DropHandle();
    writing_ = false;
    DiscardResult(SetStatus(kStreamNotOpen), "it answers the status it keeps");
    return stored ? kNoError : kFieldStreamRefused;
}

ResultCode EngineDataStream::SetLength(int32_t length) {
    if (!Ok()) return CurrentStatus();
    if (!writing_ || handle_ == nullptr) return kStreamNotOpenForWriting;
    if (length < 0 || !Resize(length)) return SetStatus(kStreamCannotGrow);
    length_ = std::min(length_, length);
    position_ = std::min(position_, length_);
    return CurrentStatus();
}

ResultCode EngineDataStream::SetPosition(int32_t position) {
    if (!CanPosition()) return CurrentStatus();
    if (position < 0) return SetStatus(kEndOfStream);
    position_ = position;
    return SetStatus(kNoError);
}

int32_t EngineDataStream::GetPosition() {
    return handle_ != nullptr && CanPosition() ? position_ : -1;
}

// The engine's side
// --------------------------------------------------------------------------------

bool EngineBridge::ReadFieldData(EngineDataStream& stream, int16_t table, int16_t field,
                                 StructureView view) {
    stream.DropHandle();
    if (!IsStreamedFieldType(GetFieldType(table, field, view))) return false;
    BridgeCall call;
    call->table = table;
    call->field = field;
    call.PutView(view);
    call.Send(KZEpGetFieldValue);
    // A size word of -1 stands for 32768 bytes or more: the handle's own size says how many.
    const Handle handle = LiveHandleFromValue(call->valueHandle.Value());
    if (!call.Succeeded() || handle == nullptr || call->valueSize == 0) return false;
    stream.LendFieldHandle(handle);
    return true;
}

// The handle holds exactly the data, so from 32768 bytes on the size word says "all of it".
bool EngineBridge::WriteFieldData(EngineDataStream& stream) {
    const int16_t table = stream.GetTable(), field = stream.GetField();
    if (!IsStreamedFieldType(GetFieldType(table, field, stream.GetView()))) return false;
    const Handle handle = stream.GetDataHandle();
    const int32_t length = handle != nullptr ? toolbox::GetHandleSize(handle) : 0;
    BridgeCall call;
    call->table = table;
    call->field = field;
    call->valueHandle = Ref32<void>(static_cast<void*>(length > 0 ? handle : nullptr));
    call->valueSize = length > kLongestSizeWord ? kWholeHandle : static_cast<int16_t>(length);
    call.PutView(stream.GetView());
    call.Send(KZEpSetFieldValue);
    return call.Succeeded();
}

}  // namespace kz
