/*
 * Fills the chart globals from the package's resources and the system's interface font, and owns
 * the off-screen port kept there. The resource readers check size before they trust the bytes, and
 * fall back to built-in values when a resource is missing or short. The menu style is read first
 * and then largely overwritten with values measured from the interface font. The off-screen port
 * is opened anew whenever the screen depth changes, which also records that depth in the globals.
 */
#include "chart/support/chart_defaults.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/byte_io.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/system_fonts.h"

namespace kz::chart {
namespace {

constexpr FourCharCode kDefaultsType = "DPRF"_code;
constexpr FourCharCode kMenuStyleType = "MSTL"_code;
constexpr FourCharCode kCharListType = "CHR#"_code;

// The stored defaults: byte 0 the options, bytes 2 to 17 the suffix, byte 18 the auto-save mode.
constexpr size_t kDefaultsSize = 20;
constexpr size_t kSuffixOffset = 2;
// With its length byte, a suffix of 15 characters fills bytes 2 to 17 and stops short of the
// auto-save byte.
constexpr size_t kLongestSuffix = 15;
constexpr size_t kAutoSaveOffset = 18;

// The menu bar's text size by the height of the interface font: up to `height`, the height less
// `less`.
struct MenuSizeStep {
    int highest;
    int less;
};
constexpr MenuSizeStep kMenuSizeSteps[] = {{9, 2}, {12, 3}, {16, 4}, {20, 5}, {24, 6}};
constexpr int kSmallestTabledHeight = 8;

// The off-screen port sees all of the plane that drawing may reach.
constexpr Rect kWholePlane{-32000, -32000, 32000, 32000};

// Needs at least `kDefaultsSize` bytes, which LoadChartDefaults checks. The stored length is
// capped, so a larger one cannot pull the auto-save byte into the suffix.
void ReadDefaults(ChartGlobals& globals, ByteSpan bytes) {
    globals.optionFlags = bytes[0];
    const size_t length = std::min<size_t>(bytes[kSuffixOffset], kLongestSuffix);
    globals.titleSuffix.assign(reinterpret_cast<const char*>(bytes.data() + kSuffixOffset + 1),
                               length);
    globals.paletteFlags = bytes[kAutoSaveOffset];
}

MenuStyle ReadMenuStyle() {
    MenuStyle style;
    const Handle resource = toolbox::GetResource(kMenuStyleType, kMenuStyleId);
    if (resource == nullptr) return style;
    ByteReader reader(HandleBytes(resource), ByteOrder::Big);
    MenuStyle stored{reader.I16(), reader.I16(), reader.I16(), reader.I16(),
                     reader.I16(), reader.I16(), reader.I16()};
    toolbox::ReleaseResource(resource);
    // A resource too short for seven numbers is dropped as a whole, not half used.
    return reader.Ok() ? stored : style;
}

// The interface font's number, 0 when no font has its name, and its height in pixels.
std::pair<int16_t, int> InterfaceFont() {
    const auto font = win32::GetSystemFont(win32::SystemFontKind::Message);
    if (!font) return {kSystemFont, kSystemFontSize};
    return {FontNumberOf(font->faceName).value_or(kSystemFont), std::abs(font->height)};
}

void MeasureMenuStyle(MenuStyle& style) {
    // The measuring below sets font, size and face on the current port; this puts the old ones
    // back.
    const ScopedTextState keepText;
    toolbox::SetTextFont(style.font);
    toolbox::SetTextSize(style.size);
    toolbox::SetTextFace(static_cast<TextFace>(style.face));
    const FontInfo info = toolbox::GetFontInfo();
    style.titleSpacing = static_cast<int16_t>(2 * toolbox::CharacterWidth(' '));
    style.baseline = static_cast<int16_t>(info.descent + 1);
    // Builds on the baseline just set: ascent 12 and descent 3 give baseline 4 and bar height 17.
    style.barHeight = static_cast<int16_t>(style.baseline + info.ascent + 1);
}

}  // namespace

void LoadChartDefaults(ChartGlobals& globals) {
    globals.optionFlags = 0;
    globals.paletteFlags = 0;
    globals.titleSuffix = "(CT)";
    const Handle resource = toolbox::GetResource(kDefaultsType, kChartDefaultsId);
    if (resource == nullptr) return;
    const ByteSpan bytes = HandleBytes(resource);
    if (bytes.size() >= kDefaultsSize) ReadDefaults(globals, bytes);
    toolbox::ReleaseResource(resource);
}

int16_t MenuTextSize(int fontHeight) {
    // Windows gives a font height as a negative number when it means the character height, so the
    // sign is dropped. Height 12 falls in the second step and gives 9; heights below 8 or above 24
    // take four sevenths, so 28 gives 16.
    const int height = std::abs(fontHeight);
    if (height >= kSmallestTabledHeight) {
        for (const MenuSizeStep& step : kMenuSizeSteps) {
            if (height <= step.highest) return static_cast<int16_t>(height - step.less);
        }
    }
    return static_cast<int16_t>(height * 4 / 7);
}

void LoadMenuStyle(ChartGlobals& globals) {
    MenuStyle style = ReadMenuStyle();
    const auto [font, height] = InterfaceFont();
    style.font = font;
    style.size = MenuTextSize(height);
    style.barHeight = style.titleSpacing = style.baseline = -1;
    style.face = 0;
    // Measures with the font, size and face set above, so it must come after them.
    MeasureMenuStyle(style);
    globals.menuStyle = style;
}

char CharFromList(int16_t list, int16_t position) {
    const Handle resource = toolbox::GetResource(kCharListType, list);
    if (resource == nullptr) return 0;
    const ByteSpan bytes = HandleBytes(resource);
    ByteReader reader(bytes, ByteOrder::Big);
    const int16_t count = reader.I16();
    constexpr size_t kCountSize = 2;
    // The list is a two-byte count followed by one byte per character, so position 1 is at offset
    // 2. A negative position wraps here, but the range test below rejects it before the offset is
    // used.
    const size_t at = kCountSize + static_cast<size_t>(position) - 1;
    char character = 0;
    if (reader.Ok() && position >= 1 && position <= count && at < bytes.size()) {
        character = static_cast<char>(bytes[at]);
    }
    toolbox::ReleaseResource(resource);
    return character;
}

void LoadLocalChars(ChartGlobals& globals) {
    for (size_t at = 0; at < std::size(kKeptChars); ++at) {
        globals.localChars[at] =
            static_cast<uint8_t>(CharFromList(kChartCharsList, kKeptChars[at]));
    }
}

void OpenOffscreenPort(ChartGlobals& globals) {
    const ScopedPort keepPort;
    // Depth 1 stands when there is no colour or no device is found.
    globals.screenDepth = 1;
    if (globals.hasColor != 0) {
        const ScreenDevice* deepest = toolbox::GetDeepestDevice(ScreenSurface().bounds);
        if (deepest != nullptr) globals.screenDepth = deepest->depth;
    }
    CloseOffscreenPort(globals);
    globals.offscreenPort = new Port();
    toolbox::OpenPort(*globals.offscreenPort);
    globals.offscreenPort->visibleRegion = Region(kWholePlane);
    globals.savedPort = globals.offscreenPort;
}

void CloseOffscreenPort(ChartGlobals& globals) {
    // `savedPort` is a second pointer to the same port, so it is cleared with the owner and not
    // deleted.
    delete globals.offscreenPort;
    globals.offscreenPort = globals.savedPort = nullptr;
}

void ClipToPortRect() {
    toolbox::ClipRect(CurrentPort().portRect);
}

void ClipToDrawRect(const ChartDocument& document) {
    toolbox::ClipRect(document.drawRect);
}

}  // namespace kz::chart
