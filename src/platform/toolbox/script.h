// The script system and the user's formats. Roman is the only script installed: one byte to a
// character, written left to right.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

using ScriptCode = int16_t;
constexpr ScriptCode kRomanScript = 0;

enum class ScriptVariable : int16_t { ScriptCount = 4, SystemScript = 18, KeyboardScript = 22 };
int32_t TbGetScriptManagerVariable(ScriptVariable variable);

enum class CharacterByte : int16_t { First = -1, Single = 0, Second = 1 };
CharacterByte TbCharByte(std::string_view text, int32_t offset);
bool TbIsCharBoundary(std::string_view text, int32_t offset);

constexpr int16_t kLeftToRight = 0;
constexpr int16_t kRightToLeft = -1;
// The direction in which the system's text runs; left to right unless set otherwise.
int16_t TbGetSysJust();
void TbSetSysJust(int16_t direction);

ScriptCode TbFontToScript(int16_t font);
// Asks for a script's keyboard; with one script there is nothing to switch.
void TbKeyScript(ScriptCode script);

// A target is a writing system, to which one of the two case flags may be added.
constexpr uint16_t kTransliterateToRoman = 0;
constexpr uint16_t kTransliterateToNative = 1;
constexpr uint16_t kTransliterateToLower = 0x4000;
constexpr uint16_t kTransliterateToUpper = 0x8000;
// Gives `destination` the converted text. The writing systems of other scripts fail with
// kBadParameter. The mask chooses the kinds of character to convert, and Roman has only one.
[[nodiscard]] ResultCode TbTransliterateText(Handle source, Handle destination, uint16_t target,
                                             int32_t sourceMask);

enum class DateOrder : uint8_t {
    MonthDayYear = 0,
    DayMonthYear = 1,
    YearMonthDay = 2,
    MonthYearDay = 3,
    DayYearMonth = 4,
    YearDayMonth = 5,
};

struct InternationalFormats {
    char decimalPoint = '.';
    char thousandsSeparator = ',';
    DateOrder dateOrder = DateOrder::MonthDayYear;
    char dateSeparator = '/';
    char timeSeparator = ':';
    bool twentyFourHours = true;
};

// Read from the host's locale at the first call.
const InternationalFormats& TbIUGetIntl();

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline int32_t GetScriptVariable(ScriptVariable variable) {
    return TbGetScriptManagerVariable(variable);
}
inline CharacterByte GetCharacterByte(std::string_view text, int32_t offset) {
    return TbCharByte(text, offset);
}
inline bool IsCharacterBoundary(std::string_view text, int32_t offset) {
    return TbIsCharBoundary(text, offset);
}
inline int16_t GetSystemTextDirection() {
    return TbGetSysJust();
}
inline void SetSystemTextDirection(int16_t direction) {
    TbSetSysJust(direction);
}
inline ScriptCode FontToScript(int16_t font) {
    return TbFontToScript(font);
}
inline void SetKeyboardScript(ScriptCode script) {
    TbKeyScript(script);
}
[[nodiscard]] inline ResultCode TransliterateText(Handle source, Handle destination,
                                                  uint16_t target, int32_t sourceMask) {
    return TbTransliterateText(source, destination, target, sourceMask);
}
inline const InternationalFormats& GetInternationalFormats() {
    return TbIUGetIntl();
}

}  // namespace toolbox

}  // namespace kz
