/*
 * Builds a chart document, a graph record and a small picture with fixed contents for the tests to
 * write, read back and compare. FillSampleDocument makes the objects through one helper for each
 * kind, adds them to the document and then publishes two of them by their index. The helpers make
 * an object without adding it to the document's list; their caller decides where it goes. Values
 * are often negative, too large for 16 bits, empty or absent, so that a narrowed or skipped field
 * changes the result. Tests rely on the order of the objects and on the last bytes of the picture.
 */
#include "chart_samples.h"

#include <cstring>

#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/printing.h"

namespace kz::chart::test {

namespace {

// A real series keeps its numbers in `reals`, while the integer series below packs them as bytes
// in `items`. The count and the item size are filled in by hand in both, and have to agree with
// what is stored.
DataSeries Reals(std::initializer_list<double> values) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(SeriesValueType::Real);
    series.itemSize = sizeof(double);
    series.count = static_cast<int32_t>(values.size());
    series.reals = values;
    return series;
}

DataSeries Integers(std::initializer_list<int16_t> values) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(SeriesValueType::Integer);
    series.itemSize = sizeof(int16_t);
    series.count = static_cast<int32_t>(values.size());
    for (const int16_t value : values) {
        // Grows the bytes by one item and writes the value into the new end, in this machine's
        // order. The three values 7, -8 and 300 make 6 bytes, which is count times item size.
        series.items.resize(series.items.size() + 2);
        StoreInteger(series.items.data() + series.items.size() - 2, value);
    }
    return series;
}

// Despite its name this does not put the object in the document's list. FillSampleDocument does
// that for the outer objects, and SampleGroup hands the inner ones to their group.
ChartObject* Add(ChartDocument& document, ChartObjectKind kind, DocumentRect bounds) {
    ChartObject* object = NewObject(document, kind);
    object->bounds = bounds;
    return object;
}

ChartPen Pen(int32_t colour, int16_t width) {
    return {ShadePaint(kFullShade, colour), width};
}

ChartObject* SampleText(ChartDocument& document) {
    ChartObject* text = Add(document, ChartObjectKind::Text, {73728, 1024, 2048, 204800});
    text->Set(ObjectFlag::Editing, true);
    text->Set(ObjectFlag::FixedHeight, true);
    auto& content = text->As<TextContent>();
    content.textBlock = {1, 0xFF, Rect(1, 2, 30, 200), Rect(0, 0, 40, 210), "Sales: 42", {}};
    content.textBlock.styles = {{0, 12, 9, 3, 1, 0, 10, 0xFFFF, 0, 0x1234},
                                {7, 14, 11, 4, 2, 0, 12, 0, 0xABCD, 0}};
    FieldReference reference;
    // Starts count from 1: characters 8 and 9 of "Sales: 42" are "42", the end of the text. The
    // formula below covers characters 1 to 5, "Sales".
    reference.start = 8;
    reference.length = 2;
    reference.table = 3;
    reference.field = 4;
    reference.formatKind = 1;
    reference.format = 2;
    reference.formatName = "###";
    FieldReference formula;
    formula.start = 1;
    formula.length = 5;
    // This value in place of a table number marks the reference as a formula, whose text is then
    // kept in `formula`.
    formula.table = FieldReference::kFormulaTable;
    formula.formula = "Sum(x)";
    // The reference that starts later in the text comes first, so a reader that sorted them would
    // be noticed.
    content.references = {reference, formula};
    content.framePen = {ShadePaint(kFullShade, 0x00FF0000), 768};
    // The link makes this text the subscribed object of the sample.
    text->link = {0x01020304, kTextLinkKind, "Prices"};
    return text;
}

// The bytes are copied into a new handle, and the handle is given over to the object, so nothing
// is left here to dispose of.
ChartObject* SamplePictureObject(ChartDocument& document) {
    const ByteVector bytes = SamplePicture();
    ChartObject* picture =
        NewPictureObject(document, OwnedHandle(NewHandleFrom(bytes)), {40960, 0, 0, 81920});
    auto& content = picture->As<PictureContent>();
    content.placement = PicturePlacement::CentredNatural;
    content.linkedTable = 2;
    content.linkedField = 0x0103;
    return picture;
}

ChartObject* SampleBitmap(ChartDocument& document) {
    ChartObject* bitmap = Add(document, ChartObjectKind::Bitmap, {4096, 0, 0, 16384});
    auto& content = bitmap->As<BitmapContent>();
    const ByteVector pixels{0xF0, 0x0F, 0xAA, 0x55, 0x01, 0x80, 0xFF, 0x00};
    // Eight bytes are four rows of two: 16 pixels of one bit fill 2 bytes, and the bounds are 4
    // rows high. A change to the depth, the bounds or the row bytes has to keep this sum and
    // `size` in step.
    content.pixels.pixels = OwnedHandle(NewHandleFrom(pixels));
    content.pixels.size = 8;
    content.pixels.depth = 1;
    content.pixels.rowBytes = 2;
    content.pixels.bounds = Rect(0, 0, 4, 16);
    content.sourceRect = Rect(0, 0, 4, 16);
    content.drawnRect = Rect(1, 2, 3, 15);
    content.colour = 0x11223300;
    content.shade = 0;
    return bitmap;
}

ChartObject* SampleRectangle(ChartDocument& document) {
    ChartObject* rectangle =
        Add(document, ChartObjectKind::Rectangle, {10240, -5120, -2048, 30000});
    auto& content = rectangle->As<RectangleContent>();
    content.pen = Pen(0x00001100, 2048);
    content.fill.paintKind = PaintKind::Pattern;
    content.fill.pattern = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
    content.cornerRadius = 20480;
    rectangle->angle = 30;
    rectangle->Set(ObjectFlag::Selected, true);
    rectangle->Set(ObjectFlag::Mark, true);
    return rectangle;
}

ChartObject* SamplePolygon(ChartDocument& document) {
    ChartObject* polygon = Add(document, ChartObjectKind::Polygon, {30720, 0, 0, 20480});
    auto& content = polygon->As<PolygonContent>();
    content.pen = Pen(0x12345600, 256);
    content.fill = ShadePaint(kEmptyShade, 0x00AA0000);
    // The last point has a coordinate of -1, just outside the bounds, which a reader that took
    // coordinates as unsigned would turn into a large number.
    content.points = {{0, 0}, {30720, 10240}, {-1, 20480}};
    polygon->Set(ObjectFlag::Closed, true);
    polygon->Set(ObjectFlag::Hidden, true);
    return polygon;
}

ChartObject* SampleArc(ChartDocument& document) {
    ChartObject* arc = Add(document, ChartObjectKind::Arc, {20480, 0, 0, 40960});
    auto& content = arc->As<ArcContent>();
    content.pen = Pen(0, 512);
    // The radii are half the sides of the bounds, 20480 / 2 and 40960 / 2, and the centre lies at
    // the same distances from 0, so the arc fits its bounds exactly.
    content.verticalRadius = 10240;
    content.horizontalRadius = 20480;
    content.centre = {10240, 20480};
    content.startAngle = -45;
    content.arcAngle = 270;
    return arc;
}

ChartObject* SampleLine(ChartDocument& document) {
    ChartObject* line = Add(document, ChartObjectKind::Line, {10240, 0, 0, 10240});
    auto& content = line->As<LineContent>();
    content.pen = Pen(0x00FF0000, 1024);
    content.arrows = LineArrows::AtBoth;
    content.start = {0, 0};
    content.end = {10240, -10240};
    line->Set(ObjectFlag::PendingRemoval, true);
    return line;
}

// Builds from the inside out: a line and an arc make the inner group, and that group with a
// polygon makes the outer one. Each list is moved into its group, so neither can be used after
// that. The two levels give code that walks groups something to recurse into.
ChartObject* SampleGroup(ChartDocument& document) {
    ChartObjectList inner;
    DiscardResult(AppendObject(SampleLine(document), inner), "a short list");
    DiscardResult(AppendObject(SampleArc(document), inner), "a short list");
    ChartObjectList outer;
    DiscardResult(AppendObject(NewGroup(document, std::move(inner)), outer), "a short list");
    DiscardResult(AppendObject(SamplePolygon(document), outer), "a short list");
    ChartObject* group = NewGroup(document, std::move(outer));
    group->Set(ObjectFlag::SavedSelection, true);
    return group;
}

ChartObject* SampleGraph(ChartDocument& document) {
    ChartObject* graph = Add(document, ChartObjectKind::Graph, {102400, 0, 0, 153600});
    graph->As<GraphContent>().graph = SampleGraphRecord();
    return graph;
}

}  // namespace

// Works in place on the objects themselves, so a document passed in is changed. A group loses its
// own flags first and its members theirs by the recursive call, however deep the groups go.
void DropMomentaryFlags(ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        object->flags &= kStoredFlagsMask;
        if (object->kind == ChartObjectKind::Group) {
            DropMomentaryFlags(object->As<GroupContent>().members);
        }
    }
}

ByteVector SamplePicture() {
    // Size and frame in this machine's order, then the version, a comment and the end opcode.
    ByteVector picture(10, 0);
    // The ten bytes of header and the ten pushed below make 20. Adding bytes to the picture means
    // changing this number too.
    StoreInteger(picture.data(), int16_t{20});
    for (const auto& [offset, value] : {std::pair{2, 0}, {4, 0}, {6, 40}, {8, 80}}) {
        StoreInteger(picture.data() + offset, static_cast<int16_t>(value));
    }
    // Pushed one by one, these bytes are the same on every machine, unlike the header. The final
    // 0x00, 0xFF has to stay last, since PictureWithText inserts its text just before those two.
    for (const uint8_t byte : {0x00, 0x11, 0x02, 0xFF, 0x00, 0xA0, 0x00, 0x64, 0x00, 0xFF}) {
        picture.push_back(byte);
    }
    return picture;
}

GraphPointer SampleGraphRecord() {
    GraphPointer graph(new Graph);
    graph->chartType = static_cast<int8_t>(ChartType::Column);
    graph->is2D = 1;
    graph->selectedPart = 0x00080002;
    graph->plotRect = Rect(-5, 0, 0, 0);
    // The range of the stacked series below, as a read graph computes it again.
    graph->dataMin = -8;
    // Positive and negative values stack apart. The three categories hold 1 and 7, 2.5 and -8,
    // -3.25 and 300, so the positive stacks reach 8, 2.5 and 300 and the negative ones 0, -8 and
    // -3.25. Plain sums would give 8, -5.5 and 296.75 instead. A change to the series values
    // changes both limits.
    graph->dataMax = 300;
    graph->valueScale = 0.125;
    graph->version = 2;
    graph->labelStep = {1, 3};
    graph->tipSettings.methodName = "OnTip";
    graph->legend.visible = 1;
    graph->legend.rect = Rect(300, 0, 0, 0);
    // One item has a text and the other has none, so both forms of the optional text pass through
    // a stream.
    graph->legend.items = {{ShadePaint(kFullShade, 0x0000FF00), 1, ByteVector{'Q', '1'}},
                           {ShadePaint(kEmptyShade), 0, std::nullopt}};
    graph->seriesFills = {ShadePaint(kFullShade, 0x11000000), ShadePaint(kFullShade, 0x00220000)};
    graph->seriesPens = {{ShadePaint(kFullShade), 256}};
    // One series without its optional bytes and one with them, one stored as reals and one as
    // packed integers, so both branches of each choice are used.
    graph->seriesList = {{5, std::nullopt, Reals({1.0, 2.5, -3.25})},
                         {0, ByteVector{'x', '*', '2'}, Integers({7, -8, 300})}};
    graph->categories.valueType = static_cast<int16_t>(SeriesValueType::Text);
    graph->categories.itemSize = 6;
    graph->categories.count = 3;
    // A filled text, an empty one and none at all; the last two differ in the record and must not
    // be merged by a round trip.
    graph->categories.texts = {ByteVector{'J', 'a', 'n'}, ByteVector{}, std::nullopt};
    graph->seriesNames.valueType = static_cast<int16_t>(SeriesValueType::FixedText);
    graph->seriesNames.itemSize = 4;
    graph->seriesNames.count = 2;
    // Every item takes 4 bytes, a length and up to three characters. "N1" has length 2 and a zero
    // to fill its place; "ABC" uses all of it.
    graph->seriesNames.items = {2, 'N', '1', 0, 3, 'A', 'B', 'C'};
    graph->categoriesOnTicks = 1;
    graph->crossValue = 42.0;
    ChartPaint fill;
    fill.paintKind = PaintKind::Pattern;
    // Only the last of the eight pattern bytes is set, so a pattern cut short comes back empty and
    // shows.
    fill.pattern[7] = 0x81;
    graph->labelFills = {fill};
    graph->labelStyles = {{4, 9, 0, 0, 0x10203000}, {4, 9, 0, 0, 0x10203000}};
    graph->labelFormat.text = ByteVector{'0', '.', '0', '0'};
    // From here one entry of an array is set and its neighbours are left alone, so an entry that
    // lands in the wrong place is seen.
    graph->axes[1].tickStyleA = 6;
    graph->grids[0].showB = 7;
    graph->axisLabels[1].orientation = 2;
    graph->axisTitles[0].labels.placement = 12;
    graph->axisTitles[0].text = ByteVector{'T', 'i', 't', 'l', 'e'};
    // The column chart's own block: horizontal, stacked, overlap 30, gap 20.
    const ByteVector block = {0, 0, 0, 0, 1, 1, 30, 0, 20, 0};
    // Done last, when the chart type and the series are in place. The numbers in the block have
    // their low byte first: 30, 0 is 30 in little-endian order.
    DiscardResult(InitLoadedGraph(nullptr, {block, kNativeOrder}, *graph),
                  "a column chart takes any block");
    return graph;
}

void FillSampleDocument(ChartDocument& document) {
    document.settings = DefaultSettings();
    ChartSettings& settings = document.settings;
    settings.penWidth = 512;
    // This and the zoom, 98304, are beyond the range of 16 bits, so a field written too narrow
    // does not come back the same.
    settings.scrollH = -70000;
    settings.zoom = 0x18000;
    settings.transform.b = 0x1234;
    settings.pageMargins = {10, 20, 30, 40};
    settings.toolStripShown = 1;
    settings.rulersShown = {1, 0};
    settings.currentTool = 5;
    settings.defaultFill = ShadePaint(kFullShade, 0x7F7F7F00);
    settings.rulerSettings.topRulerRect = Rect(0, 16, 16, 600);
    settings.fillPatterns[32] = {1, 2, 3, 4, 5, 6, 7, 8};
    settings.rulerOrigin.h = 1024;
    settings.autoSaveMode = AutoSaveMode::Data;
    settings.defaultUserValue = -7;
    const auto record = EncodePrintRecord(DefaultPrintRecord());
    // The document takes ownership of the handle that holds the encoded record.
    document.printRecord = OwnedHandle(NewHandleFrom(record));

    // The publication below and the tests pick objects by index, so a new kind inserted in the
    // middle would shift what they refer to. The helpers run from left to right, as a braced list
    // is evaluated in order.
    for (ChartObject* object :
         {SampleText(document), SamplePictureObject(document), SampleGraph(document),
          SampleBitmap(document), SampleRectangle(document), SampleGroup(document)}) {
        DiscardResult(AddObject(document, object), "the sample is short");
    }
    PublishEntry entry;
    entry.name = "Chart of sales";
    // The entry refers to the document's own objects rather than to copies, and names them out of
    // list order, 4 before 1, so that a reader has to keep the order of the publication.
    entry.objects.entries = {document.objectList.entries[4], document.objectList.entries[1]};
    document.publishList.push_back(std::move(entry));
}

ChartDocument* StartWithDocument(ChartGlobals& globals) {
    constexpr uint16_t kCurrentEngine = 1624;
    globals.interfaceVersion = kCurrentEngine;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
    // function that answers one. After a failure the function goes on. The version is set first,
    // so that it is in place when the editor starts.
    EXPECT_EQ(StartEditor(globals, kMinimumFreeHeap), kNoError);
    return NewOffscreenDocument(globals).value;
}

void SelectObjects(ChartDocument& document, std::initializer_list<ChartObject*> objects) {
    // The flags come first, since the selection is rebuilt from them, once for the whole list.
    // Flags that are already set are left, so earlier selected objects stay in the selection.
    for (ChartObject* object : objects) object->Set(ObjectFlag::Selected, true);
    RebuildSelection(document);
}

}  // namespace kz::chart::test
