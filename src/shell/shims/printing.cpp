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
    return PrinterPort = toolbox::OpenPrintDocument(printRecord);
}

void ClosePrintDocument(Port* document) {
    toolbox::ClosePrintDocument(document);
    if (PrinterPort == document) PrinterPort = nullptr;
}

void OpenPrintPage(Port* document, const Rect* frame) {
    if (PrintMethod == PageMethod::ThroughPicture || PrintMethod == PageMethod::ThroughMetafile) {
        const Rect page = frame ? *frame : document->portRect;
        toolbox::SetPort(document);
        recordedPage = toolbox::OpenPicture(page);
        toolbox::ClipRect(page);
    }
    if (recordedPage == nullptr) toolbox::OpenPrintPage(document, frame);
}

void ClosePrintPage(Port* document) {
    // The layer's metafiles are pictures, so both methods play the page in the same way.
    if (const Handle picture = std::exchange(recordedPage, nullptr)) {
        toolbox::SetPort(document);
        toolbox::ClosePicture();
        const Rect page = PictureFrame(picture);
        toolbox::OpenPrintPage(document, &page);
        DrawPictureInRect(picture, page);
        toolbox::KillPicture(picture);
    }
    toolbox::ClosePrintPage(document);
}

void StorePrintRecord(std::span<const uint8_t, kPrintRecordSize> record) {
    if (HandleBytes(PrintRecord).size() < record.size()) return;
    toolbox::SynchronizePrintRecord(PrintRecord);
    toolbox::BlockMove(record.data(), *PrintRecord, std::ssize(record));
}

}  // namespace kz
