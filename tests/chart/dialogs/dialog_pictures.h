// Which of the chart's pictures a picture variable of an open dialog shows.
#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz::test {

// The id of the chart's picture resource (14900 to 14930) whose picture the variable holds; 0 for
// none of them.
inline int16_t ChartPictureShown(DialogContext& dialog, const std::string& variable) {
    constexpr int16_t kFirstPicture = 14900;
    constexpr int16_t kLastPicture = 14930;
    const ValueCell value = GetDialogVariableValue(dialog, variable);
    if (value.type != ValueType::Picture || value.block.handle == nullptr) return 0;
    const std::span<const uint8_t> shown = HandleBytes(value.block.handle);
    for (int16_t id = kFirstPicture; id <= kLastPicture; ++id) {
        const Handle resource = toolbox::GetPicture(id);
        if (resource == nullptr) continue;
        const std::span<const uint8_t> bytes = HandleBytes(resource);
        const bool same =
            shown.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), shown.begin());
        toolbox::ReleaseResource(resource);
        if (same) return id;
    }
    return 0;
}

}  // namespace kz::test
