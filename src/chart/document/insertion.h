// Putting new objects into a document: where they go, how they are selected and kept for undo,
// and the duplication of the selection. Nothing is drawn here: the new objects and the selection
// they replace are invalidated in the document's host, whose update draws the objects and then
// the handles of the selection. None of these calls yields.
#pragma once

#include "chart/document/chart_document.h"
#include "platform/byte_io.h"

namespace kz::chart {

// An insertion position meaning "wherever it fits best" (hex 83000000).
constexpr DocumentUnit kNoPosition = static_cast<DocumentUnit>(0x83000000);
// How far a duplicate moves from its original when nothing else is known: 10 pixels right and
// down.
constexpr DocumentPoint kDuplicateOffset{-10240, 10240};

enum class Undoable : uint8_t { No, Yes };
enum class SelectInserted : uint8_t { No, Yes };

struct InsertOptions {
    Undoable undoable = Undoable::Yes;
    SelectInserted select = SelectInserted::Yes;
    // Of the list's top left corner, from the page's top left corner, rightwards and downwards.
    DocumentUnit h = kNoPosition;
    DocumentUnit v = kNoPosition;
};

// The centre of the selection; else the last click when it falls in the drawing area; else the
// centre of the drawing area.
DocumentPoint InsertionPoint(const ChartDocument& document);

// Adds the list's objects (taken over) to the document and places them: centred on the insertion
// point (snapped to the grid, and one grid step right and down when the selection has exactly
// their size), or at the position given. On failure the objects are disposed of.
[[nodiscard]] ResultCode InsertObjects(ChartDocument& document, const InsertOptions& options,
                                       ChartObjectList list);
[[nodiscard]] ResultCode InsertObject(ChartDocument& document, const InsertOptions& options,
                                      ChartObject* object);
// The objects of the chart data a picture carries, or else the picture itself as an object of its
// natural size, inserted selected.
[[nodiscard]] ResultCode InsertPicture(ChartDocument& document, Undoable undoable,
                                       ByteSpan picture);

// A text block of `text` over the selection's bounds, or a square of 216 points whose top left
// corner is the insertion point; its lines do not wrap. Without `styles` the text takes the
// document's default font, size, face and colour.
[[nodiscard]] ChartObject* MakeTextBlock(ChartDocument& document, std::string text,
                                         std::vector<TextStyleRecord> styles = {});

// Copies of the selected objects become the selection, moved by the offset the last duplicate
// or paste used while it still keeps every copy on the page, else by kDuplicateOffset, else not
// at all (a refused offset beeps once).
[[nodiscard]] ResultCode DuplicateSelection(ChartDocument& document);

}  // namespace kz::chart
