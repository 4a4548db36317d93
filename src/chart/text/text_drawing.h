// Drawing text objects: the text block draws itself into the object's rectangle, directly at 100 %
// zoom, through a picture scaled to the zoomed rectangle otherwise, and from the rotation cache
// when the object is turned. The text is drawn over what lies behind it: the layer's erase routine
// is replaced by an empty one (through its trap) while the block draws. While a picture is
// recorded, the text is put between the standard text comments (150 begin, 154 centre, 151 end),
// and a turned text is recorded once more unturned but invisible, so that a printer that turns
// text itself can set it. The frame pen is drawn around the text unless it is being edited.
//
// DrawTextObject is declared with the other kinds' drawing (draw/object_drawing.h). None of these
// calls yields; all draw in the current port.
#pragma once

#include "chart/document/chart_document.h"
#include "platform/toolbox/text_edit.h"

namespace kz::chart {

// Picture comments of text.
constexpr int16_t kTextBeginComment = 150;
constexpr int16_t kTextEndComment = 151;
constexpr int16_t kTextCenterComment = 154;

// The record updates itself over `area`, over what is there; in exclusive-or when the port's pen
// is (so that feedback undoes itself).
void DrawTextBlock(ChartDocument& document, const Rect& area, TextEditHandle record);
// Draws the record laid out in `area100` (pixels at 100 %) scaled into `zoomed`, keeping its line
// breaks.
void DrawTextZoomed(ChartDocument& document, const Rect& area100, const Rect& zoomed,
                    TextEditHandle record);
// The frame pen around the bounds, turned with the object; nothing for paint kind None.
void DrawTextFrame(ChartDocument& document, const ChartObject& object);
// The draw routine of the rotation cache: the text unturned into a new image of the depth.
[[nodiscard]] ResultCode RenderTextForCache(ChartDocument& document, const ChartObject& object,
                                            int depth, ImageRecord& image);

// While a picture is recorded: comment 150 with the justification and the angle; false when it
// could not be written.
[[nodiscard]] bool WriteTextBeginComment(ChartDocument& document, const ChartObject& object,
                                         TextEditHandle record);
// Comment 154: the offset from the first baseline to the centre of the rectangle.
void WriteTextCenterComment(ChartDocument& document, const Rect& area, TextEditHandle record);

}  // namespace kz::chart
