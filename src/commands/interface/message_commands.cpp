// Messages that a method writes for the user to read while it works: into the process's current
// window at its pen, line after line, or, without such a window, in a box on the frame. And the
// command that opens that window, or brings it forward.
#include <algorithm>
#include <string_view>

#include "commands/command_handlers.h"
#include "commands/interface/message_writing.h"
#include "commands/screen/process_windows.h"
#include "debugger/process_hooks.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

void ShowMessage(Frame frame) {
    const std::string_view message = GetParamText(frame, parameters::Message::kMessage);
    if (WindowRecord* window = CurrentProcessWindow()) {
        return WriteMessageInWindow(window, ProcessDrawingPosition(), message);
    }
    DrawMessageBox(BackgroundWindow, message);
}

void MoveMessagePen(Frame frame) {
    WindowRecord* window = CurrentProcessWindow();
    if (window == nullptr) return;
    ProcessDrawingPosition() =
        MessagePenAt(window, GetParamLong(frame, parameters::MoveMessagePen::kColumn),
                     GetParamLong(frame, parameters::MoveMessagePen::kRow));
}

// The layer's kind for the palette that the language names by an older number.
constexpr int16_t kOldPaletteType = 1984;
constexpr int16_t kPaletteType = 730;
constexpr int16_t kDefaultWindowType = 1;

void OpenProcessWindowCommand(Frame frame) {
    HideDebuggerWindow();
    const ScopedPort port;
    if (!HasParam(frame, parameters::OpenProcessWindow::kLeft)) {
        if (WindowRecord* window = CurrentProcessWindow()) toolbox::SelectWindow(window);
    } else {
        const Rect bounds(
            static_cast<int16_t>(GetParamLong(frame, parameters::OpenProcessWindow::kTop)),
            static_cast<int16_t>(GetParamLong(frame, parameters::OpenProcessWindow::kLeft)),
            static_cast<int16_t>(GetParamLong(frame, parameters::OpenProcessWindow::kBottom)),
            static_cast<int16_t>(GetParamLong(frame, parameters::OpenProcessWindow::kRight)));
        int32_t type = GetOptionalParamLong(frame, parameters::OpenProcessWindow::kType)
                           .value_or(kDefaultWindowType);
        const CloseBox closeBox = type < 0 ? CloseBox::With : CloseBox::Without;
        type = std::abs(type);
        if (type == kOldPaletteType) type = kPaletteType;
        const PString255 title(
            GetOptionalParamText(frame, parameters::OpenProcessWindow::kTitle).value_or(""));
        const PString31 closeMethod(
            GetOptionalParamText(frame, parameters::OpenProcessWindow::kCloseMethod).value_or(""));
        static_cast<void>(OpenProcessWindow(bounds, static_cast<int16_t>(type), SeparateWindow::No,
                                            title, closeMethod, closeBox));
    }
    SetResultLong(frame, Ref32<WindowRecord>(CurrentProcessWindow()).Value());
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::Message, ShowMessage},
    {Command::MoveMessagePen, MoveMessagePen},
    {Command::OpenProcessWindow, OpenProcessWindowCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> MessageCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
