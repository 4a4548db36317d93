// Drawing a document's objects: the dispatch by kind, groups, the objects that meet a rectangle,
// the outline feedback of objects being dragged and the handles of selected ones.
//
// Feedback and handles are drawn in pattern exclusive-or mode, so drawing them a second time takes
// them away again. The document's feedback level says how objects are drawn: raised by one for an
// update pass, lowered by one around feedback, and objects draw only their outline while it is
// negative. None of these calls yields.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// Nothing for a hidden object. Text and graphs are drawn by their own modules.
void DrawObject(ChartDocument& document, ChartObject& object);
// While a picture is recorded, between the group comments 140 and 141.
void DrawGroup(ChartDocument& document, ChartObject& group);
// Every object of the list whose extent meets the rectangle (edges included); groups are entered,
// without their comments.
void DrawObjectsInRect(ChartDocument& document, const DocumentRect& rect, ChartObjectList& list);

// A picture object (kind 2): its picture placed as the object says, or in its place a frame with
// the name of the field or hot link it follows. A turned picture draws its rotation cache, made at
// 100 % when it has none.
void DrawPictureObject(ChartDocument& document, ChartObject& object);

enum class FeedbackShape : uint8_t { Own, Outline };
// The object's outline in pattern exclusive-or mode; pen and transform are restored. Lines always
// show themselves; with FeedbackShape::Outline the others show their turned bounds, else groups
// show their members, rectangles, polygons and arcs themselves, the rest their bounds.
void DrawObjectFeedback(ChartDocument& document, FeedbackShape shape, const ChartObject& object);
void DrawListFeedback(ChartDocument& document, FeedbackShape shape, const ChartObjectList& list);
// The bounds in the dark grey pattern, turned with the object on top of the current transform.
void DrawOutlineFeedback(ChartDocument& document, const ChartObject& object);

// The object's handles with the current pen, turned with it; none for a hidden object or a text
// being edited.
void DrawObjectHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object);
// In solid black exclusive-or, for every object of the list whose extent meets the rectangle.
void DrawHandlesInRect(ChartDocument& document, const DocumentRect& rect, uint8_t hitMode,
                       const ChartObjectList& list);

// Handles of a graph: its own marks.
void DrawGraphObjectMarks(ChartDocument& document, const ChartObject& object);
void DrawTextObject(ChartDocument& document, ChartObject& object);
void DrawGraphObject(ChartDocument& document, ChartObject& object);

}  // namespace kz::chart
