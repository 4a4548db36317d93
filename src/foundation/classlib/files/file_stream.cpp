/*
 * Moves bytes between a caller and a FileObject through one buffer that covers the file from
 * bufferStart_ for bufferFill_ bytes. For a reading stream that range is a copy of the file; for a
 * writing one it is a run of bytes the file does not have yet, and WriteOutPending hands it over.
 * Read and Write work at position_ and set the file's own position before each transfer, because
 * other users of the same file object may have moved it. A reading stream finds the writer of its
 * file through the attached stream and has it write out first.
 */
#include "foundation/classlib/files/file_stream.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/handle_manager.h"

namespace kz {

// The order matters: writing out needs both the buffer and the open file, so these go afterwards.
// Detaching keeps the file, which outlives the stream, from holding a pointer to a destroyed
// object. The file is not cut here, unlike in CloseWrite with Truncate::Yes.
FileStream::~FileStream() {
    if (open_ && writing_)
        DiscardResult(WriteOutPending(),
                      "a destructor has nobody to tell; Close answers the same failure");
    FreeBuffer();
    if (openedFile_) static_cast<void>(file_->Close());
    if (file_ != nullptr && file_->GetAttachedStream() == this) {
        static_cast<void>(file_->AttachStream(nullptr));
    }
}

// Halves the request until memory is found: a limit of 1000 tries 1000, 500, 250 and so on, and
// gives up when it reaches 0. The size obtained replaces bufferCapacity_, since Read and Write
// measure against it what fits.
bool FileStream::AllocateBuffer(int32_t limit) {
    int32_t capacity = std::min(bufferCapacity_, limit);
    while (capacity > 0) {
        buffer_ = HandleManager::NewPtr(capacity);
        if (buffer_ != nullptr) {
            bufferCapacity_ = capacity;
            return true;
        }
        capacity /= 2;
    }
    return false;
}

// Drops whatever the buffer holds, so a writing stream calls WriteOutPending first. Start and fill
// return to 0 so that no later test takes old bytes for valid ones.
void FileStream::FreeBuffer() {
    HandleManager::DisposePtr(buffer_);
    buffer_ = nullptr;
    bufferStart_ = 0;
    bufferFill_ = 0;
}

// Leaves alone a file that was open before the stream. The flag is cleared before the call, so a
// close that fails is not tried again by the destructor.
ResultCode FileStream::CloseFile() {
    if (!openedFile_) return 0;
    openedFile_ = false;
    return file_->Close();
}

ResultCode FileStream::OpenRead() {
    if (open_) return kStreamAlreadyOpen;
    if (file_ == nullptr) return kStreamWithoutStorage;
    if (!IsOpenState(file_->GetState())) {
        if (file_->Open(FileOpenMode::Read) != 0) return kStreamFileNotOpened;
        openedFile_ = true;
    }
    position_ = 0;
    // A size of -1, for one that cannot be known, counts as 0. Such a stream gets no buffer, and
    // Read goes straight to the file.
    length_ = std::max(file_->GetSize(), 0);
    FreeBuffer();
    if (length_ > 0 && !AllocateBuffer(length_)) {
        DiscardResult(CloseFile(), "the stream's open failed already, which is what is told");
        return kNoMemoryForStream;
    }
    open_ = true;
    writing_ = false;
    return SetStatus(0);
}

ResultCode FileStream::OpenWrite() {
    if (open_) return kStreamAlreadyOpen;
    if (file_ == nullptr) return kStreamFileNotOpened;
    // One writer per file object: a second one would hold back bytes that GetSize and readers,
    // which ask a single attached stream, could not see.
    if (file_->GetAttachedStream() != nullptr) return kStreamAlreadyOpen;
    const FileState state = file_->GetState();
    if (IsOpenState(state) && !IsWritableState(state)) return kStreamFileReadOnly;
    if (!IsOpenState(state)) {
        if (file_->Open(FileOpenMode::Write) != 0) return kStreamFileNotOpened;
        openedFile_ = true;
    }
    position_ = 0;
    length_ = std::max(file_->GetSize(), 0);
    writtenEnd_ = 0;
    FreeBuffer();
    if (!AllocateBuffer(bufferCapacity_)) {
        DiscardResult(CloseFile(), "the stream's open failed already, which is what is told");
        return kNoMemoryForStream;
    }
    // Attached once nothing can fail any more, so that no failed opening leaves the stream
    // attached. The result can be dropped because no other stream was found attached above.
    static_cast<void>(file_->AttachStream(this));
    open_ = true;
    writing_ = true;
    return SetStatus(0);
}

ResultCode FileStream::WriteOutPending() {
    if (!open_ || !writing_ || bufferFill_ == 0) return 0;
    FileResult result = file_->SetPosition(bufferStart_);
    if (result == 0) result = file_->Write(buffer_, bufferFill_);
    // Cleared after a failure too: the run is not tried again, and the status keeps the failure.
    // An empty run also lets the next Write start one at its own position.
    bufferFill_ = 0;
    return result == 0 ? kNoError : SetStatus(result);
}

// Carries on through every step whatever fails, so that the file is let go in any case, and
// answers the earliest failure: the stream's status, then writing out, cutting and closing.
ResultCode FileStream::CloseWrite(Truncate truncate) {
    if (!open_) return kStreamNotOpen;
    if (!writing_) return kStreamNotOpenForWriting;
    ResultCode result = CurrentStatus();
    const ResultCode written = WriteOutPending();
    if (result == 0) result = written;
    static_cast<void>(file_->AttachStream(nullptr));
    FreeBuffer();
    // Cutting drops what is left of the old contents after a rewrite, but never what this
    // opening wrote: a writer that goes back to fill in a header keeps the body after it.
    if (truncate == Truncate::Yes) {
        // With 500 bytes written and then 16 rewritten at the start, position_ is 16 and
        // writtenEnd_ 500, so a file that had 800 bytes is cut to 500.
        const FileResult cut = file_->SetSize(std::max(position_, writtenEnd_));
        if (result == 0) result = cut;
    }
    const ResultCode closed = CloseFile();
    if (result == 0) result = closed;
    open_ = false;
    DiscardResult(SetStatus(kStreamNotOpen), "kept as the stream's status");
    return result;
}

ResultCode FileStream::CloseRead() {
    if (!open_) return kStreamNotOpen;
    if (writing_) return kStreamOpenForWriting;
    FreeBuffer();
    const ResultCode result = CloseFile();
    open_ = false;
    DiscardResult(SetStatus(kStreamNotOpen), "kept as the stream's status");
    return result;
}

ResultCode FileStream::ReadFromFile(void* bytes, int32_t& count) {
    FileResult result = file_->SetPosition(position_);
    if (result != 0) {
        count = 0;
        return SetStatus(result);
    }
    result = file_->Read(bytes, count);
    // Advances by what arrived, even on a failure: RemoteFile::Read can report an error together
    // with a partial count.
    position_ += count;
    return SetStatus(result);
}

ResultCode FileStream::Read(void* bytes, int32_t& count) {
    if (const ResultCode status = CurrentStatus()) {
        count = 0;
        return status;
    }
    if (writing_) {
        count = 0;
        return SetStatus(kStreamOpenForWriting);
    }
    const int32_t asked = std::max(count, 0);
    FileStream* writer = file_->GetAttachedStream();
    // Emptying the writer's run now also keeps Win32File::Read from writing it out between the
    // positioning and the read, which would move the file's position.
    if (writer != nullptr && writer != this) {
        // Another stream writes this file: what it holds back goes to the file first.
        DiscardResult(writer->WriteOutPending(), "the stream keeps its first failure");
        static_cast<void>(file_->SetSize(writer->GetLength()));
        return ReadFromFile(bytes, count = asked);
    }
    // Summed in 64 bits, because a position near the largest int32_t plus the count would
    // overflow.
    const bool inBuffer = position_ >= bufferStart_ &&
                          position_ + int64_t{asked} <= int64_t{bufferStart_} + bufferFill_;
    // A file that was empty when the stream opened has no buffer, but may have grown since.
    if (!inBuffer && (asked > bufferCapacity_ || buffer_ == nullptr)) {
        return ReadFromFile(bytes, count = asked);
    }
    if (!inBuffer) {
        int32_t filled = bufferCapacity_;
        FileResult result = file_->SetPosition(position_);
        if (result == 0) result = file_->Read(buffer_, filled);
        // kFileEnd is expected here: near the end of the file fewer bytes remain than the buffer
        // takes.
        if (result != 0 && result != kFileEnd) {
            count = 0;
            return SetStatus(result);
        }
        bufferStart_ = position_;
        bufferFill_ = filled;
    }
    // With 1000 bytes in the file and in the buffer, a request for 20 at position 990 refills from
    // 990 and gets 10. So 10 are available, count becomes 10 and the status kEndOfStream.
    const int32_t available = bufferStart_ + bufferFill_ - position_;
    count = std::min(asked, available);
    if (count > 0) std::memcpy(bytes, buffer_ + (position_ - bufferStart_), size_t(count));
    position_ += count;
    return count < asked ? SetStatus(kEndOfStream) : kNoError;
}

ResultCode FileStream::Write(const void* bytes, int32_t count) {
    if (const ResultCode status = CurrentStatus()) return status;
    if (!writing_) return SetStatus(kStreamNotOpenForWriting);
    if (count <= 0) return 0;
    // The buffer holds one run of bytes without gaps, starting at bufferStart_.
    const int64_t end = int64_t{position_} + count;
    // A write may start inside the run or right at its end, as long as it fits. With a capacity of
    // 65536 and 65000 bytes pending from 0, 1000 more at 65000 would end at 66000, so the run is
    // written out and a new one starts at 65000.
    const bool extendsRun = position_ >= bufferStart_ && position_ <= bufferStart_ + bufferFill_ &&
                            end <= int64_t{bufferStart_} + bufferCapacity_;
    if (bufferFill_ > 0 && !extendsRun) {
        if (const ResultCode status = WriteOutPending()) return status;
    }
    if (bufferFill_ == 0) bufferStart_ = position_;
    if (end <= int64_t{bufferStart_} + bufferCapacity_) {
        std::memcpy(buffer_ + (position_ - bufferStart_), bytes, size_t(count));
        // The larger value wins, so rewriting 4 bytes at the start of a run of 100 keeps all 100
        // pending.
        bufferFill_ = std::max(bufferFill_, static_cast<int32_t>(end - bufferStart_));
    } else {
        // Reached with nothing pending, as a run that could be extended would have fitted. No
        // older bytes can therefore land on top of these later.
        FileResult result = file_->SetPosition(position_);
        if (result == 0) result = file_->Write(bytes, count);
        if (result != 0) return SetStatus(result);
    }
    position_ = static_cast<int32_t>(end);
    length_ = std::max(length_, position_);
    writtenEnd_ = std::max(writtenEnd_, position_);
    return 0;
}

int32_t FileStream::GetPosition() {
    const ResultCode status = CurrentStatus();
    return open_ && (status == 0 || status == kEndOfStream) ? position_ : -1;
}

ResultCode FileStream::SetPosition(int32_t position) {
    if (!CanPosition()) return CurrentStatus();
    if (!open_) return kStreamNotOpen;
    if (position < 0) return SetStatus(kEndOfStream);
    if (!writing_) {
        position_ = position;
        return SetStatus(position > length_ ? kEndOfStream : kNoError);
    }
    // Inside the run or at its end the bytes stay pending, since the next write can still join
    // them.
    if (position < bufferStart_ || position > bufferStart_ + bufferFill_) {
        if (const ResultCode status = WriteOutPending()) return status;
    }
    // A position past length_ is past the run as well, so the run has been written out before the
    // file grows.
    if (position > length_) {
        if (const FileResult result = file_->SetSize(position)) return SetStatus(result);
        length_ = position;
    }
    position_ = position;
    return SetStatus(0);
}

ResultCode FileStream::SetLength(int32_t length) {
    if (const ResultCode status = CurrentStatus()) return status;
    if (!writing_) return SetStatus(kStreamNotOpenForWriting);
    if (length < 0) return SetStatus(kEndOfStream);
    length_ = length;
    // Cuts pending bytes past the new end. For a run of 50 bytes at 100, a length of 120 keeps 20,
    // 80 keeps none and 500 keeps all 50.
    bufferFill_ = std::clamp(length - bufferStart_, 0, bufferFill_);
    if (const FileResult result = file_->SetSize(length)) return SetStatus(result);
    return 0;
}

void FileStream::SetBufferSize(int32_t bytes) {
    DiscardResult(WriteOutPending(), "the stream keeps its first failure");
    FreeBuffer();
    // At least 1, as AllocateBuffer gives up at once on a capacity of 0. A closed stream gets its
    // buffer at the next opening.
    bufferCapacity_ = std::max(bytes, 1);
    if (open_) static_cast<void>(AllocateBuffer(writing_ ? bufferCapacity_ : std::max(length_, 1)));
}

}  // namespace kz
