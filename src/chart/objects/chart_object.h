// Drawing objects. Everything a chart document shows is one `ChartObject`: a text block, a picture,
// a graph, a bitmap, a rectangle, a polygon, an arc, a line or a group of these. A document keeps
// its objects in a `ChartObjectList`, back to front.
//
// Stored record (documents, pictures and the clipboard carry it; the handle slots are written 0):
//
//   offset  width    field             offset  kind part (by kind)
//   0       byte     kind              30      Text 76: cache (22), +52 text block handle,
//   1       byte     linkInfoLength             +56 reference list handle, +60 framePen (16)
//   2       u16      flags             30      Picture 62: cache (22), +52 followPicture,
//   4       s32      id                         +53 placement, +54 picture handle,
//   8       s32      userValue                  +58 s16 linkedTable, +60 s16 linkedField
//   12      4 x s32  bounds            30      Graph 34: graph handle
//   28      s16      angle             30      Bitmap 98: cache (22), +52 pixels (22),
//                                               +74 sourceRect, +82 drawnRect (four s16 each),
//   The kind part ends at the kind's           +90 byte, +91 colourKind, +92 s32 colour,
//   record size; a `LinkInfo` follows           +96 s16 shade
//   when linkInfoLength is not 0.      30      Rectangle 64: pen, +46 fill, +60 s32 cornerRadius
//                                      30      Polygon 64: pen, +46 fill, +60 point list handle
//   LinkInfo: +0 s32 editionStamp,     30      Arc 80: pen, +46 fill, +60 s32 verticalRadius,
//   +4 dataKind, +8 length-prefixed             +64 s32 horizontalRadius, +68 centre,
//   name (at most 31 characters);               +76 s16 startAngle, +78 s16 arcAngle
//   linkInfoLength = name length + 9.  30      Line 64: pen, +46 lineEnds, +47 arrows,
//                                               +48 start, +56 end (s32 vertical, horizontal)
//                                      30      Group 34: member list handle
//
// Ownership: a list owns the objects it holds, and an object owns everything its content holds.
// Two kinds of list only share their entries: the member list of the selection group, and the
// lists of a publication and of an undo record; they are disposed of with DisposeListShell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "chart/objects/chart_paint.h"
#include "chart/objects/document_units.h"
#include "chart/objects/image_record.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/result_code.h"

namespace kz::chart {

struct ChartDocument;
struct ChartObject;
struct Graph;

enum class ChartObjectKind : uint8_t {
    Text = 1,
    Picture = 2,
    Graph = 3,
    Bitmap = 4,
    Rectangle = 5,
    Polygon = 6,
    Arc = 7,
    Line = 8,
    Group = 9,
};
constexpr int kObjectKindCount = 9;

// The flags word. Bits that describe the moment (selected, being edited, the marks) never survive
// a save and load: the reader masks the word with kStoredFlagsMask.
enum class ObjectFlag : uint16_t {
    Hidden = 0x0001,  // not drawn, not hit, no handles
    Selected = 0x0002,
    Changed = 0x0004,         // to be redrawn, and its publications brought up to date
    Closed = 0x0008,          // Polygon: the side back to the first point is part of the outline
    Editing = 0x0010,         // Text: open for editing in place
    FixedHeight = 0x0020,     // Text: the bounds do not follow the height of the text
    SavedSelection = 0x2000,  // Selected as it was when the pending undoable action began
    Mark = 0x4000,            // set and counted within one operation, groups included
    PendingRemoval = 0x8000,  // stays in its list until the removal is committed or undone
};
constexpr uint16_t kStoredFlagsMask = 0x1FED;

// Fixed sizes of the stored record.
constexpr size_t kObjectHeaderSize = 30;
constexpr size_t kLinkInfoHeaderSize = 9;  // stamp, kind, length byte
constexpr size_t kMaxLinkNameLength = 31;

// A list holds at most this many objects.
constexpr int32_t kMaxListEntries = 32700;

// The subscription of an object to a hot link; not subscribed while the name is empty.
struct LinkInfo {
    int32_t editionStamp = 0;   // the publisher's change count last applied
    FourCharCode dataKind = 0;  // 'PICT' for pictures, 'TTR ' for graphs fed with text
    std::string name;           // at most kMaxLinkNameLength characters

    bool Subscribed() const { return !name.empty(); }
    // linkInfoLength: 0, or the name's length + 9.
    uint8_t StoredLength() const;

    friend bool operator==(const LinkInfo&, const LinkInfo&) = default;
};

constexpr FourCharCode kPictureLinkKind = "PICT"_code;
constexpr FourCharCode kTextLinkKind = "TTR "_code;

// A field or formula embedded in a text block. Stored (14 bytes, then the texts):
//   +0 s16 start, +2 s16 length (characters of the displayed run), +4 s16 table (-3 a formula),
//   +6 s16 field (formula: 0 held as text, -1 compiled), +8 s16 formula length,
//   +10 s16 format name length, +12 byte formatKind, +13 byte format, +14 formula, format name.
struct FieldReference {
    int16_t start = 0;
    int16_t length = 0;
    int16_t table = 0;
    int16_t field = 0;
    uint8_t formatKind = 0;
    uint8_t format = 0;
    std::string formula;     // its text, or its tokens when compiled; empty for a field
    std::string formatName;  // empty when there is no display format

    bool IsFormula() const { return table == kFormulaTable; }
    size_t StoredSize() const { return kFixedSize + formula.size() + formatName.size(); }

    static constexpr int16_t kFormulaTable = -3;
    static constexpr size_t kFixedSize = 14;

    friend bool operator==(const FieldReference&, const FieldReference&) = default;
};

// One run of the text engine's style scrap as documents store it (20 bytes).
struct TextStyleRecord {
    int32_t firstCharacter = 0;
    int16_t lineHeight = 0;
    int16_t ascent = 0;
    int16_t font = 0;
    uint8_t face = 0;
    uint8_t filler = 0;
    int16_t size = 0;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const TextStyleRecord&, const TextStyleRecord&) = default;
};

// The styled text of a text object in the form documents carry it. Editing turns it into a text
// engine record and back.
struct ChartTextBlock {
    uint8_t justification = 0;
    uint8_t lineBreakMode = 0;  // the low byte of the setting that breaks lines at returns only
    Rect destRect;
    Rect viewRect;
    std::string text;
    std::vector<TextStyleRecord> styles;  // empty: the text has no style data

    friend bool operator==(const ChartTextBlock&, const ChartTextBlock&) = default;
};

// The list of objects: an s16 count and the objects' handles where documents store it. Entry 1
// (index 0) is drawn first. Entries may be null between a removal and CompactObjectList.
struct ChartObjectList {
    std::vector<ChartObject*> entries;

    ChartObjectList() = default;
    ChartObjectList(ChartObjectList&&) noexcept = default;
    ChartObjectList& operator=(ChartObjectList&&) noexcept = default;
    ChartObjectList(const ChartObjectList&) = delete;
    ChartObjectList& operator=(const ChartObjectList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    bool Empty() const { return entries.empty(); }
};

enum class PicturePlacement : uint8_t {
    ScaledToBounds = 0,
    CentredNatural = 1,
    TopLeftNatural = 2
};

struct TextContent {
    ImageRecord cache;
    ChartTextBlock textBlock;
    std::vector<FieldReference> references;  // in text order
    ChartPen framePen;                       // paintKind None: no frame
};

struct PictureContent {
    ImageRecord cache;
    uint8_t followPicture = 1;  // a replaced picture rescales the object to its proportions
    PicturePlacement placement = PicturePlacement::ScaledToBounds;
    OwnedHandle picture;      // none, or the picture's bytes
    int16_t linkedTable = 0;  // both at least 1 when linked to a picture field
    int16_t linkedField = 0;
};

struct GraphDeleter {
    void operator()(Graph* graph) const;
};
using GraphPointer = std::unique_ptr<Graph, GraphDeleter>;

struct GraphContent {
    GraphPointer graph;
};

struct BitmapContent {
    ImageRecord cache;
    ImageRecord pixels;
    Rect sourceRect;  // as given when the object was made
    Rect drawnRect;   // the part of the pixels drawn into the bounds
    uint8_t reserved = 0;
    PaintKind colourKind = PaintKind::Shade;
    int32_t colour = 0;
    int16_t shade = kFullShade;
};

struct RectangleContent {
    ChartPen pen;
    ChartPaint fill;
    DocumentUnit cornerRadius = 0;  // 0: square corners
};

struct PolygonContent {
    ChartPen pen;
    ChartPaint fill;
    std::vector<DocumentPoint> points;
};

// Whole ovals have an arc angle of 360 or -360.
struct ArcContent {
    ChartPen pen;
    ChartPaint fill;
    DocumentUnit verticalRadius = 0;
    DocumentUnit horizontalRadius = 0;
    DocumentPoint centre;
    int16_t startAngle = 0;
    int16_t arcAngle = 360;
};

enum class LineArrows : uint8_t { None = 0, AtStart = 1, AtEnd = 2, AtBoth = 3 };

struct LineContent {
    ChartPen pen;
    uint8_t lineEnds = 1;  // 1: the arrows are drawn
    LineArrows arrows = LineArrows::None;
    DocumentPoint start;
    DocumentPoint end;
};

struct GroupContent {
    ChartObjectList members;
};

// In the order of the kinds, from Text.
using ObjectContent =
    std::variant<TextContent, PictureContent, GraphContent, BitmapContent, RectangleContent,
                 PolygonContent, ArcContent, LineContent, GroupContent>;

struct ChartObject {
    ChartObjectKind kind = ChartObjectKind::Rectangle;
    uint16_t flags = 0;
    int32_t id = 0;         // unique within the document; 0 in a copy not yet added
    int32_t userValue = 0;  // the document's default when made
    DocumentRect bounds;
    int16_t angle = 0;  // degrees about the centre of bounds; 0 not rotated
    LinkInfo link;
    ObjectContent content;

    ChartObject() = default;
    ChartObject(const ChartObject&) = delete;
    ChartObject& operator=(const ChartObject&) = delete;
    // Disposes of what the content owns, a group's members included.
    ~ChartObject();

    bool Has(ObjectFlag flag) const { return (flags & static_cast<uint16_t>(flag)) != 0; }
    void Set(ObjectFlag flag, bool on);

    // The content of the object's kind; asserts the kind.
    template <typename Content>
    Content& As() {
        return std::get<Content>(content);
    }
    template <typename Content>
    const Content& As() const {
        return std::get<Content>(content);
    }
    // The pen of rectangles, polygons, arcs and lines, the frame pen of text; else null.
    ChartPen* Pen();
    const ChartPen* Pen() const;
    // The fill of rectangles, polygons and arcs; else null.
    ChartPaint* Fill();
    const ChartPaint* Fill() const;
    // The drawing cache of text, pictures and bitmaps; else null.
    ImageRecord* Cache();
};

// The size of the stored record of a kind without its link; 0 for a number that is no kind.
int32_t ObjectRecordSize(int kind);
// The stored record's whole length: its kind's size and its link.
int32_t StoredRecordLength(const ChartObject& object);

}  // namespace kz::chart
