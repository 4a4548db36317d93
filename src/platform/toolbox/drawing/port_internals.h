// What the files of this folder share.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/picture/recorder.h"
#include "platform/handle.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

struct PictureRecording {
    PictureRecorder recorder;
    Handle handle = nullptr;
    int penVisibility = 0;  // of the port, just after the picture was opened
    bool ranOutOfMemory = false;
};

struct OutlineRecording {
    Polygon* polygon = nullptr;  // the caller's; null while a region is recorded
    Region region;
};

// The procedures that the current port draws with.
const DrawingProcs& CurrentProcs();

// Hands what the current port's recorder has written to the port's putPicture procedure.
void FlushRecording();

// Adds a line or a framed figure to the current port's open polygon or region, if it has one.
void RecordOutlineLine(Point from, Point to);
void RecordOutlineFigure(const Figure& figure);

// How images shrink in the drawing under way.
extern Shrinking ImageShrinking;

void SetDrawingError(ResultCode error);

// Points the ports that show `old` at the pixels of `replacement`.
void RepointPorts(const Surface& old, const Surface& replacement);

}  // namespace kz
