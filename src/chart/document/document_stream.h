// Chart documents as byte streams: files of type 'CTDC' (name extension ".KCT", creator 'KZ06'),
// and the same bytes in memory.
//
//   offset  field
//   0       'CTDC' as a 32-bit number in the writer's order ("CDTC" on this machine)
//   4       u32 version: 9 written; 7, 8 and 9 read
//   8       three s16: 1, 0, 0 (ignored when read)
//   14      s32 settings length (762), then the settings block
//   18+L    s16 print record length (120, or 0 without one), then the print record
//   ...     s16 object count and the objects (object_stream.h)
//   ...     s16 publication count; each: link kind, 32-byte name, s16 count, s32 ids
//
// A reader that finds the magic reversed reads every integer reversed, the print record's
// integer fields included. Nothing is trusted: a settings length above 762, a print record of
// another length than 120, damaged objects, counts past the end and publications naming no
// object all refuse the stream.
//
// Reading and writing work aside: a document is changed only by a read that succeeded, and a file
// is replaced only by a write that succeeded.
#pragma once

#include <string>

#include "chart/document/chart_document.h"
#include "chart/document/chart_stream.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"
#include "platform/toolbox/files.h"

namespace kz::chart {

constexpr FourCharCode kDocumentFileType = "CTDC"_code;
constexpr FourCharCode kDocumentCreator = "KZ06"_code;
constexpr const char* kDocumentExtension = ".KCT";
// A publication naming an object the stream does not hold.
constexpr ResultCode kUnknownPublishedObject = kIoError;

// The document's stream in the given byte order: settings, print record, objects, publications.
// Fails with kNotAChart for an object that cannot be stored (a graph object without its graph).
[[nodiscard]] ResultOr<ByteVector> WriteDocument(const ChartDocument& document,
                                                 ByteOrder order = kNativeOrder);

// Reads a whole stream into an aside document and, when it has all been read, swaps its content,
// settings, print record and version into `document`. On failure `document` is as it was and the
// error is kept in its stream status. A read past the end of memory gives kReadPastEnd.
[[nodiscard]] ResultCode ReadDocument(ChartDocument& document, ByteSpan bytes);

// Files. The write goes to a file beside the old one, which is renamed over it only when all is
// written; a failure leaves the old file whole. A read past the end of a file is kEndOfFile. Both
// keep their result in the document's stream status and leave its file name alone.
[[nodiscard]] ResultCode WriteDocumentFile(ChartDocument& document, const std::string& path,
                                           ByteOrder order = kNativeOrder);
[[nodiscard]] ResultCode ReadDocumentFile(ChartDocument& document, const std::string& path);
// The same for a file that is open already, read whole from its start; the file stays open.
[[nodiscard]] ResultCode ReadDocumentFile(ChartDocument& document, FileRef file);

// The parts the chart data block and the clipboard put together. Each reads or writes one section
// and fails the stream on damage.
void WriteSettingsPart(ChartStreamWriter& stream, const ChartSettings& settings,
                       Handle printRecord);
[[nodiscard]] ResultCode ReadSettingsPart(ChartStreamReader& stream, ChartSettings& settings,
                                          OwnedHandle& printRecord);
void WritePublicationsPart(ChartStreamWriter& stream, const std::vector<PublishEntry>& entries);
// Each published id is looked up in `objects`, groups included.
[[nodiscard]] ResultCode ReadPublicationsPart(ChartStreamReader& stream,
                                              const ChartObjectList& objects,
                                              std::vector<PublishEntry>& entries);

}  // namespace kz::chart
