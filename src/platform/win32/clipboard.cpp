#include "platform/win32/clipboard.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/host/display.h"
#include "platform/toolbox/character_sets.h"
#include "platform/win32/messages.h"

namespace kz::win32 {
namespace {

constexpr ClipboardFormat kFirstRegisteredFormat = 0xC000;

struct Clipboard {
    std::vector<std::string> registeredNames;
    std::map<ClipboardFormat, ByteVector> contents;
    std::string hostText;  // as we last read or wrote it
    uint32_t foreignChanges = 0;
    Window* viewer = nullptr;
} clipboard;

// CR, LF and CR LF all end a line.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\r\n")) ++i;
        result += text[i] == '\r' || text[i] == '\n' ? lineEnd : text.substr(i, 1);
    }
    return result;
}

void GiveToHost(std::string text) {
    clipboard.hostText = std::move(text);
    host::WriteClipboardText(clipboard.hostText);
}

// The host does not say when its clipboard changes, so we compare.
void TakeFromHost() {
    const std::optional<std::string> text = host::ReadClipboardText();
    if (!text || *text == clipboard.hostText) return;
    clipboard.hostText = *text;
    clipboard.contents.clear();
    if (!text->empty()) {
        const std::string converted = MacToWindowsText(Utf8ToMacRoman(WithLineEnds(*text, "\r\n")));
        clipboard.contents[kTextFormat].assign(converted.c_str(),
                                               converted.c_str() + converted.size() + 1);
    }
    ++clipboard.foreignChanges;
    SendMessage(clipboard.viewer, Message::ClipboardChanged);
}

}  // namespace

ClipboardFormat RegisterClipboardFormat(std::string_view name) {
    auto& names = clipboard.registeredNames;
    const size_t index = std::ranges::find(names, name) - names.begin();
    if (index == names.size()) names.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<ClipboardFormat>(index);
}

void EmptyClipboard() {
    clipboard.contents.clear();
    GiveToHost("");
}

void SetClipboardData(ClipboardFormat format, ByteSpan data) {
    clipboard.contents[format].assign(data.begin(), data.end());
    if (format != kTextFormat) return;
    const std::string_view text = AsText(data).substr(0, AsText(data).find('\0'));
    GiveToHost(MacRomanToUtf8(WindowsToMacText(WithLineEnds(text, "\n"))));
}

std::optional<ByteVector> GetClipboardData(ClipboardFormat format) {
    if (!IsClipboardFormatAvailable(format)) return std::nullopt;
    return clipboard.contents[format];
}

bool IsClipboardFormatAvailable(ClipboardFormat format) {
    return clipboard.contents.contains(format);
}

std::vector<ClipboardFormat> EnumClipboardFormats() {
    std::vector<ClipboardFormat> formats;
    for (const auto& entry : clipboard.contents) formats.push_back(entry.first);
    return formats;
}

uint32_t ForeignClipboardChanges() {
    TakeFromHost();
    return clipboard.foreignChanges;
}

Window* SetClipboardViewer(Window* viewer) {
    return std::exchange(clipboard.viewer, viewer);
}

}  // namespace kz::win32
