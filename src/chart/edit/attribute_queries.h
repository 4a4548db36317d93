// Three-state queries of one attribute over a list of objects: every object that has the attribute
// has the same value (the value is given), the values differ (the attribute's value for differing
// values is given), or no object has it. Objects without the attribute are skipped; a group is
// queried through its members at any depth (except for the user value and the type code, which
// groups have themselves). None of these calls yields or draws.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_settings.h"

namespace kz::chart {

enum class QueryAnswer : uint8_t { Same = 0, Differ = 1, Absent = 2 };

template <typename Value>
struct QueryResult {
    QueryAnswer answer = QueryAnswer::Absent;
    Value value{};
    friend bool operator==(const QueryResult&, const QueryResult&) = default;
};

// Angles 0..359 (a negative one counts + 360); 0 when they differ.
QueryResult<int16_t> AngleQuery(const ChartObjectList& list);
// The objects of the list themselves; 0 when they differ.
QueryResult<int32_t> UserValueQuery(const ChartObjectList& list);
QueryResult<int16_t> TypeCodeQuery(const ChartObjectList& list);
// Paints compare by kind, then the shade (kind 1) or the pattern (kind 2), never the colour;
// paint kind kPaintDiffers when they differ.
QueryResult<ChartPaint> FillQuery(const ChartObjectList& list);
QueryResult<int32_t> FillColourQuery(const ChartObjectList& list);  // kColourDiffers
QueryResult<ChartPaint> PenQuery(const ChartObjectList& list);
QueryResult<int32_t> PenColourQuery(const ChartObjectList& list);
QueryResult<int16_t> PenWidthQuery(const ChartObjectList& list);  // -1 when they differ
// Lines: the line-end setting and the arrows; -1 when they differ.
QueryResult<int16_t> LineEnd1Query(const ChartObjectList& list);
QueryResult<int16_t> LineEnd2Query(const ChartObjectList& list);
QueryResult<DocumentUnit> CornerRadiusQuery(const ChartObjectList& list);  // -1
// Over the whole text of each text object, merged: font and size -1 where they differ, the face
// the AND of the faces (0x8000 when none is common), the colour kColourDiffers. Same whenever a
// text object was found.
QueryResult<TextFormat> TextFormatQuery(ChartDocument& document, const ChartObjectList& list);
// 0 left, 1 centre, -1 right; -128 when they differ.
QueryResult<int16_t> TextJustificationQuery(const ChartObjectList& list);

}  // namespace kz::chart
