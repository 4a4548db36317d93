// A polygon is its length (2), its bounds (8) and its points.
//
// A region is its length and its bounds; unless it is a rectangle, its corners follow, row by row:
// the row's coordinate, the columns of its corners, and an end mark. Another end mark closes the
// list. Each corner inverts everything below it and to its right.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "platform/graphics/picture/operands.h"

namespace kz {
namespace {

// Two bytes of length and eight of bounds. The stored length counts these ten bytes too.
constexpr size_t kOutlineHeaderSize = 10;
constexpr int16_t kEndMark = 0x7FFF;
// The largest length that fits the word in front of an outline.
constexpr size_t kMaxOutlineSize = 0xFFFF;
constexpr size_t kMaxRegionRects = 100'000;

std::optional<ByteVector> WithHeader(const Rect& bounds, const ByteWriter& body) {
    const size_t size = kOutlineHeaderSize + body.Size();
    if (size > kMaxOutlineSize) return std::nullopt;
    ByteWriter writer;
    writer.U16(static_cast<uint16_t>(size));
    writer.WriteRect(bounds);
    writer.Bytes(body.View());
    return writer.Take();
}

struct Outline {
    Rect bounds;
    ByteReader body;
};

// The body gets a reader of its own over the stored length, so that a polygon or region cannot
// read into the opcode after it. A length below 10 could not even cover the header.
Outline ReadOutline(ByteReader& reader) {
    const size_t size = reader.U16();
    if (size < kOutlineHeaderSize) reader.Fail();
    const Rect bounds = reader.ReadRect();
    return {bounds, ByteReader(reader.Bytes(size - kOutlineHeaderSize))};
}

void Toggle(std::set<int16_t>& columns, int16_t column) {
    if (columns.erase(column) == 0) columns.insert(column);
}

// A corner that two rectangles share cancels out. For 0 to 10 stacked on 10 to 20 with the same
// sides, row 10 ends up with no columns. This describes the region as long as its rectangles do
// not overlap.
std::map<int16_t, std::set<int16_t>> CornersOf(const Region& region) {
    std::map<int16_t, std::set<int16_t>> corners;
    for (const Rect& rect : region.Rects()) {
        for (const int16_t v : {rect.top, rect.bottom}) {
            Toggle(corners[v], rect.left);
            Toggle(corners[v], rect.right);
        }
    }
    return corners;
}

// Takes the sorted columns in pairs: 0, 10, 20, 30 gives 0 to 10 and 20 to 30. An odd last column
// is dropped.
void AddBand(std::vector<Rect>& rects, int top, int bottom, const std::set<int16_t>& edges) {
    for (auto edge = edges.begin(); edge != edges.end() && std::next(edge) != edges.end();
         std::advance(edge, 2)) {
        rects.emplace_back(top, *edge, bottom, *std::next(edge));
    }
}

}  // namespace

std::optional<ByteVector> EncodePolygon(const Polygon& polygon) {
    ByteWriter body;
    for (const Point point : polygon.points) body.WritePoint(point);
    return WithHeader(polygon.Bounds(), body);
}

// The stored bounds are passed over, and so are trailing bytes too few for a point.
Polygon ReadPolygon(ByteReader& reader) {
    ByteReader body = ReadOutline(reader).body;
    Polygon polygon;
    while (body.Remaining() >= sizeof(Point)) polygon.points.push_back(body.ReadPoint());
    return polygon;
}

std::optional<ByteVector> EncodeRegion(const Region& region) {
    ByteWriter body;
    if (region.IsRect()) return WithHeader(region.Bounds(), body);
    // A coordinate of 0x7FFF would be read back as an end mark, so the corners are taken from a
    // region cut off at 0x7FFE.
    const Rect belowEndMark{INT16_MIN, INT16_MIN, kEndMark - 1, kEndMark - 1};
    for (const auto& [v, columns] : CornersOf(region & belowEndMark)) {
        body.I16(v);
        for (const int16_t column : columns) body.I16(column);
        body.I16(kEndMark);
    }
    body.I16(kEndMark);
    return WithHeader(region.Bounds(), body);
}

// The edges gathered so far describe the band above the row being read, so the band is added
// before the row's own columns toggle them. Rows 0: 0, 10; 5: 10, 20; 10: 0, 20 give 0 to 10 in
// the upper half and 0 to 20 in the lower.
Region ReadRegion(ByteReader& reader) {
    auto [bounds, body] = ReadOutline(reader);
    if (body.AtEnd()) return bounds;
    std::vector<Rect> rects;
    std::set<int16_t> edges;
    int previous = INT16_MIN;
    for (int16_t v = body.I16(); v != kEndMark && body.Ok(); previous = v, v = body.I16()) {
        AddBand(rects, previous, v, edges);
        // Rows must not go back up, and the limit bounds the memory that a small picture can
        // claim.
        if (v < previous || rects.size() > kMaxRegionRects) body.Fail();
        for (int16_t h = body.I16(); h != kEndMark && body.Ok(); h = body.I16()) Toggle(edges, h);
    }
    if (body.Ok()) return Region::UnionOf(rects) & bounds;
    // The body has its own reader, so its damage has to be passed on to the caller's.
    reader.Fail();
    return {};
}

}  // namespace kz
