// Opening and closing print documents and their pages. Failures are left for toolbox::PrintError.
#pragma once

#include <span>

#include "platform/toolbox/printing.h"

namespace kz {

// The setting Method of KZDEBUG.INI. The last two work round printers that cannot take drawing as
// it comes: a page is recorded, and played when it is closed.
enum class PageMethod { Direct = 0, ThroughPicture = 2, ThroughMetafile = 3 };
inline PageMethod PrintMethod = PageMethod::Direct;

// The engine's print record, made at start-up.
inline Handle PrintRecord = nullptr;
// The document that is open, or null.
inline Port* PrinterPort = nullptr;

Port* OpenPrintDocument(Handle printRecord);
void ClosePrintDocument(Port* document);

// Without a frame, the page is the port's rectangle.
void OpenPrintPage(Port* document, const Rect* frame = nullptr);
void ClosePrintPage(Port* document);

// Makes the bytes the engine's print record.
void StorePrintRecord(std::span<const uint8_t, kPrintRecordSize> record);

}  // namespace kz
