/*
 * Reads and writes typed fields inside raw record images, and moves such images between memory and
 * a file at byte offsets. The image accessors copy bytes as they stand, so a field's offset and
 * type must match the layouts in the header. The file part knows nothing of records: callers work
 * out the offset, and the size of the span they pass is the length of the transfer. A file has to
 * be opened before it is read or written; until then both answer kFileNotOpen.
 */
#include "commands/accounting/dossier_files.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/pstring.h"

namespace kz::dossier {

namespace {

// The bytes are copied because fields need not be aligned for their type: an entry's amount is a
// double at offset 50. The whole value must lie within the image.
template <typename T>
T ReadAt(ByteSpan bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.subspan(offset, sizeof value).data(), sizeof value);
    return value;
}

template <typename T>
void WriteAt(MutableByteSpan bytes, size_t offset, T value) {
    std::memcpy(bytes.subspan(offset, sizeof value).data(), &value, sizeof value);
}

}  // namespace

int16_t Image::I16(size_t offset) const {
    return ReadAt<int16_t>(bytes_, offset);
}
int32_t Image::I32(size_t offset) const {
    return ReadAt<int32_t>(bytes_, offset);
}
double Image::Amount(size_t offset) const {
    return ReadAt<double>(bytes_, offset);
}
// A date takes six bytes: an entry's date at 60 fills 60 to 65, just before kDebit at 66.
Date Image::DateAt(size_t offset) const {
    return Date{.day = I16(offset), .month = I16(offset + 2), .year = I16(offset + 4)};
}
PString255 Image::Text(size_t offset, size_t capacity) const {
    // A damaged length byte cannot carry the read into the next field: 200 in an account name of
    // capacity 25 gives 25 characters.
    const size_t length = std::min<size_t>(bytes_.at(offset), capacity);
    return PString255(
        std::string_view(reinterpret_cast<const char*>(&bytes_.at(offset + 1)), length));
}

void Image::SetI16(size_t offset, int16_t value) {
    WriteAt(bytes_, offset, value);
}
void Image::SetI32(size_t offset, int32_t value) {
    WriteAt(bytes_, offset, value);
}
void Image::SetAmount(size_t offset, double value) {
    WriteAt(bytes_, offset, value);
}
void Image::SetDate(size_t offset, Date date) {
    SetI16(offset, date.day);
    SetI16(offset + 2, date.month);
    SetI16(offset + 4, date.year);
}
void Image::SetText(size_t offset, size_t capacity, std::string_view text) {
    MutableByteSpan field = MutableByteSpan(bytes_).subspan(offset, capacity + 1);
    // The old text goes first, so the new text must not be a view into this same field.
    std::ranges::fill(field, 0);
    PStringRef(field.data(), capacity).Assign(text);
}

RecordFile::~RecordFile() {
    Close();
}

// Any file already held is closed first, so a failed opening leaves the object closed.
ResultCode RecordFile::Open(const std::string& path) {
    Close();
    const auto [code, file] =
        toolbox::OpenFileWithPermission(path, kDefaultVolume, FilePermission::ReadWrite);
    if (code) return code;
    file_ = file;
    open_ = true;
    return kNoError;
}

void RecordFile::Close() {
    if (open_)
        DiscardResult(toolbox::CloseFile(file_), "closing in a destructor has nobody to tell");
    open_ = false;
}

ResultCode RecordFile::Read(int64_t offset, MutableByteSpan bytes) const {
    if (!open_) return kFileNotOpen;
    if (offset < 0) return kEndOfFile;
    if (ResultCode code = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset))
        return code;
    auto count = static_cast<int32_t>(bytes.size());
    if (ResultCode code = toolbox::ReadFile(file_, count, bytes.data())) return code;
    // The call leaves in count the bytes it really read. After a short read the buffer may hold
    // part of a record, so the record readers fill a temporary image.
    return count == static_cast<int32_t>(bytes.size()) ? kNoError : kEndOfFile;
}

ResultCode RecordFile::Write(int64_t offset, ByteSpan bytes) const {
    if (!open_) return kFileNotOpen;
    if (offset < 0) return kBadParameter;
    if (ResultCode code = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset)) {
        // Records are appended by writing past the end, which first grows the file.
        const auto [sizeCode, size] = toolbox::GetEndOfFile(file_);
        // A file longer than the offset means that positioning failed for another reason, so the
        // first code is returned. With 208 bytes and an offset of 312, the file grows to 312
        // before the record is written there.
        if (sizeCode || size > offset) return code;
        if (ResultCode grown = toolbox::SetEndOfFile(file_, offset)) return grown;
        if (ResultCode again = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset))
            return again;
    }
    auto count = static_cast<int32_t>(bytes.size());
    return toolbox::WriteFile(file_, count, bytes.data());
}

}  // namespace kz::dossier
