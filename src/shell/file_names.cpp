/*
 * Makes names that the system accepts and changes file extensions. MakeShortFileName maps the
 * characters if names must be short, cuts at the first full stop, shortens what is still too long
 * and last replaces forbidden characters. SetFileExtension strips the old extension before it adds
 * the new one.
 */
#include "shell/file_names.h"

#include <bitset>
#include <string>

#include "foundation/text/characters.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

namespace {

constexpr size_t kLongestShortNameSource = 79;
constexpr size_t kShortNameLength = 8;
constexpr FourCharCode kCharacterTableType = "TRIC"_code;

// Vowels, accented letters, and what a file name cannot hold.
bool IsDroppedFromShortName(uint8_t character) {
    static const std::bitset<256> dropped = [] {
        std::bitset<256> set;
        // Only capital vowels are in the set, so a lower-case one stays unless the character table
        // has changed it.
        for (const char letter : std::string_view("AEIOUY \\:?/*")) set.set(uint8_t(letter));
        for (const int code : {128, 129, 131, 133, 134, 203, 204, 205, 206}) set.set(code);
        for (int code = 229; code <= 244; ++code) set.set(code);
        return set;
    }();
    return dropped.test(character);
}

void MapThroughCharacterTable(std::string& text) {
    const Handle table = toolbox::GetResource(kCharacterTableType, 1);
    const std::span<uint8_t> map = HandleBytes(table);
    constexpr size_t kCharacterCount = 256;  // the table maps every byte
    // Any byte may serve as an index, so a table of fewer than 256 bytes is not used and the text
    // stays as it is.
    if (map.size() < kCharacterCount) return;
    for (char& character : text) character = static_cast<char>(map[uint8_t(character)]);
}

std::string ShortenedName(std::string copy) {
    if (TwoByteScript) {
        size_t length = std::min(copy.size(), kShortNameLength);
        // When the eighth byte is the first half of a two-byte character, the cut moves to seven
        // bytes so that the character is not split.
        if (length == kShortNameLength &&
            toolbox::GetCharacterByte(copy, kShortNameLength - 1) == CharacterByte::First) {
            --length;
        }
        return copy.substr(0, length);
    }
    std::erase_if(copy, [](char character) { return IsDroppedFromShortName(uint8_t(character)); });
    if (copy.size() <= kShortNameLength) return copy;
    unsigned sum = 0;
    for (const char character : copy) sum += uint8_t(character);
    copy.resize(kShortNameLength - 1);
    // The sum covers all the remaining characters, so names that share their first seven can still
    // differ. "TRANSMISSIONRECORDS" is reduced to "TRNSMSSNRCRDS", whose sum is 1030; 1030 % 95 +
    // 33 is 113, a 'q', and the result is "TRNSMSSq".
    copy += static_cast<char>(sum % 95 + 33);
    return copy;
}

}  // namespace

PString255 MakeShortFileName(PStringView name) {
    std::string copy(name.substr(0, kLongestShortNameSource));
    if (!LongFileNames) {
        if (TwoByteScript) {
            toolbox::UppercaseText(copy);
        } else {
            MapThroughCharacterTable(copy);
        }
    }
    if (const size_t stop = copy.find('.'); stop != std::string::npos) copy.resize(stop);
    std::string result;
    // A name that starts with a full stop has nothing before it, so its first eight characters are
    // used instead.
    if (copy.empty()) {
        result = std::string(name.substr(0, kShortNameLength));
    } else if (copy.size() <= kShortNameLength || LongFileNames) {
        result = copy;
    } else {
        result = ShortenedName(copy);
    }
    for (char& character : result) {
        if (std::string_view(" */:?\\").find(character) != std::string_view::npos) character = '_';
    }
    return PString255(result);
}

PString255 MakeShortFileNameWithExtension(PStringView name) {
    PString255 result = MakeShortFileName(name);
    if (const size_t stop = name.find('.'); stop != std::string_view::npos) {
        // Four characters are the full stop and three letters: "report.text" gives "report.tex".
        result.Append(name.substr(stop, 4));
    }
    return result;
}

void StripFileExtension(PStringRef name) {
    constexpr size_t kLongestExtension = 3;
    // A full stop in the name of a folder starts no extension.
    const size_t last = name.View().find_last_of(".\\/");
    if (last == std::string_view::npos || name[last] != '.') return;
    // "readme.txt" has three characters after the stop and becomes "readme"; "page.html" has four
    // and stays whole. A lone stop at the end is removed too.
    if (name.size() - last - 1 <= kLongestExtension) name.SetLength(last);
}

void SetFileExtension(PStringRef name, std::string_view extension) {
    StripFileExtension(name);
    if (name.size() + 1 + extension.size() > name.capacity()) return;
    name.Append('.');
    name.Append(extension);
}

}  // namespace kz
