/*
 * Follows the opcodes of a picture and turns them into calls on a drawing target. Setting opcodes
 * change the state that the player keeps; drawing opcodes read their operands, map them through
 * the current scaling and hand them over with that state. The same walk without a target checks a
 * picture: it has to read exactly the same bytes, so operands are consumed before anything asks
 * whether there is a target. Playing runs the check first, which is why a picture damaged halfway
 * draws nothing at all.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/graphics/font.h"
#include "platform/graphics/picture/operands.h"
#include "platform/graphics/picture/picture.h"
#include "platform/graphics/scaling.h"

namespace kz {
namespace {

constexpr int16_t kExtendedHeaderVersion = -2;
// Version and reserved data included: the plain header that the recorder writes is 4 + 16 + 4
// bytes.
constexpr size_t kHeaderSize = 24;
constexpr int kOldestVersion = 1;
constexpr int kNewestVersion = 2;
// A figure's opcode splits into three parts: 0x59 is kind 0x50, an oval, with kSameFigure set and
// verb 1.
constexpr uint16_t kFigureKindMask = 0xF0;
constexpr uint16_t kVerbMask = 0x07;

// The format fixes the length of every opcode's data, so that those without effect can be skipped:
// a fixed length, a length read as a word or a long after the opcode, or as many words as the
// opcode's high byte says.
enum class SkippedData : uint8_t { Fixed, WordLength, LongLength, HighByteWords };
// Rows must stay in ascending order of their last opcode, since the first one that reaches the
// opcode is taken. A Fixed row without a length stands for opcodes that have no data.
struct SkippedRange {
    uint16_t last;  // the range runs from the row before's last, exclusive
    SkippedData data;
    size_t length = 0;  // of Fixed
};
constexpr SkippedRange kSkippedRanges[] = {
    {0x14, SkippedData::Fixed},           {0x16, SkippedData::Fixed, 2},
    {0x1C, SkippedData::Fixed},           {0x1D, SkippedData::Fixed, 6},
    {0x1E, SkippedData::Fixed},           {0x1F, SkippedData::Fixed, 6},
    {0x23, SkippedData::Fixed},           {0xAF, SkippedData::WordLength},
    {0xCF, SkippedData::Fixed},           {0xFF, SkippedData::LongLength},
    {0x7FFF, SkippedData::HighByteWords}, {0x80FF, SkippedData::Fixed},
    {0xFFFF, SkippedData::LongLength},
};

// Also reads the length field, if there is one, so what remains to be skipped is the data alone.
// Opcode 0x17 passes the rows for 0x14 and 0x16 and gets 0 from the one for 0x1C.
size_t LengthOfIgnored(uint16_t op, ByteReader& reader) {
    // The last row ends at 0xFFFF, so the search stops within the table for any opcode.
    const SkippedRange* range = std::begin(kSkippedRanges);
    while (op > range->last) ++range;
    switch (range->data) {
        case SkippedData::Fixed: return range->length;
        case SkippedData::WordLength: return reader.U16();
        case SkippedData::LongLength: return reader.U32();
        // Opcode 0x0200 has two words of data, 4 bytes.
        case SkippedData::HighByteWords: return static_cast<size_t>(op >> 8) * 2;
    }
    return 0;
}

// Clamps before it rounds, as a value such as 40000 would not fit the word; it becomes 32767.
int16_t RoundedWord(double value, int least) {
    return static_cast<int16_t>(std::lround(std::clamp<double>(value, least, INT16_MAX)));
}

// Settings are kept in the target's coordinates, except those that later opcodes build on.
class Player {
public:
    // Without a target the opcodes are only followed.
    Player(ByteSpan picture, const Rect& destination, DrawingTarget* target, const Region& clip)
        : reader_(picture),
          destination_(destination),
          target_(target),
          outerClip_(clip),
          scaling_(PictureFrame(picture), destination),
          state_{.clip = clip} {}

    // True comes from reaching the end opcode. The loop is otherwise left when the reader has
    // failed, so damaged operands and a missing end both give false.
    bool Play() {
        reader_.Skip(kPictureHeaderSize);
        const bool hasWordOpcodes = ReadVersion() == 2;
        while (reader_.Ok()) {
            // Data of odd length, such as a text or a font face, is followed by a padding byte in
            // version 2.
            if (hasWordOpcodes) reader_.AlignTo(2);
            const auto op = static_cast<PictureOp>(hasWordOpcodes ? reader_.U16() : reader_.U8());
            if (op == PictureOp::End) return true;
            // Each of these either reads the opcode's data and gives true, or gives false with the
            // reader unmoved, so the skipping below starts right after the opcode.
            if (!ReadSetting(op) && !ReadTextSetting(op) && !PlayDrawing(op)) {
                reader_.Skip(LengthOfIgnored(static_cast<uint16_t>(op), reader_));
            }
        }
        return false;
    }

private:
    // Finds the version opcode in either form. Version 1 has the bytes 11 01. Version 2 has 00 11
    // 02 FF, whose leading zero is passed over here; the FF sits at offset 13 and is dropped when
    // Play aligns for the next opcode.
    int ReadVersion() {
        uint8_t op = 0;
        while (op == 0 && reader_.Ok()) op = reader_.U8();
        const int version = reader_.U8();
        if (op != static_cast<uint8_t>(PictureOp::Version) || version < kOldestVersion ||
            version > kNewestVersion) {
            reader_.Fail();
        }
        return version;
    }

    // An extended header gives the opcodes coordinates of a finer resolution than the frame's.
    void ReadHeader() {
        // Takes all 24 bytes whatever the version, so the walk goes on behind the header even when
        // nothing in it is used.
        ByteReader header(reader_.Bytes(kHeaderSize));
        if (header.I16() != kExtendedHeaderVersion) return;
        // With the two bytes of the version this leads to offset 12, where the source rectangle
        // is.
        header.Skip(10);
        const Rect source = header.ReadRect();
        // Replaces the scaling from the frame, together with any shift that an Origin opcode has
        // made. An empty rectangle cannot be scaled from, so the frame stays in use.
        if (!source.IsEmpty()) scaling_ = Scaling(source, destination_);
    }

    TransferMode ReadMode() { return static_cast<TransferMode>(reader_.I16()); }
    RGBColor ReadClassicColor() { return ColorOf(static_cast<ClassicColor>(reader_.I32())); }

    Point ReadShortOffset() {
        // The horizontal part is stored first but Point takes the vertical one first, so it is
        // read ahead into a variable.
        const int dh = reader_.I8();
        return {reader_.I8(), dh};
    }

    bool ReadSetting(PictureOp op) {
        switch (op) {
            case PictureOp::Header: ReadHeader(); break;
            case PictureOp::Clip:
                // Mapped when it is read, so a later Origin does not move it. The intersection
                // keeps the picture from widening the caller's clip.
                state_.clip = scaling_.Map(ReadRegion(reader_)) & outerClip_;
                break;
            // Kept unscaled, as the scaling may still change; it is mapped for each figure and
            // line.
            case PictureOp::PenSize: penSize_ = reader_.ReadPoint(); break;
            case PictureOp::PenMode: state_.pen.mode = ReadMode(); break;
            case PictureOp::PenPattern: state_.pen.pattern = ReadPattern(reader_); break;
            case PictureOp::BackPattern: state_.backPattern = ReadPattern(reader_); break;
            case PictureOp::FillPattern: state_.fillPattern = ReadPattern(reader_); break;
            case PictureOp::PenPixelPattern: state_.pen.pattern = ReadPixelPattern(reader_); break;
            case PictureOp::BackPixelPattern: state_.backPattern = ReadPixelPattern(reader_); break;
            case PictureOp::FillPixelPattern: state_.fillPattern = ReadPixelPattern(reader_); break;
            case PictureOp::CornerSize: corner_ = reader_.ReadPoint(); break;
            case PictureOp::ForeColor: state_.foreColor = ReadColor(reader_); break;
            case PictureOp::BackColor: state_.backColor = ReadColor(reader_); break;
            case PictureOp::ClassicForeColor: state_.foreColor = ReadClassicColor(); break;
            case PictureOp::ClassicBackColor: state_.backColor = ReadClassicColor(); break;
            // A repeated version opcode changes nothing.
            case PictureOp::Version: reader_.Skip(1); break;
            case PictureOp::Origin: {
                // Read on its own line because C++ does not fix the order in which a call's
                // arguments are evaluated.
                const int dh = reader_.I16();
                scaling_.ShiftSource(dh, reader_.I16());
                break;
            }
            default: return false;
        }
        return true;
    }

    bool ReadTextSetting(PictureOp op) {
        switch (op) {
            case PictureOp::TextFont: text_.font = reader_.I16(); break;
            case PictureOp::TextFace: text_.face = reader_.U8(); break;
            case PictureOp::TextMode: text_.mode = ReadMode(); break;
            case PictureOp::TextSize: text_.size = reader_.I16(); break;
            case PictureOp::SpaceExtra: text_.spaceExtra = reader_.I32(); break;
            case PictureOp::FontName: ReadFontName(); break;
            case PictureOp::TextRatio:
                textNumerator_ = reader_.ReadPoint();
                textDenominator_ = reader_.ReadPoint();
                break;
            default: return false;
        }
        return true;
    }

    // Notes which local font stands for the recorded number, with the application font for a name
    // that is not found. The length word bounds the data, so a faulty name cannot disturb the
    // opcodes that follow. Fonts are not looked up when the picture is only checked.
    void ReadFontName() {
        ByteReader data(reader_.Bytes(reader_.U16()));
        const int16_t recorded = data.I16();
        const PStringView name = data.ReadPString();
        if (target_) localFonts_[recorded] = FontNumberOf(name).value_or(kApplicationFont);
    }

    // Everything from 0x30 to 0x8F is a figure, including opcodes whose verb is not known; their
    // data is read all the same.
    bool PlayDrawing(PictureOp op) {
        if (op >= PictureOp::Rect && op < PictureOp::PlainBits) {
            PlayFigure(static_cast<uint16_t>(op));
            return true;
        }
        switch (op) {
            // The long forms store a starting point first, and then go on like the forms that
            // start at the pen.
            case PictureOp::Line: pen_ = reader_.ReadPoint(); [[fallthrough]];
            case PictureOp::LineFromPen: PlayLine(reader_.ReadPoint()); break;
            case PictureOp::ShortLine: pen_ = reader_.ReadPoint(); [[fallthrough]];
            case PictureOp::ShortLineFromPen: PlayLine(pen_ + ReadShortOffset()); break;
            case PictureOp::Text: PlayText(reader_.ReadPoint()); break;
            // The three short forms count from the start of the previous text, not from its end,
            // by 0 to 255 pixels.
            case PictureOp::TextFurtherRight: PlayText(textStart_ + Point(0, reader_.U8())); break;
            case PictureOp::TextFurtherDown: PlayText(textStart_ + Point(reader_.U8(), 0)); break;
            case PictureOp::TextFurtherOn: {
                const int dh = reader_.U8();
                PlayText(textStart_ + Point(reader_.U8(), dh));
                break;
            }
            case PictureOp::PlainBits:
            case PictureOp::MaskedPlainBits:
            case PictureOp::PackedBits:
            case PictureOp::MaskedPackedBits:
            case PictureOp::DirectBits:
            case PictureOp::MaskedDirectBits: PlayBits(op); break;
            case PictureOp::ShortComment:
            case PictureOp::LongComment: PlayComment(op); break;
            default: return false;
        }
        return true;
    }

    // The last rectangle, polygon and region are kept in the picture's coordinates, so a repeated
    // one is mapped with the scaling of the moment. Rectangles, round rectangles, ovals and arcs
    // share one: an oval can repeat the rectangle of a Rect opcode.
    Figure ReadFigure(PictureOp kind, bool isSame) {
        if (kind == PictureOp::Polygon) {
            if (!isSame) polygon_ = ReadPolygon(reader_);
            Polygon mapped = polygon_;
            for (Point& point : mapped.points) point = scaling_.Map(point);
            return mapped;
        }
        if (kind == PictureOp::Region) {
            if (!isSame) region_ = ReadRegion(reader_);
            return target_ ? scaling_.Map(region_) : Region();
        }
        if (!isSame) rect_ = reader_.ReadRect();
        const Rect bounds = scaling_.Map(rect_);
        if (kind == PictureOp::RoundRect) return RoundRectFigure{bounds, scaling_.MapSize(corner_)};
        if (kind == PictureOp::Oval) return OvalFigure{bounds};
        // The angles follow even when the rectangle is left out. The braces make sure that the
        // start angle is read first.
        if (kind == PictureOp::Arc) return ArcFigure{bounds, reader_.I16(), reader_.I16()};
        return bounds;
    }

    void PlayFigure(uint16_t op) {
        // Read before the verb is looked at, since the data must be consumed even if nothing is
        // drawn.
        const Figure figure =
            ReadFigure(static_cast<PictureOp>(op & kFigureKindMask), op & kSameFigure);
        const auto verb = static_cast<DrawingVerb>(op & kVerbMask);
        state_.pen.size = scaling_.MapSize(penSize_);
        if (target_ && verb <= DrawingVerb::Fill) target_->DrawFigure(state_, verb, figure);
    }

    void PlayLine(Point to) {
        // The exchange gives the line's start and leaves the pen at its end, where the next
        // LineFromPen begins.
        state_.pen.location = scaling_.Map(std::exchange(pen_, to));
        state_.pen.size = scaling_.MapSize(penSize_);
        if (target_) target_->DrawLine(state_, scaling_.Map(to));
    }

    // The text state for the picture drawn `across` and `down` times its own size.
    TextState TextAt(double across, double down) const {
        // A part that is zero or negative counts as a ratio of 1, which also avoids dividing by
        // zero.
        const auto ratio = [](int numerator, int denominator) {
            return numerator > 0 && denominator > 0 ? static_cast<double>(numerator) / denominator
                                                    : 1;
        };
        across *= ratio(textNumerator_.h, textDenominator_.h);
        down *= ratio(textNumerator_.v, textDenominator_.v);
        TextState text = text_;
        if (const auto local = localFonts_.find(text.font); local != localFonts_.end()) {
            text.font = local->second;
        }
        // The vertical scale goes into the size and the remaining difference into the stretch: an
        // em of 12 drawn at full width and half height becomes size 6 with stretch 2.
        text.size = RoundedWord(text_.EmSize() * down, 1);
        text.stretch = static_cast<float>(across / down);
        // The value has 16 fractional bits; it is rounded to whole pixels, which go into the upper
        // half.
        text.spaceExtra = RoundedWord(text_.SpaceExtraPixels() * across, INT16_MIN) << 16;
        return text;
    }

    void PlayText(Point start) {
        textStart_ = start;
        const PStringView text = reader_.ReadPString();
        if (!target_) return;
        state_.text = TextAt(scaling_.Horizontal(), scaling_.Vertical());
        const TextState ownText = TextAt(1, 1);
        // At its own size the text can go out in one call.
        if (state_.text == ownText) {
            state_.pen.location = scaling_.Map(start);
            target_->DrawText(state_, text);
            return;
        }
        // Letters are whole pixels wide at every size, so a reduced text would be short or long by
        // the rounding of each letter and miss the column that it was set against. Each letter
        // goes where the picture at its own size puts it instead.
        const TextMeasurer measurer(ownText);
        // Advances in the picture's coordinates and maps each position afresh, so rounding does
        // not add up. With letters 7 wide, a start at 0 and a scale of one half, the third letter
        // is at 14 and lands at 7.
        int h = start.h;
        for (size_t i = 0; i < text.size(); ++i) {
            // A long text can run past the range of a coordinate, so its further letters are held
            // at the limit.
            const auto at = static_cast<int16_t>(std::clamp<int>(h, INT16_MIN, INT16_MAX));
            state_.pen.location = scaling_.Map(Point(start.v, at));
            target_->DrawText(state_, text.substr(i, 1));
            h += measurer.Width(text[i]);
        }
    }

    void PlayBits(PictureOp op) {
        BitsOperands bits =
            ReadBitsOperands(reader_, op, target_ ? PixelRows::Decode : PixelRows::Skip);
        // Without a target the rows were skipped and the image has no pixels. This test has to
        // turn such an image away, because the target is used below without a check.
        if (!bits.image.IsUsable()) return;
        // The mapped mask lives in the local operands, and the transfer points to it for the
        // length of the call.
        if (bits.mask) bits.mask = scaling_.Map(*bits.mask);
        target_->DrawBits(state_, {bits.image, bits.sourceRect, scaling_.Map(bits.destinationRect),
                                   bits.mode, bits.mask ? &*bits.mask : nullptr});
    }

    void PlayComment(PictureOp op) {
        const int16_t kind = reader_.I16();
        const ByteSpan data =
            op == PictureOp::LongComment ? reader_.Bytes(reader_.U16()) : ByteSpan();
        if (target_) target_->AddComment(kind, data);
    }

    ByteReader reader_;
    // Needed again when an extended header brings a new source rectangle.
    Rect destination_;
    DrawingTarget* target_;
    Region outerClip_;
    // From the picture's coordinates to the target's.
    Scaling scaling_;
    DrawingState state_;
    std::map<int16_t, int16_t> localFonts_;  // by recorded number

    // In the picture's coordinates.
    Point pen_;
    Point penSize_{1, 1};
    Point corner_;
    Rect rect_;
    Polygon polygon_;
    Region region_;
    TextState text_;
    Point textStart_;
    Point textNumerator_;
    Point textDenominator_;
};

}  // namespace

// Swaps the bytes of five words. Doing it twice restores the original, so one function serves both
// directions.
void SwapPictureHeader(MutableByteSpan picture) {
    if (picture.size() < kPictureHeaderSize) return;
    for (size_t i = 0; i < kPictureHeaderSize; i += 2) std::swap(picture[i], picture[i + 1]);
}

Rect PictureFrame(ByteSpan picture) {
    ByteReader reader(picture, kNativeOrder);
    reader.Skip(2);
    const Rect frame = reader.ReadRect();
    return reader.Ok() ? frame : Rect{};
}

// The frame is its own destination here, which gives a scaling without change; nothing is drawn.
bool IsSoundPicture(ByteSpan picture) {
    const Rect frame = PictureFrame(picture);
    return !frame.IsEmpty() && Player(picture, frame, nullptr, kEverywhere).Play();
}

ByteVector PictureOfDocument(ByteSpan document) {
    if (document.size() <= kPictureDocumentHeader) return {};
    ByteVector picture(document.begin() + kPictureDocumentHeader, document.end());
    // The header has to be in the form of memory before the check, which reads the frame from it.
    SwapPictureHeader(picture);
    if (!IsSoundPicture(picture)) return {};
    return picture;
}

bool PlayPicture(ByteSpan picture, const Rect& destination, DrawingTarget& target,
                 const Region& clip) {
    // The whole picture is followed once before the first drawing call. An empty destination is a
    // success that draws nothing, but the picture must be sound even then.
    if (!IsSoundPicture(picture)) return false;
    return destination.IsEmpty() || Player(picture, destination, &target, clip).Play();
}

}  // namespace kz
