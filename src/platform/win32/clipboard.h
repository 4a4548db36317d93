// The clipboard. Text passes to and from the host; the other formats stay within the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace kz::win32 {

struct Window;

using ClipboardFormat = uint32_t;
// Windows character set, CR LF line ends and a final zero.
constexpr ClipboardFormat kTextFormat = 1;

// The same name always gives the same format.
ClipboardFormat RegisterClipboardFormat(std::string_view name);

void EmptyClipboard();
void SetClipboardData(ClipboardFormat format, ByteSpan data);
std::optional<ByteVector> GetClipboardData(ClipboardFormat format);
bool IsClipboardFormatAvailable(ClipboardFormat format);
std::vector<ClipboardFormat> EnumClipboardFormats();
// Takes over what another program has put on the host's clipboard, and counts such changes.
uint32_t ForeignClipboardChanges();

// The viewer gets ClipboardChanged after such a change. Answers the previous one.
Window* SetClipboardViewer(Window* viewer);

}  // namespace kz::win32
