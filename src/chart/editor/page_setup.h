// The page of a chart document and the zoom it is seen at. The page (`pageBounds`) is centred on
// document point (0, 0) and may be larger than one sheet of paper (`pageSize`, from the print
// record); printing then goes over a grid of sheets (page_printing.h). A zoom remembers the scroll
// position it was left at, so that going back to it shows the same part of the page; any scroll
// forgets those positions (view.h).
//
// Text is edited only at 100 %: a zoom away from it ends the editing. Calls that draw invalidate
// the view for the next update. PageSetup and the page set-up dialog yield while they wait for the
// user; nothing else here yields.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

// The largest side a page may have at the document's zoom (at least 1.0 counted), so that the
// page in pixels still fits 32 bits: 3584000 units (3500 points) at every ordinary zoom.
constexpr DocumentUnit kLargestPageSide = 3584000;
DocumentUnit MaxPageSize(const ChartDocument& document);

// A new page of `width` x `height` units centred on the origin. Nothing when the page has that
// size already; otherwise the document is marked changed, every object moves with the page's top
// left corner so that it keeps its place on the page, the selection follows, the remembered zoom
// positions go, and the view zooms to fit again (when it was fitted) or keeps its place.
void SetPageExtent(ChartDocument& document, DocumentUnit width, DocumentUnit height);

// A document shown in a host or a window prints on a copy of the engine's print record (the
// layer's default when the engine has none); the document owns the copy. Nothing when memory is
// short: the document then has no print record and cannot print.
void TakeEnginePrintRecord(ChartDocument& document);

// The platform's page set-up dialog on the document's print record, with the printer reserved.
// When accepted the document is marked changed and, when the sheet changed size, takes the new
// sheet and a page of one sheet (at most MaxPageSize each way); the view is redrawn. kNoError,
// kCancelled when the user did not accept, or the printer's error. Yields.
[[nodiscard]] ResultCode PageSetup(ChartDocument& document);

// Zooms the document to `zoom`: the document is marked changed, text editing ends away from
// 100 %, the scroll position is remembered under the zoom left, and the view goes back to the
// position remembered for the new zoom or else is placed at `anchor` (its centre with
// Recentre::Yes, its top left corner otherwise). The fitted flag follows whether the zoom is the
// one that fits the page in the view.
enum class Recentre : uint8_t { No, Yes };
void ZoomDocument(ChartDocument& document, Recentre recentre, DocumentPoint anchor, Fixed1616 zoom);
// The zoom that fits the page in the view (never above 100 %), recentred on the page.
void ZoomToFitAndShow(ChartDocument& document);

// The zoom steps of the View menu: in and out by half, back to 100 % and fitted to the window.
// Zooming in stops at kLargestZoom, out at kSmallestZoom.
constexpr Fixed1616 kLargestZoom = 16 * kFixedOne;
constexpr Fixed1616 kSmallestZoom = kFixedOne / 16;
enum class ZoomStep : uint8_t { In, Out, ActualSize, Fit };
void StepZoom(ChartDocument& document, ZoomStep step);

}  // namespace kz::chart
