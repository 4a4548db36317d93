// Streams over memory that stays the caller's.
#pragma once

#include "foundation/classlib/streams/stream.h"

namespace kz {

// Reading and positioning in a block whose address is known while the stream is open.
class MemoryStream : public Stream {
public:
    [[nodiscard]] ResultCode Read(void* bytes, int32_t& count) override;
    int32_t GetLength() override { return length_; }
    int32_t GetPosition() override;
    // A position outside the data stops at its edge, with kEndOfStream.
    [[nodiscard]] ResultCode SetPosition(int32_t position) override;

protected:
    enum class Access { Closed, Reading, Writing };

    explicit MemoryStream(int32_t length) : length_(length) {}
    [[nodiscard]] ResultCode Open(Access access);
    // Answers the status that the transfers left.
    [[nodiscard]] ResultCode Close();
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

    [[nodiscard]] ResultCode OpenRead() override;
    [[nodiscard]] ResultCode OpenWrite() override;
    [[nodiscard]] ResultCode CloseRead() override;
    [[nodiscard]] ResultCode CloseWrite(Truncate truncate) override;
    [[nodiscard]] ResultCode Write(const void* bytes, int32_t count) override;
    // Resizes the handle. The data gets no longer by that, but is cut when it no longer fits.
    [[nodiscard]] ResultCode SetLength(int32_t length) override;

private:
    const uint8_t* Data() const override { return *handle_; }
    [[nodiscard]] ResultCode OpenHandle(Access access);
    [[nodiscard]] ResultCode Resize(int64_t size);
    void RestoreLock();

    Handle handle_;
    bool wasLocked_ = false;
};

// Reads bytes in place, and never writes.
class BufferStream final : public MemoryStream {
public:
    BufferStream(const void* bytes, int32_t length);

    [[nodiscard]] ResultCode OpenRead() override;
    [[nodiscard]] ResultCode CloseRead() override;
    [[nodiscard]] ResultCode OpenWrite() override { return kStreamUnsupported; }
    [[nodiscard]] ResultCode CloseWrite(Truncate) override { return kStreamUnsupported; }
    [[nodiscard]] ResultCode Write(const void*, int32_t) override {
        return SetStatus(kStreamUnsupported);
    }
    [[nodiscard]] ResultCode SetLength(int32_t) override { return kStreamUnsupported; }

private:
    const uint8_t* Data() const override { return bytes_; }

    const uint8_t* bytes_;
};

}  // namespace kz
