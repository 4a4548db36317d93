// The design area of the labels editor: the label drawn at its size, or scaled down to fit, with
// its elements, which the mouse selects, moves and resizes and the shape tools make.
//
// Element rectangles are kept at zoom 1 in the coordinates of the label rectangle; the screen
// shows them scaled around the label's corner (ZoomToScreen). The calls that track the mouse poll
// it until the button comes up, and so present the screen; the others do not yield. Every change
// writes the undo copy first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/engine/numbers.h"
#include "db/files/fields.h"
#include "platform/geometry.h"
#include "platform/toolbox/events.h"
#include "print/labels/label_document.h"
#include "print/labels/label_looks.h"

namespace kz {

enum class LabelTool : int16_t {
    Selection = 1,
    Rectangle = 2,
    RoundRectangle = 3,
    Oval = 4,
    Line = 5,
    AlignRights = 6,
    AlignLefts = 7,
    AlignBottoms = 8,
    AlignTops = 9,
    AlignVerticalCentres = 10,
    AlignHorizontalCentres = 11,
    DistributeVertically = 12,
    DistributeHorizontally = 13,
    BringToFront = 14,
    SendToBack = 15,
    Duplicate = 16,
};

// Places the label in the area: centred at actual size when it fits, else scaled down to fit
// and centred along the other axis. Elements keep their places on the label.
void PlaceLabelInArea(LabelDocument& document, const Rect& area);

// Draws the area, the label and its elements into the current port, and the handles of the
// selected elements.
void DrawDesignArea(const LabelDocument& document, const Rect& area);

// The element at the screen point, the frontmost first; none on empty space.
std::optional<int> ElementAt(const LabelDocument& document, Point point);
// The selected element whose handle (a corner, from 0 top-left clockwise) lies under the point.
struct HandleHit {
    int element = 0;
    int corner = 0;
};
std::optional<HandleHit> HandleAt(const LabelDocument& document, Point point);

// A press in the area with the document's tool: on a handle it resizes, on an element it
// selects and drags, elsewhere it tracks a new shape, which takes `look`, or a selection
// rectangle. `press` is the screen point; the mouse is then polled until the button comes up.
// Answers whether anything changed.
bool PressDesignArea(LabelDocument& document, Point press, EventModifiers modifiers,
                     const LabelElement& look);

// What the tracking calls do with where the mouse went, for a press at `press` released at
// `release`.
void MoveSelection(LabelDocument& document, Point press, Point release);
void ResizeElement(LabelDocument& document, HandleHit handle, Point release);
void MakeShape(LabelDocument& document, LabelTool tool, Point press, Point release,
               EventModifiers modifiers, const LabelElement& look);
void SelectWithin(LabelDocument& document, const Rect& screen, EventModifiers modifiers);

// A field dragged over the area: the frontmost field element under the screen point that takes a
// field of that type, which a drop there adds it to; none elsewhere, and none while a layout form
// is chosen.
std::optional<int> FieldDropTarget(const LabelDocument& document, Point point, FieldType type);

// A field dropped at the screen point joins the field element there that takes it, on a line of
// its own with Shift; elsewhere it becomes a new field element with `look`, its top left corner at
// the point, when labels show fields of its type. While a layout form is chosen every drop is
// refused with a beep. Answers whether the document changed.
bool DropField(LabelDocument& document, Point point, TableNumber table, FieldNumber field,
               EventModifiers modifiers, const LabelElement& look);

// A text dropped at the screen point becomes a text element there with `look`, the only one
// selected. Refused, with a beep, while a layout form is chosen; nothing for an empty text.
// Answers whether the document changed.
bool DropText(LabelDocument& document, Point point, std::string_view text,
              const LabelElement& look);

// Tools 6 to 16, once, on the selection. False when refused.
bool RunLabelCommand(LabelDocument& document, LabelTool command, EventModifiers modifiers);

// The keys of the area: delete, backspace, the arrows, and Command with A (select all), C (copy),
// D (duplicate) and V (paste what was copied). Answers whether it took the key.
bool DesignAreaKey(LabelDocument& document, char key, EventModifiers modifiers);

// The attributes that the editor's pop-ups and boxes give the selected elements, numbered as the
// editor numbers them. For the colours and patterns `value` is the pop-up's item (label_looks.h),
// for the pen its width, for the size its points, for the font its number, for the justification
// a label_justification code and for the style its bits. Size, font, justification and style
// apply to texts and field elements alone, whose height then follows their lines after a change of
// size, font or style. With Shift the pen colour leaves the text's colour as it was, and the back
// colour the fill's. Writes the undo copy first, unless the change leaves every element as it was,
// so that one undo takes the change back from every element it reached.
enum class LabelAttribute : uint8_t {
    PenColour = 1,
    BackColour = 2,
    PenWidth = 3,
    FramePattern = 4,
    FillPattern = 5,
    FontSize = 6,
    Font = 7,
    Justification = 8,
    Style = 9,
};
void ApplyAttributeToSelection(LabelDocument& document, LabelAttribute attribute, int16_t value,
                               EventModifiers modifiers = 0);
// The display format (the editor's attribute 10) of the selected texts and field elements, cut to
// the length an element keeps; empty for the field's own form. Writes the undo copy first, unless
// every element has the format already.
void ApplyFormatToSelection(LabelDocument& document, std::string_view format);
// The whole look at once, as one change that one undo takes back; a look that the selection has
// already keeps the undo copy.
void ApplyLookToSelection(LabelDocument& document, const LabelLook& look);

// The events of the design area, numbered as the form's area events.
enum class DesignAreaEvent : int16_t {
    MouseDown = 1,
    KeyDown = 3,
    AutoKey = 5,
    Draw = 6,
    Undo = 30,
    Cut = 31,
    Copy = 32,
    Paste = 33,
    Clear = 34,
    SelectAll = 35,
};
struct DesignAreaCall {
    DesignAreaEvent event = DesignAreaEvent::Draw;
    Point where;  // of a press, on the screen
    char key = 0;
    EventModifiers modifiers = 0;
    Rect area;  // where the area is drawn
    // What a shape made by a press takes; the default element's look without one.
    const LabelElement* look = nullptr;
};

// The design area's procedure: a press (PressDesignArea) and the keys (DesignAreaKey) while no
// layout form is chosen; drawing (DrawDesignArea) into the current port; and the edit events:
// undo swaps the document with its undo copy, cut only counts the selection, copy makes the first
// selected element the copied one and empties the scrap, paste takes a picture or else a text
// from the scrap, else the copied element, clear removes every element and select all selects
// them. Answers whether the event changed the document, or, for drawing and cut, whether there
// was anything to draw or to cut. A press tracks the mouse until the button comes up.
bool LabelDesignArea(LabelDocument& document, const DesignAreaCall& call);

void SelectAllElements(LabelDocument& document);
void DeselectAllElements(LabelDocument& document);
int SelectedCount(const LabelDocument& document);

}  // namespace kz
