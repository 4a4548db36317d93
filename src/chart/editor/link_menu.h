// Fields shown in a document, as the links menu and the text tool's field menu make them.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

// A reference to the field inserted at the selection of the text being edited (a boolean field
// shows through the package's boolean format): kNoTextEdited without one, kNotAPictureField for a
// picture or BLOB field, which no text can show, and the engine's code for a field it does not
// have.
[[nodiscard]] ResultCode InsertFieldReference(ChartDocument& document, int16_t table,
                                              int16_t field);
// A new object at the default place that shows the field: a picture object that follows a
// picture field, else a text object holding a reference to it. It is selected, drawn and
// undoable; the document is marked changed and its last action is "object created".
[[nodiscard]] ResultCode NewFieldObject(ChartDocument& document, int16_t table, int16_t field,
                                        ChartObject*& made);

}  // namespace kz::chart
