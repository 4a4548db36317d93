// Pictures as PICT documents, their size and stored properties, their GIF form, and the size and
// single bytes of BLOBs. A picture value is the picture followed by a trailer of three 16-bit
// values kept big-endian; a PICT document is 512 bytes of header, then the picture as it is stored.
#include <algorithm>
#include <array>

#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "db/engine/table_state.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/environment.h"
#include "web/gif/gif_writer.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Each command handler here reads its parameters from the frame and gives its answer as a result,
// in a variable or field parameter, or in the OK variable. Reading a PICT document and writing one
// mirror each other: the trailer is added or cut off, the picture's header is swapped between its
// stored form and its form in memory, and the document header is skipped or written as zeros. The
// commands that change a BLOB work on its handle and then store that handle back in the parameter.
// The handlers are private to this namespace and are reached through the table at the end.
constexpr FourCharCode kImageCompressionService = "icmp"_code;
constexpr RuntimeErrorItem kReadPictureErrorItem = 98;
constexpr RuntimeErrorItem kWritePictureErrorItem = 99;
constexpr int32_t kPictDocumentHeader = 512;

void PictureByteSizeCommand(Frame frame) {
    // The size counts the trailer too, because the bytes of a picture value include it.
    SetResultLong(frame, static_cast<int32_t>(
                             GetParamBytes(frame, parameters::PictureByteSize::kPicture).size()));
}

void GetPicturePropertiesCommand(Frame frame) {
    const std::span<const uint8_t> value =
        GetParamBytes(frame, parameters::GetPictureProperties::kPicture);
    // Starts as zeros, so an empty or too short value sets all five variables to 0.
    std::array<int32_t, 5> shown{};
    // Without this test the subtraction below could wrap around for a value shorter than the
    // trailer, and the frame would be read from an incomplete header.
    if (value.size() >= kPictureHeaderSize + kPictureTrailerSize) {
        const Rect frameRect = PictureFrame(value.first(value.size() - kPictureTrailerSize));
        shown[0] = frameRect.right - frameRect.left;
        shown[1] = frameRect.bottom - frameRect.top;
        ByteReader trailer(value.last(kPictureTrailerSize), ByteOrder::Big);
        // The first two places hold width and height, so the three trailer values go to places 2
        // to 4 in the order in which they are stored.
        for (size_t i = 2; i < shown.size(); ++i) shown[i] = trailer.I16();
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // The five output parameters must follow one another from kWidth on, in the order of the
        // array. The first store that fails ends the command.
        if (!SetParamVariableLong(
                frame, static_cast<int>(i) + parameters::GetPictureProperties::kWidth, shown[i]))
            return;
    }
}

// A picture field or variable; anything else raises WrongTargetType.
bool IsPictureTarget(Frame frame, int index) {
    // Undefined is accepted so that a variable without a value yet can receive a picture. The
    // error is raised here, so callers just return on false.
    const bool holder = IsFieldParam(frame, index) || IsVariableParam(frame, index);
    const ValueType type = GetParamValue(frame, index).type;
    if (holder && (type == ValueType::Picture || type == ValueType::Undefined)) return true;
    RaiseSyntaxError(SyntaxError::WrongTargetType);
    return false;
}

// The document's bytes after its header, with the picture's header in the form of memory and a
// zero trailer.
ResultOr<OwnedHandle> ReadPictDocument(FileRef file) {
    const auto [sizeCode, size] = toolbox::GetEndOfFile(file);
    if (sizeCode) return Failure{sizeCode};
    // A document of 2512 bytes holds a picture of 2000, and one shorter than 512 is refused as
    // ending too early. The upper limit keeps the length plus the trailer within 32 bits.
    const int64_t length = size - kPictDocumentHeader;
    if (length < 0 || length > INT32_MAX - kPictureTrailerSize) return Failure{kEndOfFile};
    // The handle is cleared because the read fills just the first length bytes; the rest stays
    // zero and is the trailer.
    OwnedHandle picture(
        toolbox::NewHandleClear(static_cast<int32_t>(length) + kPictureTrailerSize));
    if (picture == nullptr) return Failure{kMemoryFull};
    int32_t count = static_cast<int32_t>(length);
    ResultCode code = toolbox::SetFilePosition(file, PositionMode::FromStart, kPictDocumentHeader);
    if (code == kNoError) code = toolbox::ReadFile(file, count, HandleBytes(picture.get()).data());
    // The read leaves the number of bytes it got in count, so a short read counts as a failure
    // even when no error code came back.
    if (code == kNoError && count != length) code = kEndOfFile;
    if (code) return Failure{code};
    // The trailer is left out of the span, since the swap concerns the picture alone.
    SwapPictureHeader(HandleBytes(picture.get()).first(static_cast<size_t>(length)));
    return picture;
}

void ReadPictFileCommand(Frame frame) {
    if (!toolbox::Gestalt(kImageCompressionService).Ok()) {
        return RaiseNotAvailable();
    }
    // The target is checked before the document is asked for, so a wrong parameter raises its
    // error without a file being touched.
    if (!IsPictureTarget(frame, parameters::ReadPictFile::kPicture)) return;
    auto [code, picture] =
        ReadPictDocument(GetParamDocument(frame, parameters::ReadPictFile::kDocument));
    // On failure nothing is stored, and the field or variable keeps the picture it had.
    if (code) return RaiseRuntimeError(kReadPictureErrorItem, code);
    (void)StorePictureInParam(frame, parameters::ReadPictFile::kPicture, std::move(picture));
}

ResultCode WritePictDocument(FileRef file, std::span<const uint8_t> picture) {
    // The header is swapped in a copy, because the span passed in is the live value of the field
    // or variable, which must keep its form in memory.
    ByteVector stored(picture.begin(), picture.end());
    SwapPictureHeader(stored);
    const std::array<uint8_t, kPictDocumentHeader> header{};
    int32_t headerCount = kPictDocumentHeader;
    auto dataCount = static_cast<int32_t>(stored.size());
    if (ResultCode code = toolbox::SetFilePosition(file, PositionMode::FromStart, 0)) return code;
    if (ResultCode code = toolbox::WriteFile(file, headerCount, header.data())) return code;
    if (ResultCode code = toolbox::WriteFile(file, dataCount, stored.data())) return code;
    // Cuts off what is left of a longer earlier document: a picture of 2000 bytes written over a
    // file of 5000 leaves 2512. This comes last, so a failed write returns before the length is
    // changed.
    return toolbox::SetEndOfFile(file, kPictDocumentHeader + static_cast<int64_t>(stored.size()));
}

void WritePictFileCommand(Frame frame) {
    if (!IsPictureTarget(frame, parameters::WritePictFile::kPicture)) return;
    const std::span<const uint8_t> value =
        GetParamBytes(frame, parameters::WritePictFile::kPicture);
    // A value with nothing before its trailer has no picture to write, so the command ends before
    // the document is asked for and without an error.
    if (value.size() <= static_cast<size_t>(kPictureTrailerSize)) return;
    const ResultCode code =
        WritePictDocument(GetParamDocument(frame, parameters::WritePictFile::kDocument),
                          value.first(value.size() - kPictureTrailerSize));
    // Stored on success as well, so a code left by an earlier operation does not remain.
    LastError = code;
    if (code) RaiseRuntimeError(kWritePictureErrorItem, code);
}

void PictureToGifCommand(Frame frame) {
    // Set to false first, so that every early return leaves it false; it becomes true once the GIF
    // is stored.
    SetOKVariable(false);
    const Handle picture = GetParamPictureHandle(frame, parameters::PictureToGif::kPicture);
    OwnedHandle gif(picture != nullptr ? GifWriter(picture) : nullptr);
    // Both a missing picture and a failed conversion arrive here and leave an empty BLOB in the
    // parameter. An error is raised just for the second case.
    if (gif == nullptr) {
        (void)StoreBlobInParam(frame, parameters::PictureToGif::kBlob,
                               OwnedHandle(toolbox::NewHandle(0)));
        if (picture != nullptr) RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
        return;
    }
    if (StoreBlobInParam(frame, parameters::PictureToGif::kBlob, std::move(gif)))
        SetOKVariable(true);
}

void BlobSizeCommand(Frame frame) {
    SetResultLong(frame,
                  static_cast<int32_t>(GetParamBytes(frame, parameters::BlobSize::kBlob).size()));
}

// Bytes the BLOB gains are the fill byte, or zeros.
void SetBlobSizeCommand(Frame frame) {
    SetOKVariable(false);
    const int32_t size = GetParamLong(frame, parameters::SetBlobSize::kSize);
    if (size < 0) return RaiseRuntimeError(kBlobErrorItem, kBadParameter);
    // The cast keeps the low eight bits of the number: 300 fills with 44, and -1 with 255.
    const uint8_t fill =
        HasParam(frame, parameters::SetBlobSize::kFill)
            ? static_cast<uint8_t>(GetParamLong(frame, parameters::SetBlobSize::kFill))
            : uint8_t{0};
    Handle blob = GetParamBlobHandle(frame, parameters::SetBlobSize::kBlob);
    OwnedHandle made;
    // A parameter without a handle gets a new empty one. Until the release below it belongs to
    // made, which disposes of it if resizing fails.
    if (blob == nullptr) {
        made.reset(toolbox::NewHandle(0));
        blob = made.get();
    }
    // The old size is taken before the resize, since afterwards the start of the added bytes could
    // not be told.
    const int32_t oldSize = blob != nullptr ? toolbox::GetHandleSize(blob) : 0;
    if (blob == nullptr || toolbox::SetHandleSize(blob, size) != kNoError) {
        return RaiseRuntimeError(kBlobErrorItem, kMemoryFull);
    }
    // Growing from 10 to 16 bytes fills places 10 to 15. Shrinking cuts bytes off the end and
    // needs no fill.
    if (size > oldSize) {
        std::ranges::fill(HandleBytes(blob).subspan(static_cast<size_t>(oldSize)), fill);
    }
    // A new handle is about to be handed to the parameter, so made must give it up or its
    // destructor would dispose of it on return. For a BLOB that had a handle already, made is
    // empty and this does nothing.
    static_cast<void>(made.release());
    if (StoreResizedHandleInParam(frame, parameters::SetBlobSize::kBlob, blob, ValueType::Blob))
        SetOKVariable(true);
}

// The offset lies inside the BLOB of the field's current record.
bool IsInside(std::span<const uint8_t> blob, int32_t offset) {
    // Offsets count from 0: a BLOB of 4 bytes accepts 0 to 3, and an empty one accepts none.
    return offset >= 0 && static_cast<size_t>(offset) < blob.size();
}

void GetBlobByteCommand(Frame frame) {
    const FieldToken field = GetParamField(frame, parameters::GetBlobByte::kBlob);
    // Without a field or a current record there is no BLOB to read, and the variable is set to 0.
    // An offset outside an existing BLOB is treated differently: the variable keeps its value.
    if (field.table == 0 || TableStateOf(field.table).recordNumber == kNoRecord)
        return (void)SetParamVariableLong(frame, parameters::GetBlobByte::kByte, 0);
    const std::span<const uint8_t> blob = GetParamBytes(frame, parameters::GetBlobByte::kBlob);
    const int32_t offset = GetParamLong(frame, parameters::GetBlobByte::kOffset);
    if (IsInside(blob, offset))
        (void)SetParamVariableLong(frame, parameters::GetBlobByte::kByte,
                                   blob[static_cast<size_t>(offset)]);
}

void SetBlobByteCommand(Frame frame) {
    const Handle blob = GetParamBlobHandle(frame, parameters::SetBlobByte::kBlob);
    if (blob == nullptr) return;
    const int32_t offset = GetParamLong(frame, parameters::SetBlobByte::kOffset);
    // An offset outside the BLOB changes no byte, and the BLOB never grows here. The handle is
    // stored back in either case.
    if (IsInside(HandleBytes(blob), offset))
        HandleBytes(blob)[static_cast<size_t>(offset)] =
            static_cast<uint8_t>(GetParamLong(frame, parameters::SetBlobByte::kValue));
    (void)StoreResizedHandleInParam(frame, parameters::SetBlobByte::kBlob, blob, ValueType::Blob);
}

// Pairs each command with its handler. A handler added above cannot be reached until it has an
// entry here.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::PictureByteSize, PictureByteSizeCommand},
    {Command::ReadPictFile, ReadPictFileCommand},
    {Command::WritePictFile, WritePictFileCommand},
    {Command::GetPictureProperties, GetPicturePropertiesCommand},
    {Command::BlobSize, BlobSizeCommand},
    {Command::SetBlobSize, SetBlobSizeCommand},
    {Command::PictureToGif, PictureToGifCommand},
    {Command::GetBlobByte, GetBlobByteCommand},
    {Command::SetBlobByte, SetBlobByteCommand},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const CommandHandlerEntry> PictureCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
