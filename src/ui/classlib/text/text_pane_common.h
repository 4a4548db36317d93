// What the styled and the plain text pane share: the typing rules, the edit-command status and
// the drawing of a text-edit record through the one offscreen world of the text panes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/region.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

class GdiPort;
class KeyEvent;
class Pane;

// The I-beam of the cursor manager.
constexpr int32_t kTextCursorId = 1;

// A pane's rectangle in window coordinates, inset by one pixel.
Rect InsetPaneRect(int32_t absH, int32_t absV, int32_t width, int32_t height);
// A pane's alignment codes: 0 left, 1 centre, 2 right.
namespace pane_alignment {
constexpr int16_t kLeft = 0;
constexpr int16_t kCentre = 1;
constexpr int16_t kRight = 2;
}  // namespace pane_alignment
// A pane_alignment code as the text-edit record's; any other value is handed on as it stands.
TextAlignment ToTextAlignment(int16_t alignment);

// The key's character in the engine's character set.
std::string CharacterBytes(const KeyEvent& key);
// Tab, Return and the printing characters are typed; the rest are not.
bool IsTypedByte(uint8_t byte);

// The edit commands a text enables: paste alone when empty; otherwise paste, clear and select all
// (select all left out when everything is selected), and cut and copy with a selection.
uint32_t EditCommandStatus(const TextEditRecord& record);

// Whether the clipboard's text, put in place of the selection, leaves the record within
// kMaxStyledTextLength characters: its line starts and style runs are 16-bit offsets.
bool ClipboardTextFits(const TextEditRecord& record);

// While a click is followed or a key typed, the record draws in the whole of its view, whatever
// clip its port was left with, and the clip is given back afterwards. The record's port is current
// meanwhile.
class [[nodiscard]] ViewClip {
public:
    explicit ViewClip(const TextEditRecord& record);
    ~ViewClip();
    ViewClip(const ViewClip&) = delete;
    ViewClip& operator=(const ViewClip&) = delete;

private:
    Port* port_;
    Region saved_;
};

// Whether a text record shows its selection and caret (active) or not (inactive).
enum class TextActivation : uint8_t { Inactive, Active };

// Activates or deactivates the record in its port, clipped to its view.
void ActivateInView(TextEditHandle edit, TextActivation activation);

// Draws the record into the shared world with `back` behind it and copies the pane's rectangle
// into the port, whose coordinates put the pane's corner at (cornerH, cornerV). With no world to
// draw in nothing is drawn.
void DrawTextEditOffscreen(GdiPort& port, const Pane& pane, TextEditHandle edit,
                           const RGBColor& back, int32_t cornerH, int32_t cornerV);

}  // namespace kz
