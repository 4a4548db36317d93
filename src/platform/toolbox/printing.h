// Printing: a document is a port, and its pages are drawn one after another.
#pragma once

#include "platform/handle.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

constexpr size_t kPrintRecordSize = 120;

[[nodiscard]] ResultCode TbPrError();

// Brings a print record up to date with the printer.
void TbSyncPrintRecord(Handle printRecord);

// Null on failure.
Port* TbPrOpenDoc(Handle printRecord);
void TbPrCloseDoc(Port* document);
// A frame, if given, is scaled to the page.
void TbPrOpenPage(Port* document, const Rect* frame);
void TbPrClosePage(Port* document);

}  // namespace kz
