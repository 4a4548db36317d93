#include "foundation/classlib/base_object.h"

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "platform/result_code.h"

namespace kz {

Status BaseObject::ReadFrom(Stream&, int32_t) {
    return kNotImplemented;
}

Status BaseObject::WriteTo(Stream&, int32_t) {
    return kNotImplemented;
}

namespace {

// The first failure of the transfer or of the close.
Status Load(BaseObject& object, Stream* stream, int32_t mode) {
    if (stream == nullptr) return kNoMemoryForStream;
    Status status = stream->OpenRead();
    if (status == 0) {
        const Status read = object.ReadFrom(*stream, mode);
        const Status closed = stream->CloseRead();
        status = read != 0 ? read : closed;
    }
    delete stream;
    return status;
}

}  // namespace

Status BaseObject::LoadFromHandle(Handle handle, int32_t mode) {
    Handle source = handle;  // a null one is replaced by an empty handle, which is ours
    const Status status = Load(*this, new HandleStream(source), mode);
    if (handle == nullptr) HandleManager::DisposeHandle(source);
    return status;
}

Status BaseObject::LoadFromBuffer(const void* bytes, int32_t length, int32_t mode) {
    return Load(*this, new BufferStream(bytes, length), mode);
}

Status BaseObject::SaveToHandle(Handle& handle, int32_t mode) {
    HandleStream* const stream = new HandleStream(handle);
    if (stream == nullptr) return kNoMemoryForStream;
    Status status = stream->OpenWrite();
    if (status == 0) {
        const Status written = WriteTo(*stream, mode);
        const Status closed = stream->CloseWrite(Truncate::Yes);
        status = written != 0 ? written : closed;
    }
    delete stream;
    return status;
}

Status BaseObject::ReadFromSwapStream(SwapStream&, int32_t) {
    return kNoError;
}

Status BaseObject::WriteToSwapStream(SwapStream&) {
    return kNoError;
}

}  // namespace kz
