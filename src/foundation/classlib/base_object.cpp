#include "foundation/classlib/base_object.h"

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "platform/result_code.h"

namespace kz {

ResultCode BaseObject::ReadFrom(Stream&, int32_t) {
    return kNotImplemented;
}

ResultCode BaseObject::WriteTo(Stream&, int32_t) {
    return kNotImplemented;
}

namespace {

// The first failure of the transfer or of the close.
ResultCode Load(BaseObject& object, Stream* stream, int32_t mode) {
    if (stream == nullptr) return kNoMemoryForStream;
    ResultCode status = stream->OpenRead();
    if (status == 0) {
        const ResultCode read = object.ReadFrom(*stream, mode);
        const ResultCode closed = stream->CloseRead();
        status = read != 0 ? read : closed;
    }
    delete stream;
    return status;
}

}  // namespace

ResultCode BaseObject::LoadFromHandle(Handle handle, int32_t mode) {
    Handle source = handle;  // a null one is replaced by an empty handle, which is ours
    const ResultCode status = Load(*this, new HandleStream(source), mode);
    if (handle == nullptr) HandleManager::DisposeHandle(source);
    return status;
}

ResultCode BaseObject::LoadFromBuffer(const void* bytes, int32_t length, int32_t mode) {
    return Load(*this, new BufferStream(bytes, length), mode);
}

ResultCode BaseObject::SaveToHandle(Handle& handle, int32_t mode) {
    HandleStream* const stream = new HandleStream(handle);
    if (stream == nullptr) return kNoMemoryForStream;
    ResultCode status = stream->OpenWrite();
    if (status == 0) {
        const ResultCode written = WriteTo(*stream, mode);
        const ResultCode closed = stream->CloseWrite(Truncate::Yes);
        status = written != 0 ? written : closed;
    }
    delete stream;
    return status;
}

ResultCode BaseObject::ReadFromSwapStream(SwapStream&, int32_t) {
    return kNoError;
}

ResultCode BaseObject::WriteToSwapStream(SwapStream&) {
    return kNoError;
}

}  // namespace kz
