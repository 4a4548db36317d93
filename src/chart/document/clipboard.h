// Objects leaving and entering a document as pictures: the chart's own clipboard, the scrap, and
// the automatic saving of a chart into the picture field it belongs to. A picture made of objects
// carries a chart data block after its own bytes (chart_data_block.h), so pasting it or reading the
// field gives editable objects back while any other reader sees a plain picture.
//
// The chart clipboard (`ChartGlobals::clipboardObjects`) holds the copied objects; it is dropped
// when the scrap's count shows that someone else has put something there since. Pictures are made
// in the current port, which the package keeps for drawing that belongs to no window.
#pragma once

#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz::chart {

constexpr FourCharCode kTextScrapType = "TEXT"_code;

// Disposes of the clipboard's objects, text and references, and remembers the scrap's count.
void ClearChartClipboard(ChartGlobals& globals);

// A field picture without its 6-byte trailer; kNoPicture for one of 16 bytes or less.
[[nodiscard]] ResultOr<ByteVector> CopyPictureWithoutTrailer(ByteSpan picture);
// A picture of an empty frame, 0,0 to 1,1.
[[nodiscard]] ResultOr<ByteVector> EmptyPicture();
// The objects drawn at 100 % into a picture whose frame starts at 0,0; an empty list gives the
// empty picture.
[[nodiscard]] ResultOr<ByteVector> PictureOfObjects(ChartDocument& document,
                                                    const ChartObjectList& objects);

// Whether a picture put on the scrap carries the objects too (the option key leaves them out).
enum class ScrapObjects : uint8_t { Carried, Left };

// The selection copied to the chart clipboard and, as a picture, to the scrap; a single text
// block's text goes there as text too.
[[nodiscard]] ResultCode CopyObjects(ChartGlobals& globals, ChartDocument& document,
                                     ScrapObjects carried);
// The same, then the selection deleted (undoable); nothing is deleted when the copy fails.
[[nodiscard]] ResultCode CutObjects(ChartGlobals& globals, ChartDocument& document,
                                    ScrapObjects carried);
// Copies of the chart clipboard's objects, else the scrap's picture, inserted selected, drawn and
// undoable.
[[nodiscard]] ResultCode PasteObjects(ChartGlobals& globals, ChartDocument& document);

// Writes a chart whose write-back is pending into its picture field, as its auto-save mode asks:
// a picture of the objects, the objects in the chart data, or both. A failure asks the user what
// to try next. True when it was stored; the write-back stays pending otherwise.
bool AutoSave(ChartDocument& document);

}  // namespace kz::chart
