// Streams over memory that stays the caller's.
#pragma once

#include "foundation/classlib/streams/stream.h"

namespace kz {

// Reading and positioning in a block whose address is known while the stream is open.
class MemoryStream : public Stream {
public:
    Status Read(void* bytes, int32_t& count) override;
    int32_t GetLength() override { return length_; }
    int32_t GetPosition() override;
    // A position outside the data stops at its edge, with kEndOfStream.
    Status SetPosition(int32_t position) override;

protected:
    enum class Access { Closed, Reading, Writing };

    explicit MemoryStream(int32_t length) : length_(length) {}
    Status Open(Access access);
    // Answers the status that the transfers left.
    Status Close();
    virtual const uint8_t* Data() const = 0;

    Access access_ = Access::Closed;
    int32_t position_ = 0;
    int32_t length_;
};

// Keeps the handle locked while it is open. Writing starts at the beginning and overwrites; the
// handle grows with room to spare, which Truncate::Yes removes.
class HandleStream final : public MemoryStream {
public:
    // A null variable is given a new empty handle at once.
    explicit HandleStream(Handle& handle);
    ~HandleStream() override;

    Status OpenRead() override;
    Status OpenWrite() override;
    Status CloseRead() override;
    Status CloseWrite(Truncate truncate) override;
    Status Write(const void* bytes, int32_t count) override;
    // Resizes the handle. The data gets no longer by that, but is cut when it no longer fits.
    Status SetLength(int32_t length) override;

private:
    const uint8_t* Data() const override { return *handle_; }
    Status OpenHandle(Access access);
    Status Resize(int64_t size);
    void RestoreLock();

    Handle handle_;
    bool wasLocked_ = false;
};

// Reads bytes in place, and never writes.
class BufferStream final : public MemoryStream {
public:
    BufferStream(const void* bytes, int32_t length);

    Status OpenRead() override;
    Status CloseRead() override;
    Status OpenWrite() override { return kStreamUnsupported; }
    Status CloseWrite(Truncate) override { return kStreamUnsupported; }
    Status Write(const void*, int32_t) override { return SetStatus(kStreamUnsupported); }
    Status SetLength(int32_t) override { return kStreamUnsupported; }

private:
    const uint8_t* Data() const override { return bytes_; }

    const uint8_t* bytes_;
};

}  // namespace kz
