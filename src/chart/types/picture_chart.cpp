// The picture chart handler: its own data, drawing and legend; the rest is the column chart's.
#include "chart/types/picture_chart.h"

#include "chart/dialogs/type_options.h"
#include "chart/draw/pen.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/type_drawing.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

namespace {

constexpr size_t kPictureBlockSize = 18;
constexpr int16_t kFirstPicture = 14700;
constexpr int16_t kPictureCount = 50;
constexpr int16_t kMostPercent = 100;
constexpr int kSwatchGap = 8;
constexpr int kColumnItemGap = 6;
constexpr int kRowItemGap = 14;

PictureChartData& TakeData(Graph& graph) {
    return TakeTypeData<PictureChartData>(graph);
}

// The built-in picture of series `index` (from 0): the pictures 14700 to 14749 in turn.
ByteVector DefaultPicture(int index) {
    // Series 0 and series 50 both get picture 14700, since the index wraps after 50.
    const int id = kFirstPicture + index % kPictureCount;
    Handle picture = toolbox::GetPicture(id);
    // A picture that cannot be had is replaced by the first one. If that is not there either, the
    // series gets an empty picture, which the drawing code skips while still framing the bar.
    if (picture == nullptr) picture = toolbox::GetPicture(kFirstPicture);
    if (picture == nullptr) return {};
    const auto* bytes = *picture;
    return ByteVector(bytes, bytes + toolbox::GetHandleSize(picture));
}

ResultCode InitPictureDefaults(ChartDocument* document, Graph& graph) {
    PictureChartData& data = TakeData(graph);
    // Assigning a fresh record drops the pictures and bar rectangles of an earlier setup, so the
    // pushes below leave picture i belonging to series i.
    data = PictureChartData{};
    const int series = SeriesCount(graph);
    for (int index = 0; index < series; ++index) data.pictures.push_back(DefaultPicture(index));
    // The series fills are sized too: the legend's swatches and the attribute messages reach
    // them by series even though the bars show pictures.
    SetFillListCount(document, FillDefaults::Document, series, graph.seriesFills);
    SetPenListCount(series, graph.seriesPens);
    SetFillListCount(document, FillDefaults::Empty, series, graph.labelFills);
    SetTextAttrListCount(series, graph.labelStyles);
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    FitTipsToSeriesCount(series, graph);
    graph.version = 2;
    graph.depthH = graph.depthV = 0;
    graph.categoriesOnTicks = 0;
    ComputeDataRange(StackingMode::None, graph);
    return kNoError;
}

ResultCode InitPictureChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    // A missing or empty saved block means a new chart, which gets the full defaults. With a saved
    // block only the version and this type's own data are set here; fills, pens, labels and the
    // data range are left as they are in the graph.
    if (saved == nullptr || saved->bytes.empty()) return InitPictureDefaults(document, graph);
    graph.version = 2;
    TakeData(graph) = PictureDataFromStored(saved->bytes, saved->order);
    return kNoError;
}

// A graph without picture data counts as upright, so this can be asked of a const graph before the
// data exists.
GraphOrientation OrientationOf(const Graph& graph) {
    const PictureChartData* data = TypeDataAs<PictureChartData>(graph);
    return data != nullptr && data->horizontal != 0 ? GraphOrientation::Transposed
                                                    : GraphOrientation::Upright;
}

// Pairs the column chart's layout with the picture chart's own orientation test, for the relayout
// calls in RescaleAndFit.
const FlatTypeLayout kPictureLayout{LayoutColumnChart, OrientationOf};

// ---- Drawing ----

void DrawPictureInto(const ByteVector& picture, const Rect& bar, const PictureInBar& placement,
                     const Region& saved, const Graph& graph) {
    // PictureFrame reads the frame from the picture's header, so bytes too few to hold one are
    // left undrawn.
    if (picture.size() < kPictureHeaderSize) return;
    const OwnedHandle handle(NewHandleFrom(picture));
    if (handle == nullptr) return;
    // Tiles may reach past the bar, as when a picture keeps its own size, so drawing is held to
    // the part of the bar inside the plot. The narrowed clip stays in force on return;
    // DrawPictureBars widens it again.
    ClipToRect(bar.Intersection(graph.plotRect), saved);
    for (const Rect& tile : PictureTiles(bar, PictureFrame(picture), placement)) {
        toolbox::DrawPicture(handle.get(), tile);
    }
}

void DrawPictureBars(ChartDocument& document, const Region& saved, Graph& graph) {
    const PictureChartData* data = TypeDataAs<PictureChartData>(graph);
    const size_t series = graph.seriesList.size();
    if (data == nullptr || series == 0) return;
    for (size_t at = 0; at < data->barRects.size(); ++at) {
        // Bars lie category by category with the series inside each, so the remainder names the
        // series. With 3 series, bar 7 is series 1 of category 2, both counted from 0.
        const size_t index = at % series;
        const Rect& bar = data->barRects[at];
        if (index < data->pictures.size()) {
            DrawPictureInto(data->pictures[index], bar, data->placement, saved, graph);
        }
        // The picture may have left the clip at its own bar, which would cut the frame, so the
        // plot area is set again for each bar. The frame comes after the picture because the
        // picture would cover it.
        ClipToPlotArea(saved, graph);
        if (index < graph.seriesPens.size()) ChartFrameRect(document, bar, graph.seriesPens[index]);
    }
}

// One entry of the legend at (x, y): the series' picture as its swatch, framed, and its text,
// on the side the legend puts it.
void DrawPictureLegendEntry(ChartDocument& document, const Graph& graph, size_t index,
                            const std::string& text, Point at, int swatch) {
    const GraphLegend& legend = graph.legend;
    const PictureChartData* data = TypeDataAs<PictureChartData>(graph);
    const int x = at.h;
    const int y = at.v;
    const int textWidth = toolbox::TextWidth(text);
    // With x 10, text 40 wide and a swatch of 12, a swatch on the right starts at 58 and the text
    // at 10; on the left the swatch starts at 10 and the text at 30. Both ways the entry is 60
    // wide, the width DrawPictureLegend counts for it.
    const int swatchLeft = legend.swatchRight != 0 ? x + textWidth + kSwatchGap : x;
    const int textLeft = legend.swatchRight != 0 ? x : x + swatch + kSwatchGap;
    const Rect box{y, swatchLeft, y + swatch, swatchLeft + swatch};
    if (data != nullptr && index < data->pictures.size() &&
        data->pictures[index].size() >= kPictureHeaderSize) {
        const OwnedHandle picture(NewHandleFrom(data->pictures[index]));
        toolbox::DrawPicture(picture.get(), box);
    }
    ChartFrameRectMax(document, box, ChartPen{DefaultSeriesPaint(), kHairlineWidth});
    SetChartForeColour(legend.style.colour);
    toolbox::MoveTo(textLeft, y + swatch);
    toolbox::DrawText(text);
}

// The legend's size from its entries: the widest of a column, or the whole of a row.
void SizePictureLegend(int widest, int across, int swatch, GraphLegend& legend) {
    // Three entries with a swatch of 12 in a column are 3 x 12 + 2 x 6 = 48 high before the
    // margins. With no entries the sum would be -6, so it is held at 0. The top left corner stays
    // put and only the size changes.
    const int count = static_cast<int>(legend.items.size());
    const int contentWidth = legend.vertical != 0 ? widest : across;
    const int contentHeight =
        legend.vertical != 0 ? std::max(count * swatch + (count - 1) * kColumnItemGap, 0) : swatch;
    const int width = contentWidth + 2 * legend.marginH;
    const int height = contentHeight + 2 * legend.marginV;
    legend.rect = {legend.rect.top, legend.rect.left, legend.rect.top + height,
                   legend.rect.left + width};
}

// Lays out the legend with the series' pictures as swatches; draws it when asked.
void DrawPictureLegend(ChartDocument& document, bool draw, Graph& graph) {
    GraphLegend& legend = graph.legend;
    // The stored legend rectangle is relative to the plot's top left corner, so it is moved there
    // for drawing. The measuring pass writes the size back to the stored rectangle, not to this
    // moved copy.
    Rect rect = legend.rect.Moved(graph.plotRect.left, graph.plotRect.top);
    if (draw) {
        ChartFillRect(document, rect, legend.fill);
        ChartFrameRect(document, rect, legend.pen);
    } else {
        rect = {rect.top, rect.left, rect.top, rect.left};
    }
    // The style must be set before the font is measured, since both the swatch size and the text
    // widths follow from the current font. This holds for the measuring pass too, which therefore
    // changes the text settings without drawing anything.
    ChartSetTextStyle(legend.style);
    const FontInfo font = toolbox::GetFontInfo();
    const int swatch = font.ascent + font.descent;
    const int count = static_cast<int>(legend.items.size());
    int x = rect.left + legend.marginH;
    int y = rect.top + legend.marginV;
    int widest = 0;
    int across = 0;
    for (int step = 0; step < count; ++step) {
        // A reversed legend walks the entries from last to first. The index, not the step, is
        // handed on, so each text keeps the picture of its own series.
        const int index = legend.reversed != 0 ? count - 1 - step : step;
        const LegendItem& item = legend.items[static_cast<size_t>(index)];
        const std::string text = item.text ? std::string(item.text->begin(), item.text->end()) : "";
        const int width = swatch + kSwatchGap + toolbox::TextWidth(text);
        if (draw) {
            const Point at{static_cast<int16_t>(y), static_cast<int16_t>(x)};
            DrawPictureLegendEntry(document, graph, static_cast<size_t>(index), text, at, swatch);
        }
        if (legend.vertical != 0) {
            widest = std::max(widest, width);
            y += swatch + kColumnItemGap;
        } else {
            x += width + kRowItemGap;
            // The gap is counted only between entries: widths of 50 and 60 make 50 + 14 + 60 =
            // 124. A gap after the last one would make the legend too wide.
            across += width + (step > 0 ? kRowItemGap : 0);
        }
    }
    if (!draw) SizePictureLegend(widest, across, swatch, legend);
}

void DrawPictureChart(ChartDocument& document, Graph& graph) {
    // The layout makes room for the legend, so it is done before the legend is hidden from the
    // column chart, which draws everything but the bars' insides and the legend.
    if (graph.dirty)
        LayoutColumnChart(&document, graph.plotRect.Width(), graph.plotRect.Height(), graph);
    // The fills are copied whole, then emptied in the graph itself, because the column chart's
    // handler reads them from there. Both the fills and the legend flag must be put back before
    // the pictures and the legend are drawn, and before returning, or the graph would keep the
    // hidden state.
    const FillList fills = graph.seriesFills;
    const uint8_t legendShown = graph.legend.visible;
    for (ChartPaint& fill : graph.seriesFills) fill.paintKind = PaintKind::None;
    graph.legend.visible = 0;
    DiscardResult(ColumnChartHandler(&document, GraphMsgDraw, {}, nullptr, graph),
                  "drawing answers no failure");
    graph.seriesFills = fills;
    graph.legend.visible = legendShown;
    GraphDrawingScope scope(document);
    ClipToPlotArea(scope.SavedClip(), graph);
    DrawPictureBars(document, scope.SavedClip(), graph);
    // The legend may lie outside the plot area, so the clip is widened to the whole graph frame
    // before it is drawn.
    ClipToRect(graph.frame, scope.SavedClip());
    if (graph.legend.visible == 1) DrawPictureLegend(document, true, graph);
}

// ---- Options and pictures ----

void SetPictureOptions(const GraphOptions& options, Graph& graph) {
    // Each option is taken on its own: one that is absent from a short list or out of range leaves
    // the present setting as it was, without an error. An overlap of 101 is therefore ignored, not
    // cut to 100.
    PictureChartData& data = TakeData(graph);
    const auto option = [&options](size_t index) -> std::optional<int16_t> {
        if (index >= options.size()) return std::nullopt;
        return options[index];
    };
    const auto inRange = [](std::optional<int16_t> value, int16_t most) {
        return value && *value >= 0 && *value <= most;
    };
    // These are positions in the option list and must keep the order in which PictureOptions
    // returns the values.
    enum Option : size_t { kHorizontal, kStacking, kOverlap, kGap, kAlignH, kAlignV, kFitH, kFitV };
    // A negative value leaves the direction alone, and one above zero is stored as 1, so 5 and 1
    // mean the same.
    if (const auto horizontal = option(kHorizontal); horizontal && *horizontal >= 0) {
        data.horizontal = *horizontal != 0 ? 1 : 0;
    }
    if (inRange(option(kStacking), kLastStackingMode))
        data.stacking = static_cast<StackingMode>(*option(kStacking));
    if (inRange(option(kOverlap), kMostPercent)) data.overlap = *option(kOverlap);
    if (inRange(option(kGap), kMostPercent)) data.gap = *option(kGap);
    if (inRange(option(kAlignH), kLastPictureAlign))
        data.placement.alignH = static_cast<PictureAlign>(*option(kAlignH));
    if (inRange(option(kAlignV), kLastPictureAlign))
        data.placement.alignV = static_cast<PictureAlign>(*option(kAlignV));
    if (inRange(option(kFitH), kLastPictureFit))
        data.placement.fitH = static_cast<PictureFit>(*option(kFitH));
    if (inRange(option(kFitV), kLastPictureFit))
        data.placement.fitV = static_cast<PictureFit>(*option(kFitV));
}

// After new options: the value axis for the stacking, and the graph laid out to fit its bounds.
void RescaleAndFit(ChartDocument* document, Graph& graph) {
    // The range is worked out first because stacking changes how far the values reach, and the
    // layout that follows places the bars by that axis.
    ComputeDataRange(TakeData(graph).stacking, graph);
    RelayoutFlat(document, kPictureLayout, graph);
    RelayoutCheckFlat(document, kPictureLayout, graph);
}

// The result can be handed back to SetPictureOptions as it is. A new setting has to be added in
// both places, at the same position.
GraphOptions PictureOptions(const PictureChartData& data) {
    const PictureInBar& placement = data.placement;
    return {data.horizontal,
            static_cast<int16_t>(data.stacking),
            data.overlap,
            data.gap,
            static_cast<int16_t>(placement.alignH),
            static_cast<int16_t>(placement.alignV),
            static_cast<int16_t>(placement.fitH),
            static_cast<int16_t>(placement.fitV)};
}

// The series (from 0) a picture block names, when it is one of the list's.
std::optional<size_t> PictureSeries(const PictureBlock& block, Graph& graph) {
    // Part indexes count series from 1 while the picture list counts from 0. With 4 pictures,
    // series 1 to 4 give 0 to 3, and index 0 or 5 gives nothing.
    const int32_t part = AddressedPart(block.part, graph);
    const int series = PartIndexOf(part);
    if (PartKindOf(part) != GraphPartKind::Series || series < 1 ||
        static_cast<size_t>(series) > TakeData(graph).pictures.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(series - 1);
}

// Only the kind of the selected part matters, not its index. The axis, both grids and the series
// share one value, and kinds not named here get the last one.
uint32_t PictureMenus(const Graph& graph) {
    switch (PartKindOf(graph.selectedPart)) {
        case GraphPartKind::PlotArea: return 0x02D6DBE0;
        case GraphPartKind::Legend: return 0x02D6DBEF;
        case GraphPartKind::AxisLabels:
        case GraphPartKind::AxisTitle: return 0x02D6D80F;
        case GraphPartKind::ValueLabels: return 0x02D6D86F;
        case GraphPartKind::Axis:
        case GraphPartKind::MajorGrid:
        case GraphPartKind::MinorGrid:
        case GraphPartKind::Series: return 0x02D6DB80;
        default: return 0x02D6D800;
    }
}

// The pictures' placement and the bars' settings: asked, set, chosen in the dialog, and saved
// with the graph.
ResultCode AnswerPictureOptionMessage(ChartDocument* document, GraphMessage message,
                                      const GraphArgument& argument, GraphAnswer* answer,
                                      Graph& graph) {
    switch (message) {
        case GraphMsgGetOptions: AnswerOptions(answer, PictureOptions(TakeData(graph))); break;
        case GraphMsgSetOptions:
            // A message without an option list changes nothing and still ends in kNoError.
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                SetPictureOptions(*options, graph);
                RescaleAndFit(document, graph);
            }
            break;
        case GraphMsgOptionsDialog:
            // When the dialog returns false the graph is not rescaled and the answer is left
            // untouched.
            if (RunPictureOptionsDialog(graph)) {
                RescaleAndFit(document, graph);
                Answer(answer, 1);
            }
            break;
        case GraphMsgGetSaveData:
            AnswerSaveData(answer, PictureSaveData(TakeData(graph), SaveOrder(argument)));
            break;
        default: break;
    }
    return kNoError;
}

// GraphMsgGetPicture copies the series' picture into the block; GraphMsgSetPicture moves the
// block's picture into the series.
void ExchangeSeriesPicture(GraphMessage message, PictureBlock& block, Graph& graph) {
    const auto series = PictureSeries(block, graph);
    // A block that names no picture series is passed over quietly: the block and the graph stay as
    // they were, and the handler still returns kNoError.
    if (!series) return;
    if (message == GraphMsgGetPicture) {
        block.picture = TakeData(graph).pictures[*series];
    } else {
        // The move takes the bytes out of the caller's block, so the caller must not rely on its
        // picture afterwards. Marking the graph dirty makes the next draw lay it out again.
        TakeData(graph).pictures[*series] = std::move(block.picture);
        graph.dirty = 1;
    }
}

}  // namespace

// Updates the width and height of the stored legend rectangle from the current entries and text
// style, keeping its corner.
void MeasurePictureLegend(ChartDocument& document, Graph& graph) {
    DrawPictureLegend(document, false, graph);
}

// Messages that touch the pictures or their placement are answered here, and the default branch
// passes the others to the column chart. A new message therefore reaches the column chart unless
// it gets a case of its own.
ResultCode PictureChartHandler(ChartDocument* document, GraphMessage message,
                               const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    switch (message) {
        case GraphMsgInit: return InitPictureChart(document, argument, graph);
        case GraphMsgDispose: TakeData(graph) = PictureChartData{}; return kNoError;
        case GraphMsgAcceptType:
            CheckLabelSettings(graph);
            NormalizeTipSettings(graph);
            return kNoError;
        case GraphMsgDuplicate:
            CopyTypeDataFrom<PictureChartData>(argument, graph);
            return kNoError;
        case GraphMsgDraw:
            // Without a document there is nothing to draw on, and the message still succeeds.
            if (document != nullptr) DrawPictureChart(*document, graph);
            return kNoError;
        case GraphMsgGetOptions:
        case GraphMsgSetOptions:
        case GraphMsgOptionsDialog:
        case GraphMsgGetSaveData:
            return AnswerPictureOptionMessage(document, message, argument, answer, graph);
        case GraphMsgGetPicture:
        case GraphMsgSetPicture:
            if (PictureBlock* block = ArgumentAs<PictureBlock*>(argument)) {
                ExchangeSeriesPicture(message, *block, graph);
            }
            return kNoError;
        case GraphMsgAttributeMenus:
            Answer(answer, static_cast<int32_t>(PictureMenus(graph)));
            return kNoError;
        // Refused here by name, since the default branch would let the column chart answer them.
        case GraphMsgGetBarOffsets:
        case GraphMsgSetBarOffsets: return kGraphNotHandled;
        default:
            // The column chart answers the rest over the same bar data.
            TakeData(graph);
            return ColumnChartHandler(document, message, argument, answer, graph);
    }
}

// The fields before the picture count take 18 bytes: 4 + 1 + 1 + 2 + 2 + 4 x 1 + 4. After the
// count each picture follows as its length and its bytes. PictureDataFromStored reads the same
// sequence, so the two must change together.
ByteVector PictureSaveData(const PictureChartData& data, ByteOrder order) {
    ByteWriter writer(order);
    writer.I32(0);
    writer.U8(data.horizontal);
    writer.U8(static_cast<uint8_t>(data.stacking));
    writer.I16(data.overlap);
    writer.I16(data.gap);
    writer.U8(static_cast<uint8_t>(data.placement.alignH));
    writer.U8(static_cast<uint8_t>(data.placement.alignV));
    writer.U8(static_cast<uint8_t>(data.placement.fitH));
    writer.U8(static_cast<uint8_t>(data.placement.fitV));
    writer.I32(0);
    writer.I16(static_cast<int16_t>(data.pictures.size()));
    for (const ByteVector& picture : data.pictures) {
        writer.I32(static_cast<int32_t>(picture.size()));
        // The writer orders the numbers it is given but takes picture bytes as they come, so a
        // foreign order needs the header swapped. That is done on a copy, which leaves the chart's
        // own picture in native order.
        ByteVector stored = picture;
        if (order != kNativeOrder) SwapPictureHeader(stored);
        writer.Bytes(stored);
    }
    return writer.Take();
}

PictureChartData PictureDataFromStored(ByteSpan stored, ByteOrder order) {
    PictureChartData data;
    ByteReader reader(stored, order);
    // Steps over the leading four bytes, whose value is not kept; the later bare read does the
    // same.
    reader.I32();
    data.horizontal = reader.U8() != 0 ? 1 : 0;
    const uint8_t stacking = reader.U8();
    data.stacking = stacking <= 2 ? static_cast<StackingMode>(stacking) : StackingMode::None;
    // Stored percentages are pulled into range instead of being refused: -5 becomes 0 and 130
    // becomes 100.
    data.overlap = std::clamp<int16_t>(reader.I16(), 0, kMostPercent);
    data.gap = std::clamp<int16_t>(reader.I16(), 0, kMostPercent);
    // Reads one byte at each call, so the four calls below must stay in stored order. The fallback
    // supplies both the enum type and the value used when the byte is above 2.
    const auto placement = [&reader](auto fallback) {
        const uint8_t value = reader.U8();
        return value <= 2 ? static_cast<decltype(fallback)>(value) : fallback;
    };
    data.placement.alignH = placement(PictureAlign::Centre);
    data.placement.alignV = placement(PictureAlign::End);
    data.placement.fitH = placement(PictureFit::OwnSize);
    data.placement.fitV = placement(PictureFit::Stretched);
    reader.I32();
    const int16_t count = reader.I16();
    // A negative count gives no pictures, and a failed read ends the loop with the pictures read
    // so far kept.
    for (int16_t index = 0; index < count && reader.Ok(); ++index) {
        const int32_t length = reader.I32();
        // The length is checked against the bytes left before any are taken, so a damaged length
        // cannot ask for more than the block holds. A length of 0 is accepted and adds an empty
        // picture, which keeps later pictures with their own series.
        if (!reader.Ok() || length < 0 || static_cast<size_t>(length) > reader.Remaining()) break;
        const ByteSpan bytes = reader.Bytes(static_cast<size_t>(length));
        ByteVector& picture = data.pictures.emplace_back(bytes.begin(), bytes.end());
        if (order != kNativeOrder) SwapPictureHeader(picture);
    }
    return data;
}

}  // namespace kz::chart
