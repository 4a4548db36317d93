// Texts between the engine's character set and the platform's, and between the engine's and the
// web's. A result holds at most as much as a text value, and is built as long as the conversion
// makes it before it is cut: a line end or an ellipsis can triple a text.
#include <string>

#include "commands/command_handlers.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_record.h"
#include "web/server/web_connection.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr size_t kLongestConvertedText = 32000;
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr uint8_t kMacEllipsis = 201;

void SetCutResult(Frame frame, std::string& text) {
    if (text.size() > kLongestConvertedText) text.resize(kLongestConvertedText);
    SetResultText(frame, text);
}

std::string MacToWindows(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 2);
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        if (character == kReturn) {
            result += "\r\n";
        } else if (byte == kMacEllipsis) {
            result += "...";
        } else {
            result += static_cast<char>(MacToWindowsByte(byte));
        }
    }
    return result;
}

std::string WindowsToMac(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        if (character == '\0') break;
        if (character == kLineFeed) continue;
        result += static_cast<char>(WindowsToMacByte(static_cast<uint8_t>(character)));
    }
    return result;
}

struct MacToWindowsTextParameter {
    enum : int { kText = 1 };
};

void MacToWindowsTextCommand(Frame frame) {
    std::string text = MacToWindows(GetParamText(frame, MacToWindowsTextParameter::kText));
    SetCutResult(frame, text);
}

struct WindowsToMacTextParameter {
    enum : int { kText = 1 };
};

void WindowsToMacTextCommand(Frame frame) {
    std::string text = WindowsToMac(GetParamText(frame, WindowsToMacTextParameter::kText));
    SetCutResult(frame, text);
}

// Web ---------------------------------------------------------------------------------------------

enum class WebDirection { Out, In };

bool IsTwoByteWebSet(int32_t charset) {
    return charset >= 1 && charset <= 3;
}

// The map of a process that serves a browser, or else the program's own table; none for the
// two-byte sets, whose bytes pass unchanged.
std::optional<CharacterMap> WebMap(WebDirection direction) {
    if (CurrentProcess->isWebProcess) {
        const WebConnection& web = *CurrentProcess->web;
        if (IsTwoByteWebSet(web.charset)) return std::nullopt;
        return direction == WebDirection::Out ? web.outMap : web.inMap;
    }
    return BuiltInCharacterMap(direction == WebDirection::Out ? BuiltInTable::ToBrowser
                                                              : BuiltInTable::FromBrowser);
}

// Both directions take the text alone.
struct ConvertForWebParameter {
    enum : int { kText = 1 };
};

void ConvertForWeb(Frame frame, WebDirection direction) {
    std::string text(GetParamText(frame, ConvertForWebParameter::kText));
    if (const std::optional<CharacterMap> map = WebMap(direction)) {
        for (char& character : text)
            character = static_cast<char>((*map)[static_cast<uint8_t>(character)]);
    }
    SetResultText(frame, text);
}

void MacToWebTextCommand(Frame frame) {
    ConvertForWeb(frame, WebDirection::Out);
}

void WebToMacTextCommand(Frame frame) {
    ConvertForWeb(frame, WebDirection::In);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::MacToWindowsText, MacToWindowsTextCommand},
    {Command::WindowsToMacText, WindowsToMacTextCommand},
    {Command::MacToWebText, MacToWebTextCommand},
    {Command::WebToMacText, WebToMacTextCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> TextConversionCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
