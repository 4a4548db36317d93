// Push buttons, check boxes and radio buttons in the system button look, drawn from the system
// colour table. Each draws into the current port and restores the pen, colours, text mode and
// clip that it changes.
#pragma once

#include "platform/geometry.h"
#include "platform/graphics/image_resources.h"
#include "platform/pstring.h"

namespace kz {

// -1 and 0 are the normal look, 1 pressed; other values draw the frame alone.
enum class ButtonState : int16_t { Unset = -1, Normal = 0, Pressed = 1 };

struct PushButtonLook {
    int16_t state = 0;
    bool disabled = false;
    bool focused = false;
    bool isDefault = false;
};

void DrawRoundedPushButton(const Rect& rect, const PushButtonLook& look, PStringView title);
void DrawSquarePushButton(const Rect& rect, const PushButtonLook& look, PStringView title);
void DrawRoundedButtonTitle(const Rect& rect, int16_t state, bool disabled, PStringView title);
void DrawSquareButtonTitle(const Rect& rect, int16_t state, bool disabled, PStringView title);

enum class CheckKind : uint8_t { RadioButton, CheckBox };

// The glyph at the rectangle's left edge, centred for 12 pixels. With a check box that allows the
// mixed state the value is the glyph index itself.
void DrawCheckGlyph(const Rect& rect, int value, bool disabled, CheckKind kind, bool mixedAllowed);
inline void DrawCheckBoxGlyph(const Rect& rect, int value, bool disabled, bool mixedAllowed) {
    DrawCheckGlyph(rect, value, disabled, CheckKind::CheckBox, mixedAllowed);
}
inline void DrawRadioGlyph(const Rect& rect, int value, bool disabled) {
    DrawCheckGlyph(rect, value, disabled, CheckKind::RadioButton, false);
}

struct CheckItemLook {
    int value = 0;
    bool disabled = false;
    CheckKind kind = CheckKind::CheckBox;
    bool focused = false;
    bool mixedAllowed = false;
};
void DrawCheckItem(const Rect& rect, PStringView title, const CheckItemLook& look);

// The first button is on when the value is not 0, the second otherwise.
void DrawRadioPair(const Rect& rect, PStringView first, PStringView second, int value,
                   bool disabled, bool focused);

// At the icon's own size: the rectangle's bottom and right become those of the icon there.
void DrawColorIconAt(Rect& rect, const ColorIcon* icon);

// The glyphs of check boxes and radio buttons, loaded once and kept; null when missing.
const ColorIcon* CheckGlyphIcon(int glyphIndex);

}  // namespace kz
