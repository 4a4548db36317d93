// Text objects (kind 1): a block of styled text laid out in the object's bounds, optionally framed
// by a pen, with field references embedded in it (text_references.h).
//
// The block is kept in its stored form (`ChartTextBlock`). A text engine record is made from it
// to lay it out, draw it or edit it. While a text object is edited in place, its record lives in
// the document (`ChartDocument::editRecord`) and is the truth: every change made through the
// editing calls writes the block back from it, so that drawing, saving and copying see the text
// as it is. The block's rectangles are pixels at 100 % zoom.
//
// None of these calls yields; those that lay out use the current port's fonts.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_settings.h"
#include "platform/result_code.h"
#include "platform/toolbox/text_edit.h"

namespace kz::chart {

// The most characters a text object holds.
constexpr int kMaxTextLength = 32760;

// In a text format: the selection's values differ.
constexpr int16_t kFormatDiffers = -1;
constexpr int16_t kFaceDiffers = static_cast<int16_t>(0x8000);

// A text object with `block`, the bounds given, no reference list, no frame (a black hairline
// pen of paint kind None). Answers kMemoryFull, leaving `object` null, when it cannot be made.
[[nodiscard]] ResultCode NewTextObject(ChartDocument& document, ChartTextBlock block,
                                       const DocumentRect& bounds, ChartObject*& object);

// A text object can be edited in place: not turned and not hidden.
bool TextObjectIsTarget(const ChartObject& object);

// Stores the bounds, drops the rotation cache, sets the block's rectangles, lays the text out
// again and fits the height (unless the object's height is fixed).
void SetTextObjectBounds(ChartDocument& document, const DocumentRect& bounds, ChartObject& object);
// Scales the bounds about the anchor by two 16.16 factors, then SetTextObjectBounds.
void ResizeTextObject(ChartDocument& document, DocumentPoint anchor, Fixed1616 scaleH,
                      Fixed1616 scaleV, ChartObject& object);
// Unless the height is fixed, the bottom moves so that the height is that of all lines of the
// text (1024 units to a pixel); then the rectangles are set.
void FitTextObjectHeight(ChartDocument& document, ChartObject& object);
// The block's destination rectangle becomes the bounds in pixels at 100 %; its view rectangle is
// the same, the bottom moved down by the current port's text size unless the height is fixed.
void SetTextRects(ChartDocument& document, ChartObject& object);

// The text format that holds over the whole selection of the text (over the whole text when
// `whole` asks for it): font and size kFormatDiffers, face kFaceDiffers when no face is common
// (else the faces all share), colour kColourDiffers where they differ.
enum class FormatOver : uint8_t { Selection, WholeText };
TextFormat TextContinuousFormat(ChartDocument& document, FormatOver over,
                                const ChartObject& object);

// --- The text engine record of a text object

// A record made from the object's block, in the current port: text, styles, justification and
// rectangles. Null when memory is short. The caller disposes of it (DisposeTextRecord).
[[nodiscard]] TextEditHandle OpenTextRecord(ChartDocument& document, const ChartObject& object);
// Puts the block's text, styles and justification into the record; the caret goes to the start.
void LoadTextRecord(const ChartObject& object, TextEditHandle record);
// Writes the record's text, styles and justification back into the object's block, and drops
// the rotation cache.
void StoreTextRecord(TextEditHandle record, ChartObject& object);
// The record of the text being edited when `object` is it; else a new one (owned by the holder).
// The holder writes an edited record back when asked with Store().
class [[nodiscard]] TextRecordOf {
public:
    TextRecordOf(ChartDocument& document, ChartObject& object);
    ~TextRecordOf();
    TextRecordOf(const TextRecordOf&) = delete;
    TextRecordOf& operator=(const TextRecordOf&) = delete;

    TextEditHandle Get() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }
    void Store();

private:
    ChartObject& object_;
    TextEditHandle record_ = nullptr;
    bool owned_ = false;
};

// The runs of a stored block as the text engine takes them, and back.
StyleRuns RunsOfBlock(const ChartTextBlock& block);
std::vector<TextStyleRecord> BlockStylesOf(const StyleRuns& runs);

}  // namespace kz::chart
