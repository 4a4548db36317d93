// The text functions. Texts compare as the language compares them: by collation weight, so that
// letter case and accents do not matter to a search. A result longer than a text may be is
// refused before it is built, and the source is answered instead where a command says so.
#include <algorithm>
#include <cmath>
#include <string>

#include "commands/command_handlers.h"
#include "foundation/text/characters.h"
#include "foundation/text/number_text.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Handlers for the text commands, reached through the table that TextCommandHandlers gives out.
// Each reads its parameters as views or copies, builds its answer in a local string where it has
// to, and sets it as the command's result. Positions are 1-based in the language and 0-based in
// here; OffsetWithin, FindTextPosition and the handlers that take a position convert between the
// two. Finding and replacing both rest on FindCollated, which uses NextWithWeight to skip to
// places where a match could start. This limit is one below the longest text, so InsertText
// already refuses a result of exactly kMaxTextLength.
constexpr size_t kLongestResult = kMaxTextLength - 1;
// Applies when ReplaceText is called without a count.
constexpr int32_t kDefaultReplacements = 32000;
constexpr size_t kLongestNumberFormat = 80;
constexpr uint8_t kSharpS = 167;

// The first place from `start` up to `last` whose character weighs `first`; past `last` when
// there is none. Four at a time, since a search spends most of its time here.
size_t NextWithWeight(const uint8_t* characters, size_t start, size_t last, uint8_t first) {
    // Needs `last` to be a valid index of the characters. A `start` already past `last` comes back
    // unchanged, which callers take as not found.
    const uint8_t* const weights = kCollationWeights.data();
    constexpr size_t kUnrolled = 4;
    // A block is entered only if its fourth character is still within `last`. From 0 with `last`
    // 9, the blocks 0 to 3 and 4 to 7 are read here, and 8 and 9 by the loop below.
    for (; start + kUnrolled - 1 <= last; start += kUnrolled) {
        for (size_t step = 0; step < kUnrolled; ++step) {
            if (weights[characters[start + step]] == first) return start + step;
        }
    }
    while (start <= last && weights[characters[start]] != first) ++start;
    return start;
}

// 0-based; npos when absent or when the pattern is empty. Every text search of the language comes
// here, so the weights are compared straight from the table, a starting place by its first.
size_t FindCollated(std::string_view pattern, std::string_view text, size_t from = 0) {
    // The size test also keeps the subtraction for `last` from wrapping around, as sizes are
    // unsigned.
    if (pattern.empty() || pattern.size() > text.size()) return std::string_view::npos;
    const auto* const characters = reinterpret_cast<const uint8_t*>(text.data());
    const auto* const wanted = reinterpret_cast<const uint8_t*>(pattern.data());
    const uint8_t* const weights = kCollationWeights.data();
    const uint8_t first = weights[wanted[0]];
    // The last place where the pattern still fits: 3 for a pattern of 2 in a text of 5. Since no
    // start goes beyond it, the comparison below needs no check against the end of the text. A
    // `from` beyond it gives npos.
    const size_t last = text.size() - pattern.size();
    for (size_t start = NextWithWeight(characters, from, last, first); start <= last;
         start = NextWithWeight(characters, start + 1, last, first)) {
        // The first character's weight is known to match, so comparing begins at the second.
        size_t matched = 1;
        while (matched < pattern.size() &&
               weights[characters[start + matched]] == weights[wanted[matched]]) {
            ++matched;
        }
        if (matched == pattern.size()) return start;
    }
    return std::string_view::npos;
}

// Rounded; a real parameter too.
int64_t Whole(Frame frame, int index) {
    // Widened to 64 bits so that callers can subtract 1 from the lowest longint, or add to the
    // highest, without overflow.
    return GetParamLong(frame, index);
}

// The format parameter is read in two ways: as a number for dates and times, as a text for reals.
// Whole numbers ignore it, and a value of a type not listed leaves the result unset.
void ConvertValueToText(Frame frame) {
    const ValueCell& value = GetParamValue(frame, parameters::ConvertToText::kValue);
    const auto code = static_cast<int16_t>(
        GetOptionalParamLong(frame, parameters::ConvertToText::kFormat).value_or(0));
    switch (value.type) {
        case ValueType::Date: return SetResultText(frame, DateToText(value.date, code));
        case ValueType::Time: return SetResultText(frame, TimeToText(value.time, code));
        case ValueType::Longint:
        case ValueType::Integer:
            return SetResultText(
                frame, LongToPString(GetParamLong(frame, parameters::ConvertToText::kValue)));
        case ValueType::Real: {
            // For a real the format counts only when it is a text. A number given there is passed
            // over, and the real is shown as RealToText writes it.
            const std::optional<std::string_view> format =
                HasParam(frame, parameters::ConvertToText::kFormat) &&
                        GetParamValue(frame, parameters::ConvertToText::kFormat).IsText()
                    ? GetOptionalParamText(frame, parameters::ConvertToText::kFormat)
                    : std::nullopt;
            if (!format) return SetResultText(frame, RealToText(value.real));
            return SetResultText(frame,
                                 FormatNumber(value.real, format->substr(0, kLongestNumberFormat)));
        }
        default: return;
    }
}

void ExtractSubstring(Frame frame) {
    const std::string_view source = GetParamText(frame, parameters::ExtractSubstring::kSource);
    // A start below 1 becomes 1 without shortening the count: start -3 with count 2 gives the
    // first two characters.
    const int64_t start = std::max<int64_t>(Whole(frame, parameters::ExtractSubstring::kStart), 1);
    int64_t count = HasParam(frame, parameters::ExtractSubstring::kCount)
                        ? Whole(frame, parameters::ExtractSubstring::kCount)
                        : static_cast<int64_t>(source.size());
    // With a start of at least 1, this also answers an empty source. It keeps `start - 1` within
    // the source, where substr would otherwise throw.
    if (start > static_cast<int64_t>(source.size()) || count < 0) return SetResultText(frame, "");
    // Cut to what is left from the start on: for 5 characters, start 4 and count 10 give 2, which
    // are the characters at offsets 3 and 4.
    count = std::min<int64_t>(count, static_cast<int64_t>(source.size()) - start + 1);
    SetResultText(frame, source.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

// The engine's one-byte script: upper case takes the sharp s to "SS" as a capital has no partner.
void ConvertToUppercase(Frame frame) {
    std::string text;
    for (const char c : GetParamText(frame, parameters::ConvertToUppercase::kSource)) {
        if (static_cast<uint8_t>(c) == kSharpS)
            text += "ss";
        else
            text += c;
    }
    // Each sharp s has made the text one longer, so a source near the limit can outgrow it; the
    // excess is cut from the end. The minimum keeps resize from padding a shorter text.
    text.resize(std::min(text.size(), kMaxTextLength));
    toolbox::UppercaseText(text);
    SetResultText(frame, text);
}

void ConvertToLowercase(Frame frame) {
    std::string text(GetParamText(frame, parameters::ConvertToLowercase::kSource));
    toolbox::LowercaseText(text);
    SetResultText(frame, text);
}

void FindTextPosition(Frame frame) {
    const size_t found = FindCollated(GetParamText(frame, parameters::FindTextPosition::kPattern),
                                      GetParamText(frame, parameters::FindTextPosition::kSource));
    // A match at offset 0 answers 1, which leaves 0 to mean not found. An empty pattern answers 0
    // too.
    SetResultLong(frame, found == std::string_view::npos ? 0 : static_cast<int32_t>(found + 1));
}

void MeasureLength(Frame frame) {
    SetResultLong(
        frame, static_cast<int32_t>(GetParamText(frame, parameters::MeasureText::kSource).size()));
}

void GetFirstCharacterCode(Frame frame) {
    const std::string_view text = GetParamText(frame, parameters::GetCharacterCode::kSource);
    // The cast keeps codes above 127 positive where char is signed: byte 0xA7 gives 167, not -89.
    // An empty text gives 0, the same as a text that begins with character 0.
    SetResultLong(frame, text.empty() ? 0 : static_cast<uint8_t>(text.front()));
}

void MakeCharacter(Frame frame) {
    // Only the low byte counts: 321 gives 65, the letter A, and -1 gives 255.
    const char character =
        static_cast<char>(GetParamLong(frame, parameters::MakeCharacter::kCode) & 0xFF);
    SetResultText(frame, std::string_view(&character, 1));
}

// Keeps the 1-based position within the text, as an offset from 0.
size_t OffsetWithin(Frame frame, int index, std::string_view text) {
    // Position 1, and anything below it, gives 0. A position past the end gives the size of the
    // text, so an insertion there appends and a deletion there removes nothing.
    return static_cast<size_t>(
        std::clamp<int64_t>(Whole(frame, index) - 1, 0, static_cast<int64_t>(text.size())));
}

void InsertText(Frame frame) {
    const std::string_view source = GetParamText(frame, parameters::InsertText::kSource);
    const std::string_view insertion = GetParamText(frame, parameters::InsertText::kInsertion);
    // Too long a result is not cut: the source is answered unchanged.
    if (source.size() + insertion.size() > kLongestResult) return SetResultText(frame, source);
    const size_t at = OffsetWithin(frame, parameters::InsertText::kPosition, source);
    std::string result(source.substr(0, at));
    result.append(insertion).append(source.substr(at));
    SetResultText(frame, result);
}

void DeleteText(Frame frame) {
    const std::string_view source = GetParamText(frame, parameters::DeleteText::kSource);
    const size_t at = OffsetWithin(frame, parameters::DeleteText::kPosition, source);
    // The offset is never beyond the size, so the subtraction cannot wrap. For 6 characters,
    // position 5 and count 10 give offset 4 and a count of 2; a negative count deletes nothing.
    const size_t count = std::min<size_t>(
        static_cast<size_t>(std::max<int64_t>(Whole(frame, parameters::DeleteText::kCount), 0)),
        source.size() - at);
    std::string result(source.substr(0, at));
    result.append(source.substr(at + count));
    SetResultText(frame, result);
}

// A match is as long as the pattern: one character of the source to each of the pattern, as
// weights compare one to one.
void ReplaceText(Frame frame) {
    const std::string_view source = GetParamText(frame, parameters::ReplaceText::kSource);
    const std::string_view pattern = GetParamText(frame, parameters::ReplaceText::kPattern);
    const std::string_view replacement = GetParamText(frame, parameters::ReplaceText::kReplacement);
    // A negative count becomes 0, which skips the loop and gives back the source.
    int64_t remaining = HasParam(frame, parameters::ReplaceText::kCount)
                            ? std::max<int64_t>(Whole(frame, parameters::ReplaceText::kCount), 0)
                            : kDefaultReplacements;
    if (pattern.empty() || pattern.size() > source.size()) return SetResultText(frame, source);
    std::string result;
    size_t next = 0;
    // The length is tested before each search, so one replacement may carry the result past the
    // limit; the loop then stops and the final resize cuts it.
    while (remaining > 0 && result.size() <= kLongestResult) {
        const size_t found = FindCollated(pattern, source, next);
        if (found == std::string_view::npos) break;
        result.append(source.substr(next, found - next)).append(replacement);
        // The search goes on in the source behind the match, so matches do not overlap and
        // inserted text is never searched, even when the replacement contains the pattern.
        // Replacing "aa" by "b" in "aaa" gives "ba".
        next = found + pattern.size();
        --remaining;
    }
    result.append(source.substr(next));
    result.resize(std::min(result.size(), kMaxTextLength));
    SetResultText(frame, result);
}

// The length of the source stays the same: characters that would run past its end are dropped.
// Writing "XYZ" at 5 over "abcdef" gives "abcdXY". A position below 1 changes nothing, whereas
// InsertText takes it as 1.
void OverwriteText(Frame frame) {
    std::string result(GetParamText(frame, parameters::OverwriteText::kSource));
    const std::string_view characters = GetParamText(frame, parameters::OverwriteText::kCharacters);
    const int64_t position = Whole(frame, parameters::OverwriteText::kPosition);
    if (position >= 1) {
        for (size_t i = static_cast<size_t>(position - 1), from = 0;
             i < result.size() && from < characters.size(); ++i, ++from) {
            result[i] = characters[from];
        }
    }
    SetResultText(frame, result);
}

// A conversion that the layer refuses gives an empty text.
void ConvertCharacterSet(Frame frame) {
    const OwnedHandle source = GetParamTextHandle(frame, parameters::ConvertCharacterSet::kSource);
    // Starts empty and receives the converted text. Both handles belong to this function, and
    // `get` lends them to the calls below.
    const OwnedHandle converted(toolbox::NewHandle(0));
    if (source == nullptr || converted == nullptr || toolbox::GetHandleSize(source.get()) == 0) {
        return SetResultText(frame, "");
    }
    const auto target =
        static_cast<uint16_t>(GetParamLong(frame, parameters::ConvertCharacterSet::kTarget));
    if (toolbox::TransliterateText(source.get(), converted.get(), target,
                                   GetParamLong(frame, parameters::ConvertCharacterSet::kMask)) !=
        kNoError) {
        return SetResultText(frame, "");
    }
    SetResultTextFromHandle(frame, converted.get());
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ConvertToText, ConvertValueToText},
    {Command::ExtractSubstring, ExtractSubstring},
    {Command::ConvertToUppercase, ConvertToUppercase},
    {Command::ConvertToLowercase, ConvertToLowercase},
    {Command::FindTextPosition, FindTextPosition},
    {Command::MeasureText, MeasureLength},
    {Command::MakeCharacter, MakeCharacter},
    {Command::GetCharacterCode, GetFirstCharacterCode},
    {Command::InsertText, InsertText},
    {Command::DeleteText, DeleteText},
    {Command::ReplaceText, ReplaceText},
    {Command::OverwriteText, OverwriteText},
    {Command::ConvertCharacterSet, ConvertCharacterSet},
};

}  // namespace

// The span refers to a table with static storage, so callers may keep it.
std::span<const CommandHandlerEntry> TextCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
