/*
 * Keeps one static list of font records, found by a linear search for an exact match of face,
 * height and style. A record starts as a bare key; its font and its character widths are made the
 * first time they are asked for. Callers get plain pointers into the list, which stay good while
 * it grows because each record is separately allocated. A later lookup may destroy a record that
 * has no user, so whoever keeps a pointer must call AddUser first.
 */
#include "ui/classlib/drawing/cached_font.h"

#include <algorithm>
#include <vector>

#include "foundation/classlib/system/system_services.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_names.h"

namespace kz {

namespace {

std::vector<std::unique_ptr<CachedFont>>& Records() {
    static std::vector<std::unique_ptr<CachedFont>> records;
    return records;
}

constexpr uint8_t kRealisedStyles = kBoldFace | kItalicFace | kUnderlineFace;
constexpr uint16_t kNotMeasured = 0xFFFF;

}  // namespace

CachedFont::CachedFont(std::string face, int16_t pixelHeight, uint8_t style)
    : face_(std::move(face)), pixelHeight_(pixelHeight), style_(style) {
    usageStamp = SystemServices::GetTicks();
}

CachedFont::~CachedFont() = default;

Font& CachedFont::GetFont() {
    if (!font_) {
        FontSpec spec;
        spec.family = InstalledFamilyFor(face_);
        spec.height = std::max<int>(1, pixelHeight_);
        spec.width = spec.height;
        // Other style bits don't reach the font, yet they are part of the key, so two records can
        // differ only in those.
        spec.face = static_cast<TextFace>(style_ & kRealisedStyles);
        font_ = Font::Get(spec);
    }
    return *font_;
}

uint16_t CachedFont::CharWidth(char16_t character) {
    // The high byte picks the page and the low byte the slot: 0x20AC is slot 0xAC of page 0x20.
    std::unique_ptr<std::array<uint16_t, 256>>& page = widthPages_[character >> 8];
    if (!page) {
        page = std::make_unique<std::array<uint16_t, 256>>();
        page->fill(kNotMeasured);
    }
    uint16_t& width = (*page)[character & 0xFF];
    if (width == kNotMeasured) {
        // Stopping at 0xFFFE keeps a measured width from equalling kNotMeasured, which would have
        // it measured again on each call.
        width = static_cast<uint16_t>(std::clamp(GetFont().Advance(character), 0, 0xFFFE));
    }
    return width;
}

CachedFont* FindOrAddCachedFont(const std::string& face, int16_t pixelHeight, uint8_t style) {
    std::vector<std::unique_ptr<CachedFont>>& records = Records();
    CachedFont* oldest = nullptr;
    for (const std::unique_ptr<CachedFont>& record : records) {
        if (record->GetFace() == face && record->GetPixelHeight() == pixelHeight &&
            record->GetStyle() == style) {
            return record.get();
        }
        // A record that a port draws with is never the one to go.
        if (!record->IsUsed() && (oldest == nullptr || record->usageStamp < oldest->usageStamp)) {
            oldest = record.get();
        }
    }
    // The limit is soft: with every record in use, or the oldest unused stamp at 3600 or below,
    // the list grows past 24.
    if (records.size() >= kCachedFontLimit && oldest != nullptr &&
        oldest->usageStamp > kEvictableStamp) {
        std::erase_if(records, [oldest](const auto& record) { return record.get() == oldest; });
    }
    records.push_back(std::make_unique<CachedFont>(face, pixelHeight, style));
    return records.back().get();
}

size_t CountCachedFonts() {
    return Records().size();
}

void ForgetCachedFonts() {
    std::erase_if(Records(), [](const auto& record) { return !record->IsUsed(); });
}

}  // namespace kz
