/*
 * Moves bytes between memory and files through the toolbox, and records results in LastError.
 * Retried reads and all writes pass through WithOneRetry, which notes the file position first so
 * that a second try can start from the same place. Integers are first laid out in the wanted byte
 * order, then written as plain bytes. The open functions share KeepResult, and IsFileReadOnly
 * combines opening, reading, writing and closing to find out whether a file accepts a write.
 */
#include "shell/resources/file_io.h"

#include "foundation/last_error.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/folders.h"

namespace kz {
namespace {

constexpr int32_t kTicksBeforeRetry = 10;

// `transfer` must leave its result in LastError, because that is what is returned after a first
// try that does not end in kIoError. Success and kEndOfFile both come back at once, without a
// retry.
template <typename Transfer>
ResultCode WithOneRetry(FileRef file, Transfer transfer) {
    const auto [code, start] = toolbox::GetFilePosition(file);
    if (code != kNoError) return LastError = code;
    if (transfer() != kIoError) return LastError;

    toolbox::Delay(kTicksBeforeRetry);
    // The failed try may have moved the position, so the second starts from the noted one. If
    // seeking fails, its code replaces the I/O error and nothing more is transferred.
    LastError = toolbox::SetFilePosition(file, PositionMode::FromStart, start);
    if (LastError == kNoError && transfer() == kNoError) ++FileRetryCount;
    return LastError;
}

template <std::integral T>
ResultCode WriteInteger(T value, FileRef file, ByteOrder order) {
    uint8_t bytes[sizeof value];
    StoreInteger(bytes, value, order);
    return WriteFileRetry(bytes, file);
}

// The value is handed on even after a failure, so callers test the reference or LastError.
FileRef KeepResult(const ResultOr<FileRef>& opened) {
    LastError = opened.code;
    return opened.value;
}

// Writes the first byte back, unless it could not be read.
bool RefusesWriting(FileRef file) {
    uint8_t first[1];
    // An empty file gives kEndOfFile here and so counts as writable, without a write being tried.
    if (ReadFileRetry(first, file) != kNoError) return false;
    // The read left the position at 1; without going back, the first byte would overwrite the
    // second.
    if (toolbox::SetFilePosition(file, PositionMode::FromStart, 0) != kNoError) return false;
    return WriteFileRetry(first, file) != kNoError;
}

}  // namespace

int32_t FileRetryCount = 0;

ResultCode ReadFilePlain(MutableByteSpan buffer, FileRef file) {
    auto count = static_cast<int32_t>(buffer.size());
    return LastError = toolbox::ReadFile(file, count, buffer.data());
}

ResultCode ReadFileRetry(MutableByteSpan buffer, FileRef file) {
    return WithOneRetry(file, [&] { return ReadFilePlain(buffer, file); });
}

ResultCode WriteFileRetry(ByteSpan bytes, FileRef file) {
    // Nothing to write succeeds without asking the file anything, so a bad reference goes
    // unnoticed.
    if (bytes.empty()) return LastError = kNoError;
    return WithOneRetry(file, [&] {
        // Set afresh on each try, so the second asks for the full length whatever became of the
        // first count.
        auto count = static_cast<int32_t>(bytes.size());
        return LastError = toolbox::WriteFile(file, count, bytes.data());
    });
}

ResultCode WriteLongInFileOrder(int32_t value, FileRef file, ByteOrder order) {
    return WriteInteger(value, file, order);
}

ResultCode WriteShortInFileOrder(int16_t value, FileRef file, ByteOrder order) {
    return WriteInteger(value, file, order);
}

FileRef OpenFileReadWrite(PStringView name, VolumeRef volume) {
    return OpenFileWithPermission(name, volume, FilePermission::ReadWrite);
}

FileRef OpenFileShared(PStringView name, VolumeRef volume) {
    return OpenFileWithPermission(name, volume, FilePermission::SharedReadWrite);
}

FileRef OpenFileWithPermission(PStringView name, VolumeRef volume, FilePermission permission) {
    if (permission == FilePermission::WhateverIsAllowed) permission = FilePermission::ReadWrite;
    return KeepResult(toolbox::OpenFileWithPermission(name, volume, permission));
}

FileRef OpenResourceFork(PStringView name, VolumeRef volume, FilePermission permission) {
    return KeepResult(toolbox::OpenResourceFork(name, volume, permission));
}

ResultCode CloseFile(FileRef file) {
    return LastError = toolbox::CloseFile(file);
}

VolumeRef RealVolumeOf(VolumeRef volume) {
    const auto [code, location] = toolbox::GetWorkingDirectoryInfo(volume);
    return code == kNoError ? location.volume : volume;
}

// Any doubt about the volume or the opening answers true. Once the file has been opened, LastError
// ends up with the result of closing it.
bool IsFileReadOnly(PStringView name, VolumeRef volume, FilePart part) {
    const auto [code, info] = toolbox::GetVolumeInfo(volume);
    if (code != kNoError || info.writeProtected) return true;

    // The companion is opened as plain bytes, which leaves the chain of resource files alone.
    const FileRef file = part == FilePart::Data
                             ? OpenFileReadWrite(name, volume)
                             : OpenResourceFork(name, volume, FilePermission::ReadWrite);
    if (file == kNoFile) return true;
    const bool readOnly = RefusesWriting(file);
    DiscardResult(CloseFile(file), "opened only to ask whether it may be written");
    return readOnly;
}

}  // namespace kz
