// Picture values: the value kind 10, holding one picture, either PICT data in a relocatable
// handle or an enhanced metafile. They copy, convert, measure, stream themselves in value streams
// (tag 'VVAL') and write themselves out as hexadecimal text.
//
// In memory the first ten bytes of PICT data (the 16-bit size and the frame top, left, bottom,
// right) are in the machine's order and the rest stays big-endian; every transfer to or from a
// stream turns those five words round, so that streams and files always hold standard PICT data.
// Data shorter than those ten bytes is never turned round and measures as empty.
//
// 'VVAL' stream form (BaseObject::WriteTo with the tag 'VVAL'; any other tag writes only the last
// two fields), every number in the stream's order:
//
//   kind (s32, 10), format (s32: 1 for PICT data, 2 for a metafile), byte count N (s32, 0 for an
//   empty value), then N bytes: standard big-endian PICT data, or the metafile's bits.
//
// ReadFrom reads from the byte count on (the value reader has read kind and format). A negative
// count, or one that runs past the stream, fails without reading further.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/values/picture_formats.h"
#include "foundation/classlib/values/value_base.h"

namespace kz {

class Stream;
class FileObject;
struct EnhancedMetafile;

// The format of a document of that file type, None for any other.
PictureFormat PictureFormatFromFileType(FourCharCode fileType);

// Whether a picture value disposes of the handle or metafile it is given when it lets it go.
enum class PictureOwnership : uint8_t { Borrowed, Owned };

class PictureValue : public ValueBase {
public:
    PictureValue() = default;
    // A new owned handle with a copy of the bytes.
    PictureValue(const uint8_t* bytes, int32_t count);
    // Takes the handle as it is.
    PictureValue(Handle handle, PictureOwnership ownership)
        : handle_(handle), owned_(ownership == PictureOwnership::Owned) {}
    PictureValue(const PictureValue& other);
    ~PictureValue() override { ReleaseHandle(); }
    PictureValue& operator=(const PictureValue&) = delete;

    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;
    std::unique_ptr<ValueBase> Clone() const override;
    bool HasValue() const override { return false; }
    ValueKind GetKind() const override { return ValueKind::Picture; }
    int32_t Compare(const ValueBase&, LetterCase = LetterCase::Ignore,
                    int32_t = kCurrentElement) const override {
        return kNotComparable;
    }

    virtual PictureFormat GetPictureFormat() const { return PictureFormat::Pict; }
    virtual bool HasData() const { return handle_ != nullptr; }
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    // 0, 0 when empty.
    virtual void GetSize(int32_t& width, int32_t& height) const;
    virtual Handle GetHandle() const { return handle_; }
    // The caller takes the handle; the value is left empty and disposes nothing.
    virtual Handle DetachHandle();
    virtual void SetHandle(Handle handle, PictureOwnership ownership);
    virtual void SetFromData(const uint8_t* bytes, int32_t count);
    virtual void CopyFrom(const PictureValue& other);
    [[nodiscard]] virtual ResultCode ReadFromFile(FileObject& file);
    // The bytes as hexadecimal text.
    [[nodiscard]] virtual ResultCode WriteBytesTo(Stream& stream) const;

    // Disposes an owned handle; the value is left empty.
    void ReleaseHandle();
    bool IsOwned() const { return owned_; }
    // Scans of the PICT data.
    bool HasQuickTimeData() const;
    bool HasMarkerComment() const;

    static constexpr int32_t kNotComparable = -1000;

protected:
    void Store(Handle handle, PictureOwnership ownership) {
        handle_ = handle;
        owned_ = ownership == PictureOwnership::Owned;
    }

private:
    Handle handle_ = nullptr;
    bool owned_ = false;
};

// An enhanced metafile; the handle slot holds the metafile.
class EmfPictureValue final : public PictureValue {
public:
    EmfPictureValue() = default;
    EmfPictureValue(EnhancedMetafile* metafile, PictureOwnership ownership);
    EmfPictureValue(const uint8_t* bytes, int32_t count);
    EmfPictureValue(const EmfPictureValue& other);
    ~EmfPictureValue() override { ReleaseMetafile(); }

    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;
    std::unique_ptr<ValueBase> Clone() const override;
    PictureFormat GetPictureFormat() const override { return PictureFormat::EnhancedMetafile; }
    bool HasData() const override { return metafile_ != nullptr; }
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    void GetSize(int32_t& width, int32_t& height) const override;
    Handle GetHandle() const override { return nullptr; }
    Handle DetachHandle() override { return nullptr; }
    void SetFromData(const uint8_t* bytes, int32_t count) override;
    void CopyFrom(const PictureValue& other) override;
    [[nodiscard]] ResultCode ReadFromFile(FileObject& file) override;
    [[nodiscard]] ResultCode WriteBytesTo(Stream& stream) const override;

    EnhancedMetafile* GetMetafile() const { return metafile_; }
    EnhancedMetafile* DetachMetafile();
    void SetMetafile(EnhancedMetafile* metafile, PictureOwnership ownership);
    void ReleaseMetafile();

private:
    EnhancedMetafile* metafile_ = nullptr;
    bool metafileOwned_ = false;
};

// A picture value that holds nothing of its own and never disposes what it is given.
class NullPictureValue final : public PictureValue {
public:
    ~NullPictureValue() override { DetachHandle(); }
    [[nodiscard]] ResultCode ReadFrom(Stream&, int32_t) override { return kNotImplemented; }
    [[nodiscard]] ResultCode WriteTo(Stream&, int32_t) override { return kNotImplemented; }
    std::unique_ptr<ValueBase> Clone() const override;
    PictureFormat GetPictureFormat() const override { return PictureFormat::NullPicture; }
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    void GetSize(int32_t& width, int32_t& height) const override { width = height = 0; }
    void SetHandle(Handle handle, PictureOwnership) override {
        Store(handle, PictureOwnership::Borrowed);
    }
    void SetFromData(const uint8_t*, int32_t) override {}
    void CopyFrom(const PictureValue&) override {}
    [[nodiscard]] ResultCode ReadFromFile(FileObject&) override { return kNotImplemented; }
    [[nodiscard]] ResultCode WriteBytesTo(Stream&) const override { return 0; }
};

}  // namespace kz
