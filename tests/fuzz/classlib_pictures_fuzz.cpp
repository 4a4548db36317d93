/*
 * Feeds damaged streams of pictures, regions, icons and polygons to their readers and then uses
 * whatever was read. Picture seeds are made by writing values to a stream in a chosen byte order,
 * and every input is read back in both orders. A picture that reads is measured, cloned and
 * converted to the other format, and a metafile is also played into an image. Read failures are
 * expected and ignored; what is checked is that accepted data behaves consistently.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "fuzz/fuzzer.h"
#include "platform/byte_order.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/image_resources.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

// Returns the value as stream bytes in the given order. The stream starts with a null handle and
// fills it in, so the handle has to be freed here once its bytes are copied.
ByteVector ValueStreamOf(PictureValue& value, StreamOrder order) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, order);
    EXPECT_EQ(stream.OpenWrite(), 0);
    // The tag goes in front of the value. ReadValue is not told what to expect, so it has to learn
    // the kind from the stream.
    EXPECT_EQ(value.WriteTo(stream, kTaggedValue), 0);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    ByteVector bytes(*handle, *handle + toolbox::GetHandleSize(handle));
    toolbox::DisposeHandle(handle);
    return bytes;
}

// Reads every value the stream holds, in one byte order, and measures each.
void ReadValues(ByteSpan input, StreamOrder order) {
    Handle handle = NewHandleFrom(input);
    // Declared before the stream, so the handle is freed after the stream is destroyed, and also
    // on the early return.
    const ScopeExit freeHandle([&] { toolbox::DisposeHandle(handle); });
    HandleStream stream(handle);
    // The order under test comes first when reading, and second in ValueStreamOf, which writes.
    stream.SetByteOrders(order, StreamOrder::Native);
    if (stream.OpenRead() != 0) return;
    // At most eight values are read, so an input that decodes into a long run of values cannot
    // hold up the test.
    for (int count = 0; count < 8 && stream.Ok(); ++count) {
        std::unique_ptr<ValueBase> value = stream.ReadValue();
        if (value == nullptr) break;
        // Values of other kinds are passed over, and reading goes on behind them. This check is
        // also what makes the cast on the next line valid.
        if (value->GetKind() != ValueKind::Picture) continue;
        auto& picture = static_cast<PictureValue&>(*value);
        int32_t width = 0;
        int32_t height = 0;
        picture.GetSize(width, height);
        std::unique_ptr<ValueBase> copy = picture.Clone();
        // Each format is copied into a value of the other one, so both directions of the
        // conversion meet damaged data.
        if (picture.GetPictureFormat() == PictureFormat::Pict) {
            static_cast<void>(picture.HasQuickTimeData());
            static_cast<void>(picture.HasMarkerComment());
            EmfPictureValue metafile;
            metafile.CopyFrom(picture);
        } else {
            PictureValue pict;
            pict.CopyFrom(picture);
            // Drawn as a pane would draw it, at its own size and stretched.
            if (const EnhancedMetafile* metafile =
                    static_cast<EmfPictureValue&>(picture).GetMetafile()) {
                // The image is always 24 high and 32 wide, whatever size the damaged picture
                // claims, so the memory used stays small.
                Image pixels = *Image::Create(Rect(0, 0, 24, 32), 32);
                DeviceContext context(pixels);
                // Playing and checking must agree: a metafile plays to its end exactly when
                // IsSoundMetafile accepts it.
                const bool played = PlayMetafile(metafile->bits, pixels.bounds, context);
                EXPECT_EQ(played, IsSoundMetafile(metafile->bits));
            }
        }
    }
    DiscardResult(stream.CloseRead(), "random input may have failed the stream");
}

TEST(ClassLibraryPictureFuzz, ValueReader) {
    // Version 2 with a header, a marker comment and a pixel pattern, in the form in memory.
    std::vector<uint8_t> picture = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x20, 0x00, 0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00};
    // The new bytes are zero. They bring the length from 16 to 40, and the 30 bytes inserted next
    // make it 70.
    picture.resize(picture.size() + 24);
    picture.insert(picture.end(), {0x00, 0xA1, 0x00, 0x64, 0x00, 0x04, 'K', 'Z', '0',  '5',
                                   0x00, 0x12, 0x00, 0x02, 1,    2,    3,   4,   5,    6,
                                   7,    8,    9,    10,   11,   12,   13,  14,  0x00, 0xFF});
    PictureValue pict(picture.data(), static_cast<int32_t>(picture.size()));
    // A metafile that is only a header. The field at offset 4 repeats the vector's length of 88,
    // and fields that are not set stay zero.
    std::vector<uint8_t> header(88);
    StoreInteger<uint32_t>(header.data(), 1, ByteOrder::Little);
    StoreInteger<uint32_t>(header.data() + 4, 88, ByteOrder::Little);
    StoreInteger<int32_t>(header.data() + 32, 1000, ByteOrder::Little);
    StoreInteger<int32_t>(header.data() + 36, 1000, ByteOrder::Little);
    StoreInteger<uint32_t>(header.data() + 40, 0x464D4520, ByteOrder::Little);
    EmfPictureValue metafile(header.data(), static_cast<int32_t>(header.size()));
    EmfPictureValue recorded;
    // This seed comes from the converter, so it holds the records that copying a picture into a
    // metafile produces.
    recorded.CopyFrom(pict);
    // A recording of fills, a copy and text.
    MetafileRecorder recorder;
    // The two rectangles overlap without either covering the other, so the region is not a plain
    // rectangle and needs more than one to describe it.
    recorder.FillRegion(Region(Rect(1, 1, 9, 9)) | Rect(4, 4, 12, 20),
                        {GdiBrush::Kind::Pattern, 0, kGrayPattern}, {});
    Image bits = *Image::Create(Rect(0, 0, 2, 2), 8);
    recorder.StretchBits(bits, bits.bounds, Rect(2, 2, 6, 6), SourceRop::Invert, 0, 0xFFFFFF,
                         Rect(0, 0, 4, 6));
    // One advance for each of the two characters drawn below.
    const int advances[] = {6, 6};
    recorder.Text({"Arial", 10, 10, kBoldFace}, U"Kz", advances, Point(10, 2), true, 0, 0xFFFFFF,
                  Rect(0, 0, 12, 12));
    const EnhancedMetafile drawing = recorder.Finish(Rect(0, 0, 20, 20), {0, 0, 529, 529}, "fuzz");
    EmfPictureValue drawn(drawing.bits.data(), static_cast<int32_t>(drawing.bits.size()));
    // Records that other programs write: a mapping, a pen, an ellipse, a polygon and 8-bit text.
    ByteVector other = drawing.bits;
    ByteWriter records(ByteOrder::Little);
    // In each list the first number is the record's type and the second its length in bytes, which
    // must be four times the count of numbers: {17, 12, 8} has three, so 12. The polygon's 3 is
    // its count of points, and each of the three numbers after it packs two 16-bit coordinates.
    for (const std::vector<int32_t>& record : std::vector<std::vector<int32_t>>{
             {17, 12, 8},
             {9, 16, 40, 40},
             {11, 16, 20, 20},
             {38, 28, 1, 0, 3, 0, 0xFF},
             {37, 12, 1},
             {42, 24, 0, 0, 30, 20},
             {86, 40, 0, 0, 0, 0, 3, 0x00010001, 0x00050009, 0x00020009},
             {27, 16, 2, 2},
             {54, 16, 30, 2}}) {
        for (const int32_t field : record) records.I32(field);
    }
    // The last 20 bytes are the closing record, which must stay at the end, so the new records go
    // in just before it.
    other.insert(other.end() - 20, records.View().begin(), records.View().end());
    EXPECT_TRUE(IsSoundMetafile(other));
    EmfPictureValue foreign(other.data(), static_cast<int32_t>(other.size()));
    test::Fuzz(
        "classlib-picture-value",
        {ValueStreamOf(pict, StreamOrder::Big), ValueStreamOf(metafile, StreamOrder::Little),
         ValueStreamOf(recorded, StreamOrder::Big), ValueStreamOf(drawn, StreamOrder::Little),
         ValueStreamOf(foreign, StreamOrder::Big)},
        [](ByteSpan input) {
            ReadValues(input, StreamOrder::Big);
            ReadValues(input, StreamOrder::Little);
        });
}

TEST(ClassLibraryPictureFuzz, RegionAndIconReaders) {
    RegionShape region(0, 0, 10, 10);
    region.UnionRect(20, 5, 5, 5);
    const Handle flat = region.Flatten();
    // The bytes are copied out before the handle that holds them is disposed of.
    const ByteVector regionForm(*flat, *flat + toolbox::GetHandleSize(flat));
    toolbox::DisposeHandle(flat);
    // Four pixels make a 2 by 2 icon. The one without a value gives the icon a pixel with no
    // colour of its own.
    const std::optional<Color> pixels[] = {kBlackPixel, std::nullopt, kWhitePixel, 0x336699};
    const ByteVector icon = EncodeColorIcon(*MakeColorIcon(2, pixels));
    const ByteVector polygonForm = {'P', 'O', 'L', 'Y', 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0,
                                    0,   0,   9,   0,   0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 8};
    // Every input goes to all three readers, so each of them also meets the seeds that were meant
    // for the others.
    test::Fuzz("classlib-shapes", {regionForm, icon, polygonForm}, [](ByteSpan input) {
        BufferStream stream(input.data(), static_cast<int32_t>(input.size()));
        stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
        if (stream.OpenRead() == 0) {
            PolygonShape polygon;
            static_cast<void>(polygon.ReadFrom(stream, 0));
            // Done whether or not the read succeeded, so a half-read polygon must still be fit to
            // resize. Integer division can bring a size down to nothing: a width of 1 becomes 0.
            polygon.SetSize(polygon.GetWidth() / 2, polygon.GetHeight() / 3);
            DiscardResult(stream.CloseRead(), "random input may have failed the stream");
        }
        const Handle handle = NewHandleFrom(input);
        const ScopeExit freeHandle([&] { toolbox::DisposeHandle(handle); });
        RegionShape shape;
        // A refused handle is fine. Once accepted, the shape and its region must agree on whether
        // there is anything in them.
        if (shape.Unflatten(handle)) {
            EXPECT_EQ(shape.GetRegion().Bounds().IsEmpty(), shape.IsEmpty());
        }
        IconShape iconShape(input);
        // Only an icon that kept its data is drawn. Its bitmaps are prepared for the port first,
        // and both steps must then succeed.
        if (iconShape.HasData()) {
            BitmapPort port;
            EXPECT_TRUE(iconShape.PrepareBitmaps(port));
            EXPECT_TRUE(port.DrawColorIcon(iconShape, IconMode::Normal));
        }
    });
}

}  // namespace
}  // namespace kz
