/*
 * Sets the size of a document's page and the zoom and scroll position it is seen at. PageSetup
 * takes a new sheet from the print record and passes its size to SetPageExtent, which moves the
 * objects with the page and then zooms to fit or scrolls. The zoom commands all end in
 * ZoomDocument, where the old position must be remembered before the zoom changes. Changes are
 * made in the document's settings and shown by invalidating the view if it has a port.
 */
#include "chart/editor/page_setup.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/tools.h"
#include "chart/engine/engine_calls.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/printing.h"

namespace kz::chart {
namespace {

// The page in pixels at the zoom must leave this much of 32 bits free (4.5 in 16.16).
constexpr int64_t kZoomHeadroom = 0x48000;
constexpr int64_t kLargestFixed = 0x7FFFFFFF;

// The far sides are derived from the near ones, so an odd size stays exact: a width of 5 runs from
// -2 to 3. The top is positive, as vertical units grow upwards.
DocumentRect CentredPage(DocumentUnit width, DocumentUnit height) {
    DocumentRect page;
    page.top = height >> 1;
    page.left = -(width >> 1);
    page.bottom = page.top - height;
    page.right = page.left + width;
    return page;
}

// The document point at the centre of the drawing area.
DocumentPoint ViewCentre(const ChartDocument& document) {
    const Rect& view = document.drawRect;
    return {PixelToUnitsV(document, (view.top + view.bottom) / 2),
            PixelToUnitsH(document, (view.left + view.right) / 2)};
}

// The View menu checks its Fit to Window item while the zoom is the fitting one.
constexpr int kViewMenu = 18;
constexpr int kFitItem = 10;

void MarkFitted(ChartDocument& document) {
    MenuState& menu = document.menuStates[kViewMenu];
    // Menu items count from 1 and bits from 0: item 10 is bit 9.
    const int32_t bit = 1 << (kFitItem - 1);
    menu.checked =
        document.settings.zoomedToFit != 0 ? (menu.checked | bit) : (menu.checked & ~bit);
    document.menusDirty = 1;
}

// The answer points into the document's own list and holds only until that list changes.
const ZoomPosition* RememberedPosition(const ChartDocument& document, Fixed1616 zoom) {
    const auto found = std::ranges::find(document.zoomPositions, zoom, &ZoomPosition::zoom);
    return found != document.zoomPositions.end() ? &*found : nullptr;
}

void EndEditingAwayFrom100(ChartDocument& document, Fixed1616 zoom) {
    if (zoom == kFixedOne) return;
    if (document.editObject != nullptr ||
        document.settings.currentTool == static_cast<uint8_t>(Tool::Text)) {
        SelectTool(document, Tool::Select);
    }
}

// The sheet as the print record has it now, in units.
PageSize SheetOfRecord(ChartDocument& document) {
    ReadPage(document);
    return document.settings.pageSize;
}

}  // namespace

DocumentUnit MaxPageSize(const ChartDocument& document) {
    const int64_t zoom = std::max<int64_t>(document.settings.zoom, kFixedOne);
    // Worked in 64 bits, as the shift below would overflow 32. At 16.0 the headroom takes 72.0 off
    // the room and about 133.9 million units remain, so up to the largest zoom step
    // kLargestPageSide is what limits the page.
    const int64_t room = kLargestFixed - (kZoomHeadroom * zoom >> 16);
    const int64_t largest = (room << 16) / zoom;
    return static_cast<DocumentUnit>(std::min<int64_t>(kLargestPageSide, largest));
}

void SetPageExtent(ChartDocument& document, DocumentUnit width, DocumentUnit height) {
    DocumentRect& page = document.settings.pageBounds;
    if (page.Width() == width && page.Height() == height) return;
    MarkModified(document);
    const DocumentRect remade = CentredPage(width, height);
    // Must be worked out before the page is replaced. A page that grows from 1000 to 1400 each way
    // has its left go from -500 to -700 and its top from 500 to 700, so the objects move by -200
    // and +200.
    const DocumentUnit dh = remade.left - page.left;
    const DocumentUnit dv = remade.top - page.top;
    MoveObjects(dh, dv, document.objectList);
    page = remade;
    if (document.selectionGroup != nullptr) UpdateSelectionBounds(document);
    ClearZoomHistory(document);
    // The layout of the view does not depend on the page; the scroll bars follow the scroll.
    if (document.settings.zoomedToFit != 0) {
        ZoomToFitAndShow(document);
    } else {
        // The origin moves by the same amounts as the objects, so the view keeps showing the same
        // part of the page.
        const DocumentPoint origin = GetViewOrigin(document);
        ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, origin.h + dh, origin.v + dv);
    }
    if (document.port != nullptr) InvalView(&document);
}

void TakeEnginePrintRecord(ChartDocument& document) {
    Handle record = nullptr;
    // On failure the document keeps whatever record it had.
    if (ChartEpGetPrintRecordCopy(record) != kNoError) return;
    document.printRecord.reset(record);
}

ResultCode PageSetup(ChartDocument& document) {
    if (document.printRecord == nullptr) return kNoPrintRecord;
    if (const ResultCode code = ChartEpReservePrinter(); code != kNoError) return code;
    const bool accepted = toolbox::PageSetupDialog(document.printRecord.get());
    // Released before the answer is looked at, so that a cancelled dialog gives the printer back
    // too.
    const ResultCode released = ChartEpReleasePrinter();
    if (!accepted) return kCancelled;
    MarkModified(document);
    // A copy, taken before SheetOfRecord overwrites the page size in the settings.
    const PageSize before = document.settings.pageSize;
    const PageSize sheet = SheetOfRecord(document);
    if (sheet != before) {
        const DocumentUnit largest = MaxPageSize(document);
        SetPageExtent(document, std::min(largest, sheet.width), std::min(largest, sheet.height));
    }
    if (document.port != nullptr) InvalView(&document);
    return released;
}

void ZoomDocument(ChartDocument& document, Recentre recentre, DocumentPoint anchor,
                  Fixed1616 zoom) {
    MarkModified(document);
    EndEditingAwayFrom100(document, zoom);
    RememberZoom(document);
    const ScrollCentre centre =
        recentre == Recentre::Yes ? ScrollCentre::Centre : ScrollCentre::Corner;
    // The centre is measured while the old zoom still holds; the caller's anchor is then ignored.
    if (recentre == Recentre::Yes) anchor = ViewCentre(document);
    // The flag follows the value and not the command, so a zoom step that happens to land on the
    // fitting zoom sets it too.
    document.settings.zoomedToFit = zoom == ZoomToFit(document) ? 1 : 0;
    MarkFitted(document);
    if (const ZoomPosition* kept = RememberedPosition(document, zoom)) {
        SetZoomValue(document, zoom);
        // The zoom is set first, so that the scroll is done at the new one. Scrolling forgets the
        // remembered positions, so `kept` must not be read after this call.
        ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, kept->h, kept->v);
        ZoomChanged(document);
    } else {
        SetZoom(document, ZoomGiven::Zoom, zoom, centre, anchor);
    }
    if (document.port != nullptr) InvalView(&document);
}

void ZoomToFitAndShow(ChartDocument& document) {
    ZoomDocument(document, Recentre::Yes, {}, ZoomToFit(document));
}

// Steps double or halve the present zoom, whatever it is: from a fitted 0.3, In goes to 0.6. At
// the limits the zoom stays as it is but still passes through ZoomDocument.
void StepZoom(ChartDocument& document, ZoomStep step) {
    const Fixed1616 zoom = document.settings.zoom;
    switch (step) {
        case ZoomStep::In:
            return ZoomDocument(document, Recentre::Yes, {}, std::min(kLargestZoom, zoom * 2));
        case ZoomStep::Out:
            return ZoomDocument(document, Recentre::Yes, {}, std::max(kSmallestZoom, zoom / 2));
        case ZoomStep::ActualSize: return ZoomDocument(document, Recentre::Yes, {}, kFixedOne);
        case ZoomStep::Fit: return ZoomToFitAndShow(document);
    }
}

}  // namespace kz::chart
