#include "shell/shims/printing.h"

#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The picture that the open page is being recorded into, if it is.
Handle recordedPage = nullptr;

}  // namespace

Port* OpenPrintDocument(Handle printRecord) {
    return PrinterPort = TbPrOpenDoc(printRecord);
}

void ClosePrintDocument(Port* document) {
    TbPrCloseDoc(document);
    if (PrinterPort == document) PrinterPort = nullptr;
}

void OpenPrintPage(Port* document, const Rect* frame) {
    if (PrintMethod == PageMethod::ThroughPicture || PrintMethod == PageMethod::ThroughMetafile) {
        const Rect page = frame ? *frame : document->portRect;
        TbSetPort(document);
        recordedPage = TbOpenPicture(page);
        TbClipRect(page);
    }
    if (recordedPage == nullptr) TbPrOpenPage(document, frame);
}

void ClosePrintPage(Port* document) {
    // The layer's metafiles are pictures, so both methods play the page in the same way.
    if (const Handle picture = std::exchange(recordedPage, nullptr)) {
        TbSetPort(document);
        TbClosePicture();
        const Rect page = PictureFrame(picture);
        TbPrOpenPage(document, &page);
        DrawPictureInRect(picture, page);
        TbKillPicture(picture);
    }
    TbPrClosePage(document);
}

void StorePrintRecord(std::span<const uint8_t, kPrintRecordSize> record) {
    if (HandleBytes(PrintRecord).size() < record.size()) return;
    TbSyncPrintRecord(PrintRecord);
    TbBlockMove(record.data(), *PrintRecord, std::ssize(record));
}

}  // namespace kz
