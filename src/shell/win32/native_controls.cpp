#include "shell/win32/native_controls.h"

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/text_utilities.h"
#include "shell/processes/windows/window_activation.h"

namespace kz {
namespace {

constexpr int32_t kFlashTicks = 15;
constexpr char kMnemonicMark = '&';

std::string UpperText(std::string_view text) {
    std::string upper(text);
    toolbox::UppercaseText(upper);
    return upper;
}

bool MarksCharacter(PStringView title, char character) {
    const std::string upper = UpperText(title);
    for (size_t at = upper.find(kMnemonicMark); at != std::string::npos && at + 1 < upper.size();
         at = upper.find(kMnemonicMark, at + 2)) {
        if (upper[at + 1] == character) return true;
    }
    return false;
}

}  // namespace

int PressMnemonicButton(uint8_t character) {
    const WindowPtr window = GetFrontNonFloatingWindow();
    if (window == nullptr) return 0;
    const std::string mac(
        WindowsToMacText(std::string_view(reinterpret_cast<char*>(&character), 1)));
    if (mac.empty()) return 0;
    const char wanted = UpperText(mac).front();
    int pressed = 0;
    for (ControlHandle control = window->controlList; control != nullptr;
         control = (*control)->next) {
        if ((*control)->hilite == kInactiveControl || !MarksCharacter((*control)->title, wanted)) {
            continue;
        }
        FlashAndClickButton(control);
        ++pressed;
    }
    return pressed;
}

void FlashAndClickButton(ControlRecord** control) {
    if (control == nullptr || (*control)->hilite == kInactiveControl) return;
    toolbox::HighlightControl(control, kButtonPart);
    toolbox::Delay(kFlashTicks);
    toolbox::HighlightControl(control, kNoControlPart);
    toolbox::PostControlClick(control);
}

void ClickControlAt(ControlRecord** control, Point point) {
    if (control != nullptr) toolbox::PostControlClick(control, point);
}

}  // namespace kz
