/*
 * Converts text objects between the stored block and a text engine record, and keeps the block's
 * rectangles and the object's height in step with the text. OpenTextRecord builds a record from
 * the block, and StoreTextRecord writes one back. TextRecordOf picks the document's live record or
 * a temporary one, so that the same code serves a text whether or not it is being edited. The
 * rectangles must be set before a record is opened, since it is made with them.
 */
#include "chart/text/text_objects.h"

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/text_records.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/drawing/port.h"

namespace kz::chart {

namespace {

// The lines that the height of a text counts, from the first.
constexpr int kLastCountedLine = 32759;

TextStyleRecord StoredRun(const StyleRun& run) {
    return {.firstCharacter = run.start,
            .lineHeight = run.height,
            .ascent = run.ascent,
            .font = run.style.font,
            .face = static_cast<uint8_t>(run.style.face),
            .size = run.style.size,
            .red = run.style.color.red,
            .green = run.style.color.green,
            .blue = run.style.color.blue};
}

StyleRun RunOfStored(const TextStyleRecord& stored) {
    return {.start = stored.firstCharacter,
            .style = {.font = stored.font,
                      .face = static_cast<TextFace>(stored.face),
                      .size = stored.size,
                      .color = {stored.red, stored.green, stored.blue}},
            .height = stored.lineHeight,
            .ascent = stored.ascent};
}

// A text without styles of its own is in the document's text format.
StyleRun DefaultRun(const TextFormat& format) {
    StyleRun run;
    run.style.font = format.font;
    run.style.size = format.size;
    run.style.face = static_cast<TextFace>(format.face);
    ColourFromPacked(format.colour, run.style.color);
    return run;
}

// The stored byte holds 0, 1 or -1.
int JustificationOf(const ChartTextBlock& block) {
    // The byte is read as signed: -1 is stored as 255, and widening it without the cast would give
    // 255 back.
    return static_cast<int8_t>(block.justification);
}

TextFormat FormatOfStyle(const ContinuousStyle& continuous) {
    const TextStyle& style = continuous.style;
    TextFormat format;
    format.font = (continuous.mode & kStyleFont) != 0 ? style.font : kFormatDiffers;
    format.size = (continuous.mode & kStyleSize) != 0 ? style.size : kFormatDiffers;
    // Even when the faces differ, the style can carry those that all runs share, and these are
    // reported. Only a plain face without the mode bit means that nothing is common; with the bit
    // set, plain is itself the common face.
    const bool anyFace = (continuous.mode & kStyleFace) != 0 || style.face != kPlainFace;
    format.face = anyFace ? static_cast<int16_t>(style.face) : kFaceDiffers;
    format.colour =
        (continuous.mode & kStyleColor) != 0 ? PackedFromColour(style.color) : kColourDiffers;
    return format;
}

}  // namespace

StyleRuns RunsOfBlock(const ChartTextBlock& block) {
    StyleRuns runs;
    runs.reserve(block.styles.size());
    for (const TextStyleRecord& stored : block.styles) runs.push_back(RunOfStored(stored));
    return runs;
}

std::vector<TextStyleRecord> BlockStylesOf(const StyleRuns& runs) {
    std::vector<TextStyleRecord> styles;
    styles.reserve(runs.size());
    for (const StyleRun& run : runs) styles.push_back(StoredRun(run));
    return styles;
}

ResultCode NewTextObject(ChartDocument& document, ChartTextBlock block, const DocumentRect& bounds,
                         ChartObject*& object) {
    // The rectangles are not set and the height is not fitted here; SetTextObjectBounds or
    // FitTextObjectHeight does both.
    object = NewObject(document, ChartObjectKind::Text);
    if (object == nullptr) return kMemoryFull;
    object->bounds = bounds;
    object->As<TextContent>().textBlock = std::move(block);
    return kNoError;
}

bool TextObjectIsTarget(const ChartObject& object) {
    return object.kind == ChartObjectKind::Text && object.angle == 0 &&
           !object.Has(ObjectFlag::Hidden);
}

void SetTextRects(ChartDocument& document, ChartObject& object) {
    ChartTextBlock& block = object.As<TextContent>().textBlock;
    block.destRect = RectToPixelsAt100(document, object.bounds);
    block.viewRect = block.destRect;
    if (!object.Has(ObjectFlag::FixedHeight)) {
        // With a bottom of 200 and a text size of 12 the view reaches 212, while the destination
        // rectangle stays at 200. The size comes from the current port, so the result depends on
        // which port is set.
        block.viewRect.bottom =
            static_cast<int16_t>(block.viewRect.bottom + CurrentPort().text.EmSize());
    }
    // The live record has rectangles of its own, apart from the block's, and would keep the old
    // ones.
    if (document.editObject == &object && document.editRecord != nullptr) {
        (*document.editRecord)->destRect = block.destRect;
        (*document.editRecord)->viewRect = block.viewRect;
    }
}

void FitTextObjectHeight(ChartDocument& document, ChartObject& object) {
    if (object.Has(ObjectFlag::FixedHeight)) {
        SetTextRects(document, object);
        return;
    }
    // The rectangles are set twice: here so that the lines are laid out to the present width, and
    // again at the end because the bottom has moved.
    SetTextRects(document, object);
    int height = 0;
    {
        const TextRecordOf record(document, object);
        // Without a record the old bounds stay, and the rectangles already match them.
        if (!record) return;
        height = TextHeightOf(1, kLastCountedLine, record.Get());
    }
    // Document coordinates grow upwards, so the bottom lies below the top by subtraction: a text
    // 36 pixels high puts it 36 * 1024 = 36864 units under the top.
    object.bounds.bottom = object.bounds.top - height * kUnitsPerPoint;
    SetTextRects(document, object);
}

void SetTextObjectBounds(ChartDocument& document, const DocumentRect& bounds, ChartObject& object) {
    object.bounds = bounds;
    // The cached image was made for the old bounds.
    DropImageCache(object);
    FitTextObjectHeight(document, object);
}

void ResizeTextObject(ChartDocument& document, DocumentPoint anchor, Fixed1616 scaleH,
                      Fixed1616 scaleV, ChartObject& object) {
    SetTextObjectBounds(document, ScaleBoundsAbout(object.bounds, anchor, scaleH, scaleV), object);
}

TextFormat TextContinuousFormat(ChartDocument& document, FormatOver over,
                                const ChartObject& object) {
    // The cast is needed because TextRecordOf takes an object it could write to; Store is not
    // called here, so the object stays unchanged.
    ChartObject& text = const_cast<ChartObject&>(object);
    const TextRecordOf record(document, text);
    if (!record) return {kFormatDiffers, kFormatDiffers, kFaceDiffers, kColourDiffers};
    TextEditRecord& edit = **record.Get();
    const TextRange kept{edit.selStart, edit.selEnd};
    // The record may be the live one, so the selection is changed only in its fields and put back
    // below before anything is drawn. A temporary record has its caret at 0, so
    // FormatOver::Selection then asks about an empty selection.
    if (over == FormatOver::WholeText) {
        edit.selStart = 0;
        edit.selEnd = edit.length;
    }
    const TextFormat format =
        FormatOfStyle(toolbox::TextEditContinuousStyle(kWholeStyle, record.Get()));
    edit.selStart = kept.start;
    edit.selEnd = kept.end;
    return format;
}

TextEditHandle OpenTextRecord(ChartDocument& document, const ChartObject& object) {
    const ChartTextBlock& block = object.As<TextContent>().textBlock;
    TextEditHandle record = NewTextRecord(block.destRect, block.viewRect);
    if (record == nullptr) return nullptr;
    LoadTextRecord(object, record);
    // LoadTextRecord leaves the record's styles alone when the block has none, so the document's
    // format is put in here.
    if (block.styles.empty()) (*record)->styles = {DefaultRun(document.settings.textFormat)};
    return record;
}

void LoadTextRecord(const ChartObject& object, TextEditHandle record) {
    const ChartTextBlock& block = object.As<TextContent>().textBlock;
    SetTextOf(block.text, record);
    if (!block.styles.empty()) (*record)->styles = RunsOfBlock(block);
    (*record)->lineBreaking =
        block.lineBreakMode != 0 ? LineBreaking::AtReturnsOnly : LineBreaking::Wrap;
    SetTextAlignment(JustificationOf(block), TextShown::Hidden, record);
    // Loading loses the selection; a caller that wants to keep it must read it first, as
    // SwapEditedText does.
    SetTextSelection(0, 0, TextShown::Hidden, record);
}

void StoreTextRecord(TextEditHandle record, ChartObject& object) {
    if (record == nullptr) return;
    ChartTextBlock& block = object.As<TextContent>().textBlock;
    block.text = TextOf(record);
    block.styles = BlockStylesOf((*record)->styles);
    block.justification = static_cast<uint8_t>(TextAlignmentOf(record));
    DropImageCache(object);
}

// A live record is only borrowed and is left alone by the destructor. Changes to a temporary one
// are lost with the holder unless Store() is called.
TextRecordOf::TextRecordOf(ChartDocument& document, ChartObject& object) : object_(object) {
    if (document.editObject == &object && document.editRecord != nullptr) {
        record_ = document.editRecord;
        return;
    }
    record_ = OpenTextRecord(document, object);
    owned_ = true;
}

TextRecordOf::~TextRecordOf() {
    if (owned_) DisposeTextRecord(record_);
}

void TextRecordOf::Store() {
    StoreTextRecord(record_, object_);
}

}  // namespace kz::chart
