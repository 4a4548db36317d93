// One call of a dialog selector: the bridge's call with the dialog at +272 and, for the selectors
// that name a variable or an object, that name at +310 as a length-prefixed text of at most 80
// characters, which is all the slot holds.
#pragma once

#include <cstdint>
#include <string_view>

#include "api/bridge/bridge_call.h"
#include "foundation/classlib/text/string.h"
#include "platform/pstring.h"

namespace kz {

class DialogCall : public BridgeCall {
public:
    explicit DialogCall(int32_t dialog) { Block().number1 = dialog; }
    DialogCall(int32_t dialog, const char* object) : DialogCall(dialog) { PutObject(object); }

    // Null names nothing. Longer names are cut, never written past the slot.
    void PutObject(const char* object) {
        const std::string_view name = object != nullptr ? std::string_view(object) : "";
        PStringRef(Block().alpha, kLongestBlockAlpha).Assign(name.substr(0, kLongestBlockAlpha));
    }
};

// The engine reports the window's own endings, such as a resize, by names beginning with "+",
// which name no object.
inline bool NamesAnObject(const String& name) {
    return !name.IsEmpty() && name.GetCharAt(1) != u'+';
}

}  // namespace kz
