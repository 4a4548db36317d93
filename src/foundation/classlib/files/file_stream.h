// The buffered stream over a file. One buffer serves reading or writing. A writing stream is
// attached to its file for as long as it is open, so that the file's size and other readers see
// what it holds back.
//
// Results are the stream's codes, and the status sticks as in every stream: once it is above 0
// (above kEndOfStream for SetPosition) an operation answers it without acting, until the stream is
// closed. Writing streams are closed with CloseWrite; one destroyed while open writes out what it
// holds first.
#pragma once

#include "foundation/classlib/files/folder_ref.h"
#include "foundation/classlib/streams/stream.h"

namespace kz {

constexpr ResultCode kStreamFileNotOpened = 211;
constexpr ResultCode kStreamFileReadOnly = 213;

class FileStream final : public Stream {
public:
    static constexpr int32_t kDefaultBufferSize = 65536;

    // The file may be null, and must outlive the stream.
    explicit FileStream(FileObject* file) : file_(file) {}
    ~FileStream() override;

    // A file that is open already is used as it is; any other is opened, and closed again with the
    // stream.
    [[nodiscard]] ResultCode OpenRead() override;
    [[nodiscard]] ResultCode OpenWrite() override;
    [[nodiscard]] ResultCode CloseRead() override;
    // Truncate::Yes cuts the file at the stream's position.
    [[nodiscard]] ResultCode CloseWrite(Truncate truncate) override;
    [[nodiscard]] ResultCode Write(const void* bytes, int32_t count) override;
    [[nodiscard]] ResultCode Read(void* bytes, int32_t& count) override;
    // Counts what has not been written out yet.
    int32_t GetLength() override { return length_; }
    int32_t GetPosition() override;
    [[nodiscard]] ResultCode SetLength(int32_t length) override;
    // Past the end, a reading stream answers kEndOfStream and a writing one makes the file longer.
    [[nodiscard]] ResultCode SetPosition(int32_t position) override;

    // Writes out what it holds, and takes a buffer of that size.
    void SetBufferSize(int32_t bytes);
    // Writes out what a writing stream holds back.
    [[nodiscard]] ResultCode WriteOutPending();

private:
    // For reading, never larger than the file; smaller when memory is short.
    bool AllocateBuffer(int32_t limit);
    void FreeBuffer();
    // Reads straight from the file at the position.
    [[nodiscard]] ResultCode ReadFromFile(void* bytes, int32_t& count);
    [[nodiscard]] ResultCode CloseFile();

    bool openedFile_ = false;
    bool open_ = false;
    bool writing_ = false;
    FileObject* file_;
    int32_t position_ = 0;
    int32_t length_ = 0;
    int32_t writtenEnd_ = 0;  // the end of the furthest byte this opening wrote
    int32_t bufferStart_ = 0;
    int32_t bufferFill_ = 0;
    int32_t bufferCapacity_ = kDefaultBufferSize;
    Ptr buffer_ = nullptr;
};

}  // namespace kz
