/*
 * Sets the text state of the current port and measures with it. Drawing is left to the port's text
 * procedure, which also moves the pen; measuring changes nothing in the port.
 */
#include "platform/toolbox/drawing/text.h"

#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

TextState& Text() {
    return CurrentPort().text;
}

FontInfo GetFontInfoItself() {
    return Font::Get(Text())->Info();
}

}  // namespace

void TbTextFont(int font) {
    Text().font = static_cast<int16_t>(font);
}
void TbTextSize(int size) {
    Text().size = static_cast<int16_t>(size);
}
void TbTextFace(TextFace face) {
    Text().face = face;
}
void TbTextMode(TransferMode mode) {
    Text().mode = mode;
}

constinit Trap<FontInfo()> GetFontInfoTrap(GetFontInfoItself);

FontInfo TbGetFontInfo() {
    return GetFontInfoTrap();
}

void TbDrawText(std::string_view text) {
    // Empty text stops here, so a replaced procedure is not called for it.
    if (!text.empty()) CurrentProcs().text(text);
}

int TbTextWidth(std::string_view text) {
    return TextMeasurer(Text()).Width(text);
}

int TbCharWidth(char character) {
    return TextMeasurer(Text()).Width(character);
}

std::vector<int> TbMeasureTextWidths(std::string_view text) {
    const TextMeasurer measurer(Text());
    // One offset more than there are characters: widths 5, 7 and 6 give 0, 5, 12, 18, and empty
    // text gives just 0.
    std::vector<int> offsets{0};
    offsets.reserve(text.size() + 1);
    for (const char character : text) offsets.push_back(offsets.back() + measurer.Width(character));
    return offsets;
}

int16_t TbGetFNum(PStringView name) {
    // An unknown name gives the system font's number, so the result alone does not show whether
    // the font exists.
    return FontNumberOf(name).value_or(kSystemFont);
}

PString255 TbGetFontName(int font) {
    return FontNameOf(static_cast<int16_t>(font));
}

}  // namespace kz
