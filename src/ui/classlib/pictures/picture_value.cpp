// Picture values: PICT data in a handle, an enhanced metafile, or a borrowed null picture, and
// their stream and text forms.
#include "ui/classlib/pictures/picture_value.h"

#include <algorithm>

#include "foundation/classlib/files/folder_ref.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_order.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

constexpr FourCharCode kValueStreamTag = "VVAL"_code;
constexpr int32_t kPictureKind = 10;
// The picture size and the frame's top, left, bottom and right.
constexpr int32_t kHeaderWords = 5;
constexpr int32_t kHeaderBytes = 2 * kHeaderWords;
constexpr std::string_view kDescription = "TEV Vantorix";

// Turns the five header words round, when the data holds them all.
void SwapHeader(std::span<uint8_t> bytes) {
    // Shorter data is left alone, which matches HeaderWord answering 0 for it. The swap is its own
    // inverse: 01 2C becomes 2C 01, which a little-endian machine reads as 300, and a second call
    // restores it.
    if (bytes.size() < static_cast<size_t>(kHeaderBytes)) return;
    for (int32_t word = 0; word < kHeaderWords; ++word)
        std::swap(bytes[2 * word], bytes[2 * word + 1]);
}

// Words count from 0, the picture size, so the frame's top, left, bottom and right are words 1 to
// 4. Data too short for the header gives 0 for each word, and so a width and height of 0.
int16_t HeaderWord(Handle handle, int32_t word) {
    const std::span<uint8_t> bytes = HandleBytes(handle);
    if (bytes.size() < static_cast<size_t>(kHeaderBytes)) return 0;
    return LoadInteger<int16_t>(bytes.data() + 2 * word);
}

// The header of a stream: kind and format for the value stream tag, nothing for others.
ResultCode WriteHead(Stream& stream, int32_t mode, PictureFormat format) {
    // Other tags write nothing here, so the caller's byte count becomes the first field.
    if (static_cast<FourCharCode>(mode) != kValueStreamTag) return stream.CurrentStatus();
    DiscardResult(stream.PutLong(kPictureKind), "the stream keeps its first failure");
    return stream.PutLong(static_cast<int32_t>(format));
}

}  // namespace

// Codes of three letters end in a space, which is part of the match. A format found here need not
// have a value class: 'JPEG' gives Jpeg, for which NewPictureValue answers null.
PictureFormat PictureFormatFromFileType(FourCharCode fileType) {
    switch (fileType) {
        case "PICT"_code: return PictureFormat::Pict;
        case "EMF "_code: return PictureFormat::EnhancedMetafile;
        case "WMF "_code: return PictureFormat::OldMetafile;
        case "DXF "_code: return PictureFormat::Dxf;
        case "EPSF"_code: return PictureFormat::Epsf;
        case "BMP "_code: return PictureFormat::Bmp;
        case "GIF "_code: return PictureFormat::Gif;
        case "PCX "_code: return PictureFormat::Pcx;
        case "JPEG"_code: return PictureFormat::Jpeg;
        case "TIFF"_code: return PictureFormat::Tiff;
        case "QTIM"_code: return PictureFormat::QuickTimeImage;
        default: return PictureFormat::None;
    }
}

// A QuickTime image gets a plain PictureValue, which from then on reports and streams itself as
// Pict. Callers must test for null, the answer for each format without a class.
std::unique_ptr<ValueBase> NewPictureValue(PictureFormat format) {
    switch (format) {
        case PictureFormat::Pict:
        case PictureFormat::QuickTimeImage: return std::make_unique<PictureValue>();
        case PictureFormat::EnhancedMetafile: return std::make_unique<EmfPictureValue>();
        case PictureFormat::NullPicture: return std::make_unique<NullPictureValue>();
        default: return nullptr;
    }
}

// --- PICT data

PictureValue::PictureValue(const uint8_t* bytes, int32_t count) {
    SetFromData(bytes, count);
}

// The copy owns a handle of its own even when the other value only borrowed its handle, so the two
// never dispose of the same one.
PictureValue::PictureValue(const PictureValue& other) : ValueBase(other) {
    if (other.handle_ != nullptr)
        Store(toolbox::CopyHandle(other.handle_), PictureOwnership::Owned);
}

std::unique_ptr<ValueBase> PictureValue::Clone() const {
    return std::make_unique<PictureValue>(*this);
}

// A borrowed handle is only forgotten. Clearing both fields lets the destructor run after an
// explicit release without disposing twice.
void PictureValue::ReleaseHandle() {
    if (owned_ && handle_ != nullptr) toolbox::DisposeHandle(handle_);
    handle_ = nullptr;
    owned_ = false;
}

// The ownership flag is cleared as well, so a caller that must know whether the handle was
// borrowed has to ask IsOwned first.
Handle PictureValue::DetachHandle() {
    const Handle handle = handle_;
    handle_ = nullptr;
    owned_ = false;
    return handle;
}

void PictureValue::SetHandle(Handle handle, PictureOwnership ownership) {
    // For the handle already held only the ownership changes; releasing first could dispose of the
    // very handle about to be stored.
    if (handle == handle_) {
        owned_ = ownership == PictureOwnership::Owned;
        return;
    }
    ReleaseHandle();
    Store(handle, ownership);
}

// The old handle goes first, so the bytes must not lie inside it. They are copied without
// SwapHeader, so the header words must already be in the machine's order to measure correctly.
// Null bytes or a negative count leave the value empty.
void PictureValue::SetFromData(const uint8_t* bytes, int32_t count) {
    ReleaseHandle();
    if (bytes == nullptr || count < 0) return;
    Store(toolbox::CopyPointerToHandle(bytes, count), PictureOwnership::Owned);
}

void PictureValue::CopyFrom(const PictureValue& other) {
    // Without this test the release below would destroy the source before it is copied.
    if (&other == this) return;
    ReleaseHandle();
    // Asking for the format as well as the handle keeps out a null picture, which may hold a
    // borrowed handle but reports its own format; copying from one leaves this value empty.
    if (other.GetPictureFormat() == PictureFormat::Pict && other.GetHandle() != nullptr) {
        Store(toolbox::CopyHandle(other.GetHandle()), PictureOwnership::Owned);
        return;
    }
    // A metafile is played into a picture of its size; a damaged one gives nothing.
    if (other.GetPictureFormat() != PictureFormat::EnhancedMetafile) return;
    // EmfPictureValue is the class that reports this format, which is what makes the cast valid.
    const EnhancedMetafile* metafile = static_cast<const EmfPictureValue&>(other).GetMetafile();
    if (metafile == nullptr) return;
    const std::optional<ByteVector> picture = PictureOfMetafile(metafile->bits);
    if (!picture) return;
    Store(NewHandleFrom(*picture), PictureOwnership::Owned);
}

int32_t PictureValue::GetWidth() const {
    if (handle_ == nullptr) return 0;
    // Right minus left: 310 and 10 give 300. The 16-bit words widen to int before the subtraction,
    // so even the extremes cannot overflow.
    return HeaderWord(handle_, 4) - HeaderWord(handle_, 2);
}

int32_t PictureValue::GetHeight() const {
    if (handle_ == nullptr) return 0;
    return HeaderWord(handle_, 3) - HeaderWord(handle_, 1);
}

void PictureValue::GetSize(int32_t& width, int32_t& height) const {
    width = GetWidth();
    height = GetHeight();
}

ResultCode PictureValue::WriteTo(Stream& stream, int32_t mode) {
    DiscardResult(WriteHead(stream, mode, PictureFormat::Pict),
                  "the stream keeps its first failure");
    if (handle_ == nullptr) return stream.PutLong(0);
    const std::span<uint8_t> bytes = HandleBytes(handle_);
    const auto count = static_cast<int32_t>(bytes.size());
    DiscardResult(stream.PutLong(count), "the stream keeps its first failure");
    // The header is turned round inside the handle itself, so a borrowed handle's data changes too
    // while the bytes are written. The second swap must be reached even when the write fails, or
    // later measurements would read swapped words; that is why the status is returned only after
    // it.
    SwapHeader(bytes);
    DiscardResult(stream.PutBytes(bytes.data(), count), "the stream keeps its first failure");
    SwapHeader(bytes);
    return stream.CurrentStatus();
}

ResultCode PictureValue::ReadFrom(Stream& stream, int32_t) {
    const int32_t count = stream.ReadLong();
    if (!stream.Ok()) return stream.CurrentStatus();
    // A count the stream cannot hold fails before any memory is taken for it.
    if (count < 0 || !stream.Require(count)) {
        // A negative count skips Require and leaves the stream without a failure, so -1 answers
        // kEndOfStream. A failure the stream has recorded is passed on instead.
        return stream.Ok() ? kEndOfStream : stream.CurrentStatus();
    }
    // A borrowed handle is let go rather than resized, as reading into it would overwrite its
    // owner's data. An owned one is reused.
    if (handle_ != nullptr && !owned_) handle_ = nullptr;
    owned_ = true;
    if (handle_ != nullptr) {
        DiscardResult(toolbox::SetHandleSize(handle_, count), "shrinking a block cannot fail");
        // The size is measured instead of trusting the discarded result, so a block that could not
        // grow to the count is noticed before bytes are read into it.
        if (toolbox::GetHandleSize(handle_) != count) return kNoMemoryForStream;
    } else {
        handle_ = toolbox::NewHandle(count);
        if (handle_ == nullptr) return kNoMemoryForStream;
    }
    // The span is taken only after resizing, because a relocatable block may move when its size
    // changes.
    const std::span<uint8_t> bytes = HandleBytes(handle_);
    int32_t read = count;
    DiscardResult(stream.GetBytes(bytes.data(), read), "the stream keeps its first failure");
    // From here the header is in the machine's order, as GetWidth and GetHeight expect.
    SwapHeader(bytes);
    return stream.CurrentStatus();
}

ResultCode PictureValue::ReadFromFile(FileObject& file) {
    ReleaseHandle();
    // No parser of a picture file gives a picture yet, so the value stays empty.
    static_cast<void>(PictureFormatFromFileType(file.GetFileType()));
    return 0;
}

// Although const, this turns the header round in the handle's block while the text is written, so
// that the text shows big-endian words. The status is kept in a variable so that the header is
// turned back before returning.
ResultCode PictureValue::WriteBytesTo(Stream& stream) const {
    if (handle_ == nullptr) return stream.CurrentStatus();
    const std::span<uint8_t> bytes = HandleBytes(handle_);
    SwapHeader(bytes);
    const ResultCode status = stream.PutHex(bytes.data(), static_cast<int32_t>(bytes.size()));
    SwapHeader(bytes);
    return status;
}

// --- Enhanced metafiles

EmfPictureValue::EmfPictureValue(EnhancedMetafile* metafile, PictureOwnership ownership)
    : metafile_(metafile), metafileOwned_(ownership == PictureOwnership::Owned) {}

EmfPictureValue::EmfPictureValue(const uint8_t* bytes, int32_t count) {
    SetFromData(bytes, count);
}

// The base part starts empty, since the picture lives in metafile_. The metafile is copied, so
// both values can release their own.
EmfPictureValue::EmfPictureValue(const EmfPictureValue& other) : PictureValue() {
    if (other.metafile_ != nullptr)
        SetMetafile(new EnhancedMetafile(*other.metafile_), PictureOwnership::Owned);
}

std::unique_ptr<ValueBase> EmfPictureValue::Clone() const {
    return std::make_unique<EmfPictureValue>(*this);
}

// An owned metafile is deleted here, so whatever is handed over as Owned must have come from new.
void EmfPictureValue::ReleaseMetafile() {
    if (metafileOwned_) delete metafile_;
    metafile_ = nullptr;
    metafileOwned_ = false;
}

EnhancedMetafile* EmfPictureValue::DetachMetafile() {
    EnhancedMetafile* metafile = metafile_;
    metafile_ = nullptr;
    metafileOwned_ = false;
    return metafile;
}

void EmfPictureValue::SetMetafile(EnhancedMetafile* metafile, PictureOwnership ownership) {
    // Passing the metafile already held changes only its ownership; deleting it first would leave
    // metafile_ dangling.
    if (metafile != metafile_) ReleaseMetafile();
    metafile_ = metafile;
    metafileOwned_ = ownership == PictureOwnership::Owned;
}

void EmfPictureValue::SetFromData(const uint8_t* bytes, int32_t count) {
    ReleaseMetafile();
    // Reading the frame serves as the validity test: bits without a readable frame are refused and
    // the value stays empty. A count of 0 is refused too.
    if (bytes == nullptr || count <= 0 || !ReadMetafileFrame(ByteSpan(bytes, count))) return;
    SetMetafile(new EnhancedMetafile{ByteVector(bytes, bytes + count)}, PictureOwnership::Owned);
}

void EmfPictureValue::CopyFrom(const PictureValue& other) {
    if (&other == this) return;
    ReleaseMetafile();
    if (other.GetPictureFormat() == PictureFormat::Pict && other.GetHandle() != nullptr) {
        // The picture played into a metafile of its frame; a damaged one gives nothing.
        const std::span<uint8_t> bytes = HandleBytes(other.GetHandle());
        // The picture is passed on as the handle holds it, with its header in the machine's order.
        std::optional<EnhancedMetafile> metafile =
            MetafileOfPicture(ByteSpan(bytes.data(), bytes.size()), kDescription);
        if (metafile)
            SetMetafile(new EnhancedMetafile(std::move(*metafile)), PictureOwnership::Owned);
        return;
    }
    if (other.GetPictureFormat() != PictureFormat::EnhancedMetafile) return;
    // The format test above makes this cast valid. The bits are then copied, whether or not the
    // source owns them.
    const auto& metafile = static_cast<const EmfPictureValue&>(other);
    if (metafile.metafile_ != nullptr) {
        SetMetafile(new EnhancedMetafile(*metafile.metafile_), PictureOwnership::Owned);
    }
}

int32_t EmfPictureValue::GetWidth() const {
    if (metafile_ == nullptr) return 0;
    // The frame is read from the bits on each call and tested again, because SetMetafile accepts a
    // metafile without checking it.
    const std::optional<MetafileFrame> frame = ReadMetafileFrame(metafile_->bits);
    return frame ? MetafileWidthInPixels(*frame) : 0;
}

int32_t EmfPictureValue::GetHeight() const {
    if (metafile_ == nullptr) return 0;
    const std::optional<MetafileFrame> frame = ReadMetafileFrame(metafile_->bits);
    return frame ? MetafileHeightInPixels(*frame) : 0;
}

void EmfPictureValue::GetSize(int32_t& width, int32_t& height) const {
    width = GetWidth();
    height = GetHeight();
}

ResultCode EmfPictureValue::WriteTo(Stream& stream, int32_t mode) {
    DiscardResult(WriteHead(stream, mode, PictureFormat::EnhancedMetafile),
                  "the stream keeps its first failure");
    // An empty value is written as a count of 0, which ReadFrom takes back as empty.
    if (metafile_ == nullptr) return stream.PutLong(0);
    const auto count = static_cast<int32_t>(metafile_->bits.size());
    DiscardResult(stream.PutLong(count), "the stream keeps its first failure");
    return stream.PutBytes(metafile_->bits.data(), count);
}

ResultCode EmfPictureValue::ReadFrom(Stream& stream, int32_t) {
    // Releasing first means that each failure below leaves the value empty rather than with its
    // former metafile.
    ReleaseMetafile();
    const int32_t count = stream.ReadLong();
    if (!stream.Ok() || count == 0) return stream.CurrentStatus();
    if (count < 0 || !stream.Require(count)) {
        return stream.Ok() ? kEndOfStream : stream.CurrentStatus();
    }
    ByteVector bits(static_cast<size_t>(count));
    int32_t read = count;
    DiscardResult(stream.GetBytes(bits.data(), read), "the stream keeps its first failure");
    // Bits that arrive whole but have no readable frame are dropped while the status stays that of
    // the stream, so a caller learns of it from HasData.
    if (stream.Ok() && ReadMetafileFrame(bits)) {
        SetMetafile(new EnhancedMetafile{std::move(bits)}, PictureOwnership::Owned);
    }
    return stream.CurrentStatus();
}

ResultCode EmfPictureValue::ReadFromFile(FileObject& file) {
    ReleaseMetafile();
    static_cast<void>(PictureFormatFromFileType(file.GetFileType()));
    return 0;
}

ResultCode EmfPictureValue::WriteBytesTo(Stream& stream) const {
    if (metafile_ == nullptr) return stream.CurrentStatus();
    // Metafile bits are kept unchanged in memory, so no header is turned round here.
    return stream.PutHex(metafile_->bits.data(), static_cast<int32_t>(metafile_->bits.size()));
}

// The clone starts empty; a handle borrowed by this value is not passed on.
std::unique_ptr<ValueBase> NullPictureValue::Clone() const {
    return std::make_unique<NullPictureValue>();
}

}  // namespace kz
