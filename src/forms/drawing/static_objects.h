// Inside the form drawing: the objects that show no value. Each draws at its rectangle moved by
// the drawing offsets and leaves black on white and the normal pen.
#pragma once

#include "forms/form_object.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {

void DrawShapeObject(const ShapeObject& shape);
void DrawGridObject(const GridObject& grid);
void DrawTextObject(const TextObject& text);
void DrawGroupBoxObject(const TextObject& box);
void DrawGroupObject(const GroupObject& group);
// A library picture is lent by the picture cache for the time of the drawing.
void DrawPictureKindObject(PictureObject& picture);
void DrawIncludedListObject(const IncludedListObject& list, bool placeholder);

// A text with a reference between '<' and '>', which the form runtime draws with its values.
bool TextHoldsReference(const TextObject& text);

// Alignment code 0 and 10 follow the system's direction; any other code c is c - 10.
TextJustification JustificationOfAlignment(int alignment);

// The inner lines of a grid: columns - 1 vertical ones, each at the point that shares what is left
// of the width among the columns that are left, then rows - 1 horizontal ones likewise. A line
// stops short of the far edge by the pen.
struct GridLine {
    int h1, v1, h2, v2;
};
template <typename DrawLine>
void ForEachGridLine(const Rect& rect, int columns, int rows, int penWidth, int penHeight,
                     DrawLine draw) {
    int x = rect.left;
    for (int i = 1; i < columns; ++i) {
        x += (rect.right - x) / (columns - i + 1);
        draw(GridLine{x, rect.top, x, rect.bottom - penHeight});
    }
    int y = rect.top;
    for (int i = 1; i < rows; ++i) {
        y += (rect.bottom - y) / (rows - i + 1);
        draw(GridLine{rect.left, y, rect.right - penWidth, y});
    }
}

// A picture at its own size over the rectangle, the first tile at its top left.
void TilePicture(Handle picture, const Rect& rect, bool transparent);

// The pen widths that old forms wrote for a frame of their own: the etched frame, the raised
// panel, and below that the sunken panel.
constexpr int16_t kEtchedFrame = -1;
constexpr int16_t kRaisedPanel = -2;

// The etched frame, raised panel and sunken panel of old forms, and their etched line; black and
// white, pen 1 by 1, no look.
void DrawSpecialFrame(const Rect& rect, int16_t style);
void DrawEtchedLine(const Rect& rect);
// A grey cross at the centre and a frame: where a picture is missing.
void DrawMissingPicture(const Rect& rect);

// The settings of the program that the drawing of forms follows.
bool LinesUseFillPattern();
bool PicturesLeftUnfilled();

}  // namespace kz
