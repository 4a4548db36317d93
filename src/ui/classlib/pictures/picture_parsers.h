// Readers of picture documents by format, and the walk over the opcodes of a PICT picture that
// the scans of picture values use. No reader of this library gives a picture yet: every format's
// reader answers that it has none, and only the PICT reader opens its stream.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/classlib/base_object.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

class Stream;

// The open stream of a reader that is already open.
constexpr ResultCode kParserAlreadyOpen = 202;

class PictureParser : public BaseObject {
public:
    // `stream` is borrowed. A picture file begins with a header of 512 bytes.
    PictureParser(Stream& stream, bool fileHeader) : stream_(stream), fileHeader_(fileHeader) {}

    virtual int32_t Probe() { return 0; }
    virtual std::unique_ptr<PictureValue> ReadPict() { return nullptr; }
    virtual std::unique_ptr<EmfPictureValue> ReadMetafile() { return nullptr; }
    [[nodiscard]] virtual ResultCode Open() { return kNotImplemented; }
    virtual void Close() {}

protected:
    Stream& stream_;
    bool fileHeader_;
};

class PictParser final : public PictureParser {
public:
    using PictureParser::PictureParser;
    ~PictParser() override { Close(); }

    [[nodiscard]] ResultCode Open() override;
    void Close() override;

    // The offset of the opcode word of the next occurrence, with the stream just after it; -1 when
    // the walk ends first. Called again with the stream left there, it finds the next one.
    int32_t FindOpcode(uint16_t opcode);
    // Walks from the start; whether any of them occurs.
    bool FindAnyOpcode(std::span<const uint16_t> opcodes);

private:
    int32_t Walk(std::span<const uint16_t> opcodes);
    void SkipData(int32_t length, int32_t opcodeOffset);

    int32_t openLength_ = -1;
    // Where the last walk left the stream, just after the opcode it found: a walk that starts
    // there skips that opcode's data first.
    int32_t afterFound_ = -1;
    uint16_t found_ = 0;
};

// The readers that read nothing, one class a format.
template <PictureFormat format>
class UnreadablePictureParser final : public PictureParser {
public:
    using PictureParser::PictureParser;
};
using EmfParser = UnreadablePictureParser<PictureFormat::EnhancedMetafile>;
using WmfParser = UnreadablePictureParser<PictureFormat::OldMetafile>;
using DxfParser = UnreadablePictureParser<PictureFormat::Dxf>;
using EpsfParser = UnreadablePictureParser<PictureFormat::Epsf>;
using BmpParser = UnreadablePictureParser<PictureFormat::Bmp>;
using GifParser = UnreadablePictureParser<PictureFormat::Gif>;
using PcxParser = UnreadablePictureParser<PictureFormat::Pcx>;
using JpegParser = UnreadablePictureParser<PictureFormat::Jpeg>;
using TiffParser = UnreadablePictureParser<PictureFormat::Tiff>;
using NullPictureParser = UnreadablePictureParser<PictureFormat::NullPicture>;

// Null for a format without a reader.
std::unique_ptr<PictureParser> NewPictureParser(PictureFormat format, Stream& stream,
                                                bool fileHeader);

// The number of data bytes after an opcode, the stream just after the opcode word; -1 for an
// opcode whose data cannot be sized or a length that cannot be read.
int32_t PictOpcodeDataLength(Stream& stream, uint16_t opcode);

}  // namespace kz
