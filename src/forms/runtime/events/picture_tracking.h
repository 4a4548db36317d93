// Objects changed by dragging the mouse inside them rather than by typing. A picture shown by a
// field or a variable with the truncated display (code 3) is moved inside its frame with the mouse,
// and a double click on it opens a chooser of its drawing mode; both live in a six-byte suffix at
// the end of the picture value. A thermometer, a ruler or a dial sets its variable from the mouse
// while the button is down.
//
// The suffix, at the end of every picture value of a field or a variable:
//
// | bytes | content                                                                       |
// |-------|-------------------------------------------------------------------------------|
// | 0-1   | vertical offset of the picture in its frame, signed                            |
// | 2-3   | horizontal offset, signed                                                      |
// | 4-5   | drawing mode: 0 to 7 the source transfer modes in their order; 1 from the scrap |
//
// The words are big-endian. A reader that finds the mode word's first byte not 0 takes the three
// words as written in the other byte order and swaps them in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct FormEventContext;
class RecordBuffer;

constexpr size_t kPictureSuffixSize = 6;
// The mode word while a picture is dragged.
constexpr int16_t kDraggingPictureMode = 2;

struct PictureSuffix {
    int16_t vertical = 0;
    int16_t horizontal = 0;
    int16_t mode = 0;
};

// The toolkit's ReadPictureTrailer reads the suffix (its first field holds the two offsets).
// Writing is false, changing nothing, for a picture shorter than its suffix.
bool WritePictureSuffix(Handle picture, const PictureSuffix& suffix);

// What a click in a picture works on: the object's rectangle in window coordinates, the picture
// value, the object, and for a picture field its table and record.
struct PictureClick {
    Rect rect;
    Handle picture = nullptr;
    Handle object = nullptr;
    const FieldArray* fields = nullptr;
    RecordBuffer* record = nullptr;
};

// Drags the picture inside its frame while the button is down, or on a double click lets the user
// choose its drawing mode. A picture that cannot be dragged only has its rectangle invalidated.
// The drag polls the mouse without yielding; the chooser, and the picture editor that a double
// click on a picture field that cannot be moved opens, yield, after which the caller looks up the
// window's objects and record again.
void TrackPictureClick(const PictureClick& click, FormEventContext& context);
// Shows the eight drawing modes in a small window and lets the user pick one. True when one other
// than `mode` was chosen; `mode` is then the choice. Handles events until the window closes.
bool ChoosePictureFormat(int16_t& mode, FormEventContext& context);
// Writes the mode into the picture's suffix and marks the object, and the record of a picture
// field, as changed.
void StorePictureSuffix(const PictureClick& click, int16_t mode, FormEventContext& context);

// Follows the mouse in a thermometer, ruler or dial while the button is down, setting its variable
// from the position. Yields when the object's method runs at every step.
void TrackScaleObject(Handle object, Point mouse, FormEventContext& context);

}  // namespace kz
