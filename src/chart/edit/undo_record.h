// What a document's one undo record keeps besides its kind and its objects: the arguments of the
// change and, for an attribute change, the values it replaced (`UndoSnapshot`).
//
//   kind                         undoObjects                 undoParam / other fields
//   1 objects added              the added objects           -
//   2 clear, 3 cut               copy of the list before     option (3)
//   4 move                       the moved objects           undoGeometry: the displacement
//   5 rotation                   the rotated objects         angle
//   6 resize                     the resized objects         undoGeometry: the old rectangle
//   7 one end of a line moved    that one line               undoGeometry: centre, end, point
//   8 attributes                 -                           undoSnapshot
//   9 style of the edited text   -                           range, undoText (styles),
//   justification 10 editing of the text       -                           subKind, range, undoText
//   11 to front or back,         copy of the list before     direction
//   12 one step
//   13 group, 14 ungroup         copy of the list before     -
//   15 a graph's own attribute   -                           - (the graph keeps it)
//
// Everything here is owned by the document; the kind's clean-up in CommitUndo empties it.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "chart/objects/chart_object.h"

namespace kz::chart {

// Sub-kinds of a text editing undo (kind 10).
enum class TextUndoKind : uint8_t { None = 0, Typing = 1, Cut = 2, Copy = 3, Paste = 4 };

// A range of characters of a text, from `start` up to but not including `end`.
struct TextRange {
    int16_t start = 0;
    int16_t end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct UndoParameters {
    // Kind 3: the cut's option (1: the scrap's picture leaves the objects out); kinds 11 and 12:
    // the direction (1 to the front, or one step forward); kind 10: a TextUndoKind.
    uint8_t subKind = 0;
    uint8_t typingClosed = 0;                  // kind 10: typing no longer goes on in this record
    int16_t angle = 0;                         // kind 5
    TextRange range;                           // kinds 9 and 10
    int16_t justification = kNoJustification;  // kind 9

    static constexpr int16_t kNoJustification = -128;
};

// Which attribute a snapshot keeps, and the change bits of the document it gives back.
enum class SnapshotType : int16_t {
    Fill = 1,        // the whole fill; a bitmap's paint kind, shade and colour
    FillColour = 2,  // the fill's colour
    Pen = 3,         // the whole pen
    PenColour = 4,   // the pen's colour
    PenWidth = 5,    // the pen's width
    TextStyle = 6,   // a text object's style runs and justification
    CornerRadius = 7,
    LineEnds = 8,  // a line's arrows
    Position = 9,  // the top left corner of the bounds
    Angle = 10,
    Bounds = 11,
};

// A text object's styles as a snapshot keeps them.
struct SnapshotTextStyle {
    std::vector<TextStyleRecord> styles;
    uint8_t justification = 0;
    friend bool operator==(const SnapshotTextStyle&, const SnapshotTextStyle&) = default;
};

// An angle with the top left corner the object had at it: turning a group moves its members.
struct SnapshotTurn {
    int16_t angle = 0;
    DocumentPoint corner;
    friend bool operator==(const SnapshotTurn&, const SnapshotTurn&) = default;
};

using SnapshotValue = std::variant<ChartPaint, ChartPen, int32_t, DocumentPoint, DocumentRect,
                                   SnapshotTextStyle, SnapshotTurn>;

struct SnapshotItem {
    int32_t objectId = 0;
    SnapshotValue value;
};

// The values of one attribute of several objects, as they were before a change (kind 8). Undo
// exchanges each with the object's current value, so that the same snapshot serves redo.
struct UndoSnapshot {
    SnapshotType type = SnapshotType::Fill;
    std::vector<SnapshotItem> items;
};

}  // namespace kz::chart
