// Showing the new values of fields and variables without redrawing the whole window, after a
// method ran, an entry was accepted or a plug-in asked for it. Each field and variable of the
// chain whose value may have changed is drawn at once offscreen, or invalidated for the next
// update; objects that can no longer take the entry pass it on. The display level that
// BeginFormDisplay opened is closed here.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct FieldArray;
struct FormWindow;
class RecordBuffer;

// `fields` and `record` are the table the chain shows and its record; `window` may be null for a
// chain that no form window shows. Closes the display level in every case. Answers whether the
// window drew a pending update at once (false without a window).
bool RedrawFormValues(Handle chain, const FieldArray* fields, const RecordBuffer* record,
                      Handle entryObject, TextEditHandle entryEdit, TableNumber table,
                      FormWindow* window);

// What the redraw of one object works with: the two rectangles that an object must meet to be
// drawn (the clip of the window, and the list's second rectangle), and whether everything is
// invalidated rather than drawn.
enum class ValueRedraw : bool { Draw, InvalidateAll };
struct ValueRedrawScope {
    const FieldArray* fields = nullptr;
    const RecordBuffer* record = nullptr;
    Handle entryObject = nullptr;
    TextEditHandle entryEdit = nullptr;
    Rect clip;
    Rect listRect;
    ValueRedraw redraw = ValueRedraw::Draw;
    FormWindow* window = nullptr;
};
void RedrawFieldObject(Handle object, const ValueRedrawScope& scope);
void RedrawActiveObject(Handle object, Handle chain, const ValueRedrawScope& scope);

}  // namespace kz
