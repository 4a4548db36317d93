/*
 * Reads, converts and stores the fonts and sizes of the interface. LoadFontSettings takes them
 * from the 'xfon' resource and passes them through NormaliseFontSettings, so that InterfaceFonts
 * then holds sizes in pixels; SaveFontSettings writes InterfaceFonts back in the same word order,
 * marked as pixels.
 */
#include "shell/interface_fonts.h"

#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr FourCharCode kFontSettingsType = "xfon"_code;
constexpr int16_t kUsualFont = 1;
constexpr int16_t kUnknownListFont = 4;
constexpr int16_t kUnknownMainFont = 3;
constexpr size_t kStoredSize = 30;

int16_t ToPixels(int16_t points) {
    // Four pixels to three points, with the fraction dropped: 9 points give 12 pixels and 10 give
    // 13.
    return static_cast<int16_t>(points * 4 / 3);
}

}  // namespace

InterfaceFontSettings NormaliseFontSettings(InterfaceFontSettings fonts, FontSizeUnit unit) {
    if (fonts.listFont == kUnknownListFont) fonts.listFont = kUsualFont;
    if (fonts.mainFont == kUnknownMainFont) fonts.mainFont = kUsualFont;
    if (unit == FontSizeUnit::Points) {
        fonts.mainSmallSize = ToPixels(fonts.mainSmallSize);
        fonts.mainLargeSize = ToPixels(fonts.mainLargeSize);
        fonts.listSize = ToPixels(fonts.listSize);
    }
    return fonts;
}

InterfaceFontSettings FontSettingsFromIntk(std::span<const uint8_t> settings) {
    ByteReader words(settings, kNativeOrder);
    InterfaceFontSettings fonts;
    // Here the large size comes before the small one, the reverse of the 'xfon' resource, so the
    // two readers cannot share their order. The result is not normalised here.
    fonts.mainFont = words.I16();
    fonts.mainLargeSize = words.I16();
    fonts.mainSmallSize = words.I16();
    fonts.listFont = words.I16();
    fonts.listSize = words.I16();
    return fonts;
}

void LoadFontSettings() {
    const Handle stored = ResFileGetResource(kFontSettingsType, 0);
    if (stored == nullptr) return;
    ByteReader words(HandleBytes(stored), kNativeOrder);
    InterfaceFontSettings fonts;
    fonts.mainFont = words.I16();
    fonts.mainSmallSize = words.I16();
    fonts.mainLargeSize = words.I16();
    fonts.listFont = words.I16();
    fonts.listSize = words.I16();
    // Any other value than 1 in the sixth word means that the sizes are in points and are
    // converted below.
    const bool inPixels = words.I16() == 1;
    // A resource too short to hold the six words changes nothing.
    if (!words.Ok()) return;
    InterfaceFonts =
        NormaliseFontSettings(fonts, inPixels ? FontSizeUnit::Pixels : FontSizeUnit::Points);
}

ResultCode SaveFontSettings() {
    ByteWriter words(kNativeOrder);
    // The final 1 is the pixel mark; without it the next load would enlarge the sizes by a third
    // again.
    for (const int16_t word :
         {InterfaceFonts.mainFont, InterfaceFonts.mainSmallSize, InterfaceFonts.mainLargeSize,
          InterfaceFonts.listFont, InterfaceFonts.listSize, int16_t{1}}) {
        words.I16(word);
    }
    // The six words take 12 bytes, and 18 zeros fill the rest.
    words.Zeros(kStoredSize - words.Size());
    const Handle stored = ResFileGetResource(kFontSettingsType, 0);
    if (stored != nullptr) {
        if (const ResultCode code = toolbox::SetHandleSize(stored, kStoredSize)) return code;
        std::ranges::copy(words.View(), HandleBytes(stored).begin());
        return ResFileChangedResource(stored);
    }
    const Handle created = NewHandleFrom(words.View());
    if (created == nullptr) return kMemoryFull;
    const ResultCode added = ResFileAddResource(created, kFontSettingsType, 0);
    // The handle is disposed of only when adding failed; once added, it belongs to the resource
    // file.
    if (added != kNoError) toolbox::DisposeHandle(created);
    return added;
}

}  // namespace kz
