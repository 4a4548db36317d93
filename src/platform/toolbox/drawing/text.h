// Text in the current port. It is Mac Roman; control characters have no ink and, but for the tab,
// no width.
#pragma once

#include <span>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/font_names.h"
#include "platform/pstring.h"
#include "platform/toolbox/traps.h"

namespace kz {

void TbTextFont(int font);
void TbTextSize(int size);
void TbTextFace(TextFace face);
void TbTextMode(TransferMode mode);
FontInfo TbGetFontInfo();
extern Trap<FontInfo()> GetFontInfoTrap;

// These start at the pen, which is on the baseline, and move it past the text.
void TbDrawText(std::string_view text);
inline void TbDrawString(PStringView text) {
    TbDrawText(text);
}

int TbTextWidth(std::string_view text);
inline int TbStringWidth(PStringView text) {
    return TbTextWidth(text);
}
int TbCharWidth(char character);
// The offset of each character and, last, of the end of the text.
std::vector<int> TbMeasureTextWidths(std::string_view text);

// 0, which is also the system font, for an unknown name.
int16_t TbGetFNum(PStringView name);
// Empty for an unknown number.
PString255 TbGetFontName(int font);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetTextFont(int font) {
    TbTextFont(font);
}
inline void SetTextSize(int size) {
    TbTextSize(size);
}
inline void SetTextFace(TextFace face) {
    TbTextFace(face);
}
inline void SetTextMode(TransferMode mode) {
    TbTextMode(mode);
}
inline FontInfo GetFontInfo() {
    return TbGetFontInfo();
}
inline void DrawText(std::string_view text) {
    TbDrawText(text);
}
inline void DrawString(PStringView text) {
    TbDrawString(text);
}
inline int TextWidth(std::string_view text) {
    return TbTextWidth(text);
}
inline int StringWidth(PStringView text) {
    return TbStringWidth(text);
}
inline int CharacterWidth(char character) {
    return TbCharWidth(character);
}
inline std::vector<int> MeasureTextWidths(std::string_view text) {
    return TbMeasureTextWidths(text);
}
inline int16_t GetFontNumber(PStringView name) {
    return TbGetFNum(name);
}
inline PString255 GetFontName(int font) {
    return TbGetFontName(font);
}

}  // namespace toolbox

}  // namespace kz
