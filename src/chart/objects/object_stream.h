// The stream form of objects: an s32 length L, the L bytes of the stored record (handle slots 0),
// then the kind's trailer:
//
//   Text     the text block: justification, line-break mode (bytes), destination and view
//            rectangles (four s16 each), s32 length and the characters, s32 length and the style
//            scrap (s16 count, 20-byte runs; length 0 without style data); then the references:
//            s16 count, per entry an s16 length and the reference's bytes
//   Picture  s32 length (-1 for none) and the picture
//   Graph    the graph trailer (graph_record.h)
//   Bitmap   s32 length (-1 for none) and the pixel data
//   Polygon  s16 count and the points (s32 vertical, s32 horizontal)
//   Group    s16 count and the members, each in this same form
//   others   nothing
//
// The reader refuses, with kNotAChart, a length that does not match the kind's record and its
// link, a kind that does not exist, counts that are negative or longer than what is left, and
// groups nested deeper than kMaxGroupDepth. It masks the flags with kStoredFlagsMask, drops every
// drawing cache, and gives a bitmap's pixel record the size read, temporary byte 0 and depth 1.
#pragma once

#include "chart/objects/chart_object.h"
#include "platform/result_or.h"

namespace kz::chart {

class ChartStreamReader;
class ChartStreamWriter;

// One object; null when the reader has failed, with nothing left behind.
[[nodiscard]] ChartObject* ReadObject(ChartStreamReader& stream);
void WriteObject(ChartStreamWriter& stream, const ChartObject& object);

// An s16 count and that many objects. On failure `list` is left empty.
[[nodiscard]] ResultCode ReadObjectList(ChartStreamReader& stream, ChartObjectList& list);
void WriteObjectSection(ChartStreamWriter& stream, const ChartObjectList& list);

// Whether two objects hold the same stored values (ids, flags, content, members), caches aside.
bool ObjectsEqual(const ChartObject& first, const ChartObject& second);
bool ObjectListsEqual(const ChartObjectList& first, const ChartObjectList& second);

}  // namespace kz::chart
