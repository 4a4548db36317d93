/*
 * Answers which font and size text gets by default, and applies them to the current port.
 * GetDefaultFont builds a fallback from the settings resource, lets the stored preferences
 * override font and size separately, and keeps the result in `cached`. SetDefaultFont empties the
 * cache and stores new preferences.
 */
#include "shell/shims/default_font.h"

#include "foundation/text/characters.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "shell/interface_fonts.h"
#include "shell/preferences.h"

namespace kz {
namespace {

constexpr FourCharCode kFontPreference = "fnum"_code;
constexpr FourCharCode kSizePreference = "fsiz"_code;
constexpr ResourceId kPreferenceId = 128;

std::optional<DefaultFont> cached;

DefaultFont FontFromSettings() {
    constexpr size_t kDefaultFontFields = 10;
    ByteReader settings(HandleBytes(toolbox::GetResource("INTK"_code, 0)), kNativeOrder);
    // The reads below depend on this order: flag, font number, size, two bytes each.
    settings.Skip(kDefaultFontFields);
    const bool hasOwnFont = settings.I16() != 0;
    const int16_t ownFont = settings.I16();
    // Points become pixels in whole numbers: 12 gives 16, 10 gives 13.
    const auto pixels = static_cast<int16_t>(settings.I16() * 4 / 3);

    if (hasOwnFont) return {ownFont, pixels};
    return {TwoByteScript && TwoByteTables ? int16_t{0} : InterfaceFonts.mainFont, pixels};
}

int16_t Preference(FourCharCode type, int16_t fallback) {
    return static_cast<int16_t>(GetPreferenceLong(type, kPreferenceId, fallback));
}

}  // namespace

DefaultFont GetDefaultFont() {
    if (!cached) {
        const DefaultFont fallback = FontFromSettings();
        cached = {Preference(kFontPreference, fallback.font),
                  Preference(kSizePreference, fallback.size)};
    }
    return *cached;
}

ResultCode SetDefaultFont(DefaultFont chosen) {
    // Emptied before the writes, so even after a failed one the next read takes what is really
    // stored.
    cached.reset();
    const ResultCode result = SetPreferenceLong(kFontPreference, kPreferenceId, chosen.font);
    if (result != kNoError) return result;
    return SetPreferenceLong(kSizePreference, kPreferenceId, chosen.size);
}

void UseDefaultFont() {
    const auto [font, size] = GetDefaultFont();
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetTextFont(font);
    toolbox::SetTextSize(size);
}

}  // namespace kz
