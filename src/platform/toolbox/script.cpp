/*
 * Answers script questions for a system with Roman alone, so most of the routines return
 * constants. The parts that do work are case conversion between handles and the user's number,
 * date and time formats. Those are translated from the host's locale into single Mac Roman
 * characters and an order of day, month and year.
 */
#include "platform/toolbox/script.h"

#include <string>
#include <utility>

#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

// The separators that Mac Roman lacks are kinds of space.
char SeparatorFrom(const std::string& utf8, char whenEmpty) {
    // Only the first character is kept, and a separator that Mac Roman cannot express becomes a
    // space.
    if (utf8.empty()) return whenEmpty;
    return Utf8ToMacRomanExactly(utf8).value_or(" ").front();
}

// Takes apart a format such as "%d.%m.%Y". One that is not three plain numbers changes nothing.
void ReadDateFormat(std::string_view format, InternationalFormats& formats) {
    constexpr std::pair<std::string_view, DateOrder> kOrders[] = {
        {"mdy", DateOrder::MonthDayYear}, {"dmy", DateOrder::DayMonthYear},
        {"ymd", DateOrder::YearMonthDay}, {"myd", DateOrder::MonthYearDay},
        {"dym", DateOrder::DayYearMonth}, {"ydm", DateOrder::YearDayMonth},
    };
    if (format == "%F") format = "%Y-%m-%d";
    // Eight characters put the field letters at 1, 4 and 7 and the first separator at 2.
    // "%d.%m.%Y" gives "dmy" once lowercased, hence DayMonthYear and '.'. Letters that match no
    // order leave the defaults.
    if (format.size() != std::string_view("%d.%m.%Y").size()) return;
    std::string fields = {format[1], format[4], format[7]};
    TbLowercaseText(fields);
    for (const auto& [letters, order] : kOrders) {
        if (fields != letters) continue;
        formats.dateOrder = order;
        formats.dateSeparator = format[2];
    }
}

InternationalFormats ReadHostFormats() {
    const host::LocaleFormats locale = host::UserLocaleFormats();
    InternationalFormats formats;
    formats.decimalPoint = SeparatorFrom(locale.decimalPoint, '.');
    // The fallback must differ from the decimal point, so a decimal comma gets a period here.
    formats.thousandsSeparator =
        SeparatorFrom(locale.thousandsSeparator, formats.decimalPoint == ',' ? '.' : ',');
    ReadDateFormat(locale.dateFormat, formats);
    formats.twentyFourHours = locale.timeFormat.find_first_of("rIl") == std::string::npos;
    return formats;
}

}  // namespace

int32_t TbGetScriptManagerVariable(ScriptVariable variable) {
    return variable == ScriptVariable::ScriptCount ? 1 : kRomanScript;
}

CharacterByte TbCharByte(std::string_view, int32_t) {
    return CharacterByte::Single;
}

bool TbIsCharBoundary(std::string_view, int32_t) {
    return true;
}

namespace {
int16_t SystemDirection = kLeftToRight;
}  // namespace

int16_t TbGetSysJust() {
    return SystemDirection;
}

void TbSetSysJust(int16_t direction) {
    SystemDirection = direction;
}

ScriptCode TbFontToScript(int16_t) {
    return kRomanScript;
}

void TbKeyScript(ScriptCode) {}

ResultCode TbTransliterateText(Handle source, Handle destination, uint16_t target, int32_t) {
    // Without the case flags, only the writing system is left to compare.
    const int writingSystem = target & ~(kTransliterateToUpper | kTransliterateToLower);
    if (writingSystem > kTransliterateToNative) return kBadParameter;
    const int32_t size = TbGetHandleSize(source);
    if (TbMemError() != kNoError) return TbMemError();
    if (const ResultCode code = TbSetHandleSize(destination, size)) return code;
    // Both handles are dereferenced after the resize, since blocks may move. The case change then
    // works on the copy, and the source stays as it was.
    TbBlockMove(*source, *destination, size);

    const std::span text(BlockAs<char>(destination), size);
    if ((target & kTransliterateToUpper) != 0) TbUppercaseText(text);
    if ((target & kTransliterateToLower) != 0) TbLowercaseText(text);
    return kNoError;
}

const InternationalFormats& TbIUGetIntl() {
    // The static keeps the first reading, so a later change of locale is not seen.
    static const InternationalFormats formats = ReadHostFormats();
    return formats;
}

}  // namespace kz
