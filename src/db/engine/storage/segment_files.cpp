/*
 * Keeps the open files in one list, in which a slot's segment number is the index and its own
 * index times the page size is the position. The main file has to be opened or created first,
 * since it takes index 0 and the names of further segments are worked out from its folder. Writing
 * only marks a file as needing a sync; Sync is what makes the data durable.
 */
#include "db/engine/storage/segment_files.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "platform/four_char_code.h"
#include "platform/host/file_system.h"

namespace kz::storage {
namespace {

constexpr std::string_view kUnfinishedSuffix = ".new";

uint64_t PositionOf(Slot slot) {
    return uint64_t{slot.Index()} * kPageSize;
}

ByteVector SegmentHeader(uint64_t identity, size_t segment) {
    ByteWriter writer;
    writer.U32("KZSG"_code);
    writer.U64(identity);
    writer.U8(static_cast<uint8_t>(segment));
    writer.AlignTo(kPageSize);
    return writer.Take();
}

}  // namespace

// Defined here because the header only declares host::File, and destroying the handles needs the
// whole type.
SegmentFiles::SegmentFiles() = default;
SegmentFiles::~SegmentFiles() = default;

ResultCode SegmentFiles::Open(const std::string& path, host::OpenMode mode) {
    auto [error, handle] = host::Files().Open(path, mode);
    if (error) return error;
    if (const ResultCode locking = handle->TryLock(host::LockKind::Exclusive)) return locking;
    const auto [sizing, size] = handle->Size();
    if (sizing) return sizing;
    // The file joins the list only once it is locked and measured, so a failure before this leaves
    // the list as it was.
    files_.push_back({path, std::move(handle), size});
    return kNoError;
}

ResultCode SegmentFiles::OpenMain(const std::string& path) {
    return Open(path, host::OpenMode::ReadWrite);
}

ResultCode SegmentFiles::CreateMain(const std::string& path) {
    const std::string unfinished = path + std::string(kUnfinishedSuffix);
    if (const ResultCode error = Open(unfinished, host::OpenMode::OpenOrCreate)) return error;
    File& main = files_.front();
    main.path = path;
    main.size = 0;
    // The lock is already held when a leftover unfinished file is emptied, so one that another
    // program is still making is not cut off.
    return main.handle->SetSize(0);
}

ResultCode SegmentFiles::Publish() {
    const std::string& path = Path(0);
    if (const ResultCode error = host::Files().Rename(path + std::string(kUnfinishedSuffix), path,
                                                      host::IfTargetExists::Fail)) {
        return error;
    }
    return SyncMainFolder();
}

ResultCode SegmentFiles::SyncMainFolder() {
    return host::Files().SyncFolder(host::ParentFolder(Path(0)));
}

ResultCode SegmentFiles::OpenNext(const std::string& name, uint64_t identity) {
    const size_t segment = Count();
    if (const ResultCode error = Open(PathOf(name), host::OpenMode::ReadWrite)) return error;
    const Slot first = Slot::At(segment, 0);
    // Tested before reading, so that a file shorter than one page is a mismatch and not damaged
    // data.
    if (!Contains(first)) return kSegmentMismatch;
    ByteVector header(kPageSize);
    if (const ResultCode error = Read(first, header)) return error;
    return header == SegmentHeader(identity, segment) ? kNoError : kSegmentMismatch;
}

ResultCode SegmentFiles::CreateNext(const std::string& name, uint64_t identity) {
    const size_t segment = Count();
    const std::string path = PathOf(name);
    // A failure here skips the cleanup below, so a file that already had this name is not removed.
    if (const ResultCode error = Open(path, host::OpenMode::CreateNew)) return error;
    ResultCode error = Write(Slot::At(segment, 0), SegmentHeader(identity, segment));
    if (!error) error = files_.back().handle->Sync();
    if (!error) error = host::Files().SyncFolder(host::ParentFolder(path));
    if (error) {
        files_.pop_back();
        DiscardResult(host::Files().Remove(path),
                      "the creation's own failure is the one to answer");
    }
    return error;
}

// With the main file at /data/a.db, /data/b.db becomes b.db, and PathOf turns that back into the
// full path. A file in another folder keeps its path.
std::string SegmentFiles::NameFor(const std::string& path) const {
    const bool besideMain = host::ParentFolder(path) == host::ParentFolder(Path(0));
    return besideMain ? std::string(host::LastName(path)) : path;
}

std::string SegmentFiles::PathOf(const std::string& name) const {
    return name.starts_with('/') ? name : host::JoinPath(host::ParentFolder(Path(0)), name);
}

bool SegmentFiles::Contains(Slot slot) const {
    return slot.Segment() < Count() && PositionOf(slot) + kPageSize <= Size(slot.Segment());
}

ResultCode SegmentFiles::Read(Slot slot, MutableByteSpan page) {
    const ResultCode error = files_[slot.Segment()].handle->ReadAt(PositionOf(slot), page);
    return error == kEndOfFile ? kDataDamaged : error;
}

ResultCode SegmentFiles::Write(Slot slot, ByteSpan page) {
    File& file = files_[slot.Segment()];
    // Set before the write, since a write that fails may still have changed part of the file.
    file.needsSync = true;
    if (const ResultCode error = file.handle->WriteAt(PositionOf(slot), page)) return error;
    file.size = std::max(file.size, PositionOf(slot) + page.size());
    return kNoError;
}

ResultCode SegmentFiles::Sync() {
    for (File& file : files_) {
        if (!file.needsSync) continue;
        // A failure leaves the marks of this file and the later ones in place, so the next call
        // tries them again.
        if (const ResultCode error = file.handle->Sync()) return error;
        file.needsSync = false;
    }
    return kNoError;
}

}  // namespace kz::storage
