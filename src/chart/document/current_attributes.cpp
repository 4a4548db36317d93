/*
 * Answers what format applies now, attribute by attribute, from one of three sources. Without a
 * selection the document's settings answer; with one, a query over the selected objects does, and
 * its result is used if they agree. Text format has a source between the two: the insertion point
 * of a text being edited. The calls for font, size, style and text colour are cut out of
 * GetCurrentTextFormat, so a change there reaches all four.
 */
#include "chart/document/current_attributes.h"

#include "chart/document/selection.h"
#include "chart/edit/attribute_queries.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/text_edit.h"

namespace kz::chart {
namespace {

bool HasSelection(const ChartDocument& document) {
    return document.selectionGroup != nullptr;
}

// The value the selected objects share; `mixed` when they differ or none has it.
template <typename Value>
Value CommonOr(const QueryResult<Value>& query, Value mixed) {
    // Answers other than Same give the mixed value, so a caller cannot tell objects that differ
    // from objects without the attribute.
    return query.answer == QueryAnswer::Same ? query.value : mixed;
}

ChartPaint MixedPaint() {
    ChartPaint paint;
    // Kind and colour are both marked, since callers may look at either one alone.
    paint.paintKind = static_cast<PaintKind>(kPaintDiffers);
    paint.colour = kColourDiffers;
    return paint;
}

// The format that typing at the insertion point of the edited text would take.
TextFormat InsertionFormat(ChartDocument& document) {
    TextEditHandle edit = document.editRecord;
    // The style is taken at the start of the selected range, so a range with several styles gives
    // one definite format instead of a mixed one.
    const StyleRun run = toolbox::TextEditGetStyle((*edit)->selStart, edit);
    return {run.style.font, run.style.size, static_cast<int16_t>(run.style.face),
            static_cast<int32_t>(PackedFromColour(run.style.color))};
}

}  // namespace

TextFormat GetCurrentTextFormat(ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.textFormat;
    // Both are needed: an edited object without an edit record falls through to the query over the
    // selection.
    if (document.editObject != nullptr && document.editRecord != nullptr) {
        return InsertionFormat(document);
    }
    return CommonOr(TextFormatQuery(document, SelectionMembers(document)), kMixedTextFormat);
}

int16_t GetCurrentFont(ChartDocument& document) {
    return GetCurrentTextFormat(document).font;
}

int16_t GetCurrentSize(ChartDocument& document) {
    return GetCurrentTextFormat(document).size;
}

int16_t GetCurrentStyle(ChartDocument& document) {
    return GetCurrentTextFormat(document).face;
}

int32_t GetCurrentTextColor(ChartDocument& document) {
    return GetCurrentTextFormat(document).colour;
}

int16_t GetCurrentJustification(const ChartDocument& document) {
    // Read as a signed byte, so a stored 255 comes out as -1, right.
    if (!HasSelection(document)) return static_cast<int8_t>(document.settings.justification);
    return CommonOr(TextJustificationQuery(SelectionMembers(document)), kMixedJustification);
}

ChartPaint GetCurrentFill(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultFill;
    return CommonOr(FillQuery(SelectionMembers(document)), MixedPaint());
}

int32_t GetCurrentFillColor(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultFill.colour;
    // The colour has its own query because GetCurrentFill gives kColourDiffers whenever the paints
    // as a whole do not agree, even if their colours do.
    return CommonOr(FillColourQuery(SelectionMembers(document)), kColourDiffers);
}

ChartPen GetCurrentPen(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultPen;
    const QueryResult<ChartPaint> paint = PenQuery(SelectionMembers(document));
    // Paint and width are replaced by what the selection gives; the pen's other fields stay at the
    // document's defaults. The two are asked separately, so a shared paint can come with a width
    // of -1.
    ChartPen pen = document.settings.defaultPen;
    pen.paint = CommonOr(paint, MixedPaint());
    pen.penWidth = static_cast<int16_t>(GetCurrentPenWidth(document));
    return pen;
}

int32_t GetCurrentPenColor(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultPen.paint.colour;
    return CommonOr(PenColourQuery(SelectionMembers(document)), kColourDiffers);
}

int32_t GetCurrentPenWidth(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultPen.penWidth;
    // The type is named because the query holds an int16_t and kMixedValue is an int32_t, from
    // which it could not be deduced.
    return CommonOr<int16_t>(PenWidthQuery(SelectionMembers(document)), kMixedValue);
}

int32_t GetCurrentLineEnd(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultArrows;
    return CommonOr<int16_t>(LineEnd2Query(SelectionMembers(document)), kMixedValue);
}

DocumentUnit GetCurrentCornerRadius(const ChartDocument& document) {
    if (!HasSelection(document)) return document.settings.defaultCornerRadius;
    return CommonOr<DocumentUnit>(CornerRadiusQuery(SelectionMembers(document)), kMixedValue);
}

}  // namespace kz::chart
