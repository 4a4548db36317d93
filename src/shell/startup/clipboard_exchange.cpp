/*
 * Carries single scrap items to and from the Windows clipboard on request. ExchangeClipboard
 * passes the work to Put or Get, and both treat plain text, rich text and everything else
 * differently. Put converts or prefixes the data and hands it over, while Get undoes that and
 * leaves the copying to Deliver. Private formats are kept in ScrapFormats, which the lookups in
 * both directions share and RegisterScrapType extends.
 */
#include "shell/startup/clipboard_exchange.h"

#include <algorithm>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/standard_types.h"
#include "platform/win32/clipboard.h"

namespace kz {
namespace {

constexpr FourCharCode kRichTextType = "RTF "_code;
constexpr size_t kSizePrefix = 4;
// What a get answers when the clipboard has nothing of the type.
constexpr int32_t kNoSuchType = -102;

struct ScrapFormat {
    win32::ClipboardFormat format;
    FourCharCode type;
};
// Holds private formats alone; the lookups answer pictures and rich text before they search it.
std::vector<ScrapFormat> ScrapFormats;

win32::ClipboardFormat PictureFormat() {
    // Windows answers the same number for a name already registered, so this can be asked each
    // time.
    return win32::RegisterClipboardFormat("Mac-PICT");
}

win32::ClipboardFormat RichTextFormat() {
    return win32::RegisterClipboardFormat("Rich Text Format");
}

ByteVector WithSizePrefix(ByteSpan data) {
    ByteWriter block(kNativeOrder);
    block.U32(static_cast<uint32_t>(data.size()));
    block.Bytes(data);
    return block.Take();
}

// The prefix is another program's word, so a block that is shorter than it claims is refused.
std::optional<ByteSpan> WithoutSizePrefix(ByteSpan block) {
    if (block.size() < kSizePrefix) return std::nullopt;
    const uint32_t size = ByteReader(block, kNativeOrder).U32();
    // The check above keeps the subtraction from wrapping. A block of 16 bytes may claim up to 12;
    // if it claims 10, the last two are dropped.
    if (size > block.size() - kSizePrefix) return std::nullopt;
    return block.subspan(kSizePrefix, size);
}

// True means that the request was answered, even when the answer in `size` is an error code.
// Without a destination only the size is told.
bool Deliver(ClipboardExchange& exchange, ByteSpan data) {
    exchange.size = static_cast<int32_t>(data.size());
    if (exchange.destination == nullptr) return true;
    if (const ResultCode code = toolbox::SetHandleSize(exchange.destination, exchange.size)) {
        exchange.size = code;
        return true;
    }
    // Dereferenced only now, since resizing a handle can move its block.
    std::ranges::copy(data, *exchange.destination);
    return true;
}

bool Put(const ClipboardExchange& exchange) {
    if (exchange.type == kTextType) {
        ByteVector text = MacTextToClipboard(exchange.data);
        text.push_back(0);
        win32::SetClipboardData(win32::kTextFormat, text);
    } else if (exchange.type == kRichTextType) {
        win32::SetClipboardData(RichTextFormat(), exchange.data);
    } else {
        // Pictures come this way too, so they carry the size prefix like the private types.
        const win32::ClipboardFormat format = RegisterScrapType(exchange.type);
        if (format == 0) return false;
        win32::SetClipboardData(format, WithSizePrefix(exchange.data));
    }
    return true;
}

bool Get(ClipboardExchange& exchange) {
    const std::optional<ByteVector> block = win32::GetClipboardData(exchange.format);
    if (!block) {
        exchange.size = kNoSuchType;
        return false;
    }
    if (exchange.format == win32::kTextFormat && exchange.type == kTextType) {
        // Text ends at the first zero; a block without one is taken whole.
        const auto end = std::ranges::find(*block, 0);
        return Deliver(exchange, ClipboardTextToMac(ByteSpan(block->begin(), end)));
    }
    if (exchange.format == RichTextFormat() && exchange.type == kRichTextType) {
        return Deliver(exchange, *block);
    }
    // TypeForFormat answers 0 for an unknown format, which would match a type of 0 without the
    // first test.
    if (exchange.type == 0 || TypeForFormat(exchange.format) != exchange.type) return false;
    const std::optional<ByteSpan> data = WithoutSizePrefix(*block);
    if (!data) {
        exchange.size = kNoSuchType;
        return false;
    }
    return Deliver(exchange, *data);
}

}  // namespace

win32::ClipboardFormat FormatForType(FourCharCode type) {
    if (type == kPictureType) return PictureFormat();
    if (type == kRichTextType) return RichTextFormat();
    const auto known = std::ranges::find(ScrapFormats, type, &ScrapFormat::type);
    return known != ScrapFormats.end() ? known->format : 0;
}

FourCharCode TypeForFormat(win32::ClipboardFormat format) {
    if (format == PictureFormat()) return kPictureType;
    if (format == RichTextFormat()) return kRichTextType;
    const auto known = std::ranges::find(ScrapFormats, format, &ScrapFormat::format);
    return known != ScrapFormats.end() ? known->type : 0;
}

win32::ClipboardFormat RegisterScrapType(FourCharCode type) {
    // Looking first keeps a type that has a format from being entered twice.
    if (const win32::ClipboardFormat known = FormatForType(type)) return known;
    const win32::ClipboardFormat format =
        win32::RegisterClipboardFormat("MAC " + FourCharCodeText(type));
    ScrapFormats.push_back({format, type});
    return format;
}

ByteVector MacTextToClipboard(ByteSpan text) {
    std::string lines;
    for (size_t at = 0; at < text.size(); ++at) {
        lines += static_cast<char>(text[at]);
        // A CR alone, also at the very end, becomes CR LF; a CR LF already there is not doubled.
        const bool lineEnd = text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n');
        if (lineEnd) lines += '\n';
    }
    const std::string converted = MacToWindowsText(lines);
    return ByteVector(converted.begin(), converted.end());
}

ByteVector ClipboardTextToMac(ByteSpan text) {
    std::string converted = WindowsToMacText(AsText(text));
    // The scrap ends lines with CR alone, so removing LF turns CR LF back into that.
    std::erase(converted, '\n');
    return ByteVector(converted.begin(), converted.end());
}

bool ExchangeClipboard(ClipboardRequest request, ClipboardExchange& exchange) {
    switch (request) {
        case ClipboardRequest::Put: return Put(exchange);
        case ClipboardRequest::Get: return Get(exchange);
        case ClipboardRequest::Forget:
        case ClipboardRequest::Announce: return false;
    }
    return false;
}

}  // namespace kz
