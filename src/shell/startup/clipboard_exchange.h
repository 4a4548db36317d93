// The scrap and the host's clipboard. Text goes as the host's text, with CR LF line ends and the
// Windows character set; pictures and rich text as formats of their own; any other scrap type as a
// private format named "MAC " and the type, in a block that begins with the data's size.
#pragma once

#include "platform/toolbox/layer.h"

namespace kz {

// Given to the layer at start-up.
bool ExchangeClipboard(ClipboardRequest request, ClipboardExchange& exchange);

// 0 for a type without a format of its own yet.
win32::ClipboardFormat FormatForType(FourCharCode type);
// 0 for a format that no scrap type has.
FourCharCode TypeForFormat(win32::ClipboardFormat format);
// Registers the type's private format when it has none, and answers the format.
win32::ClipboardFormat RegisterScrapType(FourCharCode type);

// The text conversions in both directions, without the final zero of the clipboard's text.
ByteVector MacTextToClipboard(ByteSpan text);
ByteVector ClipboardTextToMac(ByteSpan text);

}  // namespace kz
