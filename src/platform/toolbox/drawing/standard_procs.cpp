/*
 * Supplies the default drawing procedures and chooses between them and a port's own. Figures,
 * lines, text and bits go through RecordAndDraw, which makes the same call on the open picture's
 * recorder and on a canvas over the port's surface. Both read the port's state as it stands, so
 * the pen moves only afterwards.
 */
#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

DrawingProcs StandardProcs{TbStdFigure, TbStdLine,    TbStdText,
                           TbStdBits,   TbStdComment, TbStdPutPicture};

// Has `draw` do its operation on the port's open picture and on its pixels, as far as they apply.
template <typename Draw>
void RecordAndDraw(Port& port, Draw draw) {
    // An open picture hides the pen once itself; hiding it further keeps drawing out of it.
    if (port.picture && port.penVisibility >= port.picture->penVisibility) {
        draw(port.picture->recorder);
        FlushRecording();
    }
    // If a picture was opened at level 0, level -1 records only, -2 does neither, and 0, after an
    // extra TbShowPen, records and draws.
    if (port.penVisibility < 0) return;
    Canvas canvas(port.surface, port.visibleRegion);
    canvas.SetShrinking(ImageShrinking);
    draw(canvas);
}

}  // namespace

Shrinking ImageShrinking = Shrinking::DropPixels;

const DrawingProcs& CurrentProcs() {
    const DrawingProcs* own = CurrentPort().procs;
    return own ? *own : StandardProcs;
}

void TbSetStdCProcs(DrawingProcs& procs) {
    // Copies the table in force, including what TbSetStdProcs put there, so a caller can change
    // one entry and keep the rest.
    procs = StandardProcs;
}

void TbSetStdProcs(const DrawingProcs& procs) {
    StandardProcs = procs;
}

void TbStdFigure(DrawingVerb verb, const Figure& figure) {
    Port& port = CurrentPort();
    if (verb == DrawingVerb::Frame) RecordOutlineFigure(figure);
    RecordAndDraw(port, [&](DrawingTarget& target) { target.DrawFigure(port, verb, figure); });
}

void TbStdLine(Point to) {
    Port& port = CurrentPort();
    // Needs the old pen location, so it precedes the move below. The outline grows even while the
    // pen is hidden.
    RecordOutlineLine(port.pen.location, to);
    RecordAndDraw(port, [&](DrawingTarget& target) { target.DrawLine(port, to); });
    port.pen.location = to;
}

void TbStdText(std::string_view text) {
    Port& port = CurrentPort();
    RecordAndDraw(port, [&](DrawingTarget& target) { target.DrawText(port, text); });
    const Point start = port.pen.location;
    // The pen advances even if nothing was drawn. The sum is made in 64 bits and clamped, so very
    // wide text cannot wrap the coordinate.
    const int64_t width = TextMeasurer(port.text).Width(text);
    port.pen.location = ClampedRect(start.v, start.h + width, 0, 0).TopLeft();
}

void TbStdBits(const BitsTransfer& transfer) {
    Port& port = CurrentPort();
    RecordAndDraw(port, [&](DrawingTarget& target) { target.DrawBits(port, transfer); });
}

void TbStdComment(int16_t kind, ByteSpan data) {
    // Comments have no pixels, so without an open picture they are dropped. Pen visibility plays
    // no part.
    if (!CurrentPort().picture) return;
    CurrentPort().picture->recorder.AddComment(kind, data);
    FlushRecording();
}

}  // namespace kz
