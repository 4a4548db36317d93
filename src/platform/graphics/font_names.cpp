#include "platform/graphics/font_names.h"

#include <algorithm>
#include <array>

#include "platform/host/font_files.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

// Stand-ins, the best first.
using StandIns = std::array<std::string_view, 2>;
constexpr StandIns kSans = {"Liberation Sans", "DejaVu Sans"};
constexpr StandIns kSerif = {"Liberation Serif", "DejaVu Serif"};
constexpr StandIns kMono = {"Liberation Mono", "DejaVu Sans Mono"};

struct KnownFont {
    int16_t number;
    std::string_view name;
    const StandIns& standIns;
    bool isOffered;  // in font menus; the rest are only recognised
};

// The fonts that applications and pictures name, whether or not the host has them.
constexpr KnownFont kKnownFonts[] = {
    {kSystemFont, "System", kSans, true}, {kApplicationFont, "MS Sans Serif", kSans, true},
    {2, "New York", kSerif, false},       {3, "Geneva", kSans, false},
    {4, "Monaco", kMono, false},          {20, "Times", kSerif, false},
    {21, "Helvetica", kSans, false},      {22, "Courier", kMono, true},
    {1024, "Arial", kSans, true},         {1025, "Times New Roman", kSerif, true},
    {1026, "Courier New", kMono, true},
};

// The other fonts are numbered by a hash of their names.
constexpr int kFirstHashedNumber = 2048;
// Hashed numbers run from 2048 to 2048 + 14336 - 1 = 16383, clear of the fixed ones and within
// int16_t.
constexpr int kHashedNumbers = 14336;

struct NumberedFont {
    int16_t number;
    std::string name;
    bool isOffered = true;
};

bool SameName(std::string_view a, std::string_view b) {
    return TbEqualText(a, b);
}

// A taken number passes the name on to the next one, and after 16383 comes 2048 again. The loop
// ends only if some number is free, which the size limit in AllFonts ensures. When names clash,
// the numbers depend on the order in which they were added.
int16_t HashedNumber(std::string_view name, const std::vector<NumberedFont>& taken) {
    uint32_t hash = 2166136261;
    for (const uint8_t character : name) hash = (hash ^ character) * 16777619;
    for (;; ++hash) {
        const auto number = static_cast<int16_t>(kFirstHashedNumber + hash % kHashedNumbers);
        if (std::ranges::count(taken, number, &NumberedFont::number) == 0) return number;
    }
}

const KnownFont* FindKnown(std::string_view name) {
    const auto found = std::ranges::find_if(
        kKnownFonts, [&](const KnownFont& font) { return SameName(font.name, name); });
    return found == std::end(kKnownFonts) ? nullptr : found;
}

const std::vector<NumberedFont>& AllFonts() {
    static const std::vector<NumberedFont> fonts = [] {
        std::vector<NumberedFont> all;
        for (const KnownFont& font : kKnownFonts) {
            all.push_back({font.number, std::string(font.name), font.isOffered});
        }
        for (const std::string& family : host::InstalledFontFamilies()) {
            const std::optional<std::string> name = Utf8ToMacRomanExactly(family);
            // Left out are families whose names Mac Roman can't hold exactly, and known ones,
            // which keep their fixed numbers.
            if (!name || FindKnown(*name) || all.size() >= kHashedNumbers) continue;
            all.push_back({HashedNumber(*name, all), *name});
        }
        return all;
    }();
    return fonts;
}

// Compares in Mac Roman but answers with the host's own spelling of the family.
std::optional<std::string> FindInstalled(std::string_view name) {
    for (const std::string& family : host::InstalledFontFamilies()) {
        if (SameName(Utf8ToMacRoman(family), name)) return family;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int16_t> FontNumberOf(std::string_view name) {
    for (const NumberedFont& font : AllFonts()) {
        if (SameName(font.name, name)) return font.number;
    }
    return std::nullopt;
}

std::string FontNameOf(int16_t number) {
    // Both calls of AllFonts give the same static vector, so the iterators may be compared. A
    // number that is not in the list gives an empty name.
    const auto found = std::ranges::find(AllFonts(), number, &NumberedFont::number);
    return found == AllFonts().end() ? std::string() : found->name;
}

std::vector<std::string> FontFamilyNames() {
    std::vector<std::string> names;
    for (const NumberedFont& font : AllFonts()) {
        // Known fonts may be offered even when the host lacks them, since InstalledFamilyFor finds
        // a substitute.
        if (font.isOffered) names.push_back(font.name);
    }
    std::ranges::sort(names, [](const auto& a, const auto& b) { return TbCompareText(a, b) < 0; });
    return names;
}

std::string InstalledFamilyFor(std::string_view name) {
    if (auto family = FindInstalled(name)) return *family;
    const KnownFont* known = FindKnown(name);
    for (const std::string_view standIn : known ? known->standIns : kSans) {
        if (auto family = FindInstalled(standIn)) return *family;
    }
    const std::vector<std::string>& families = host::InstalledFontFamilies();
    return families.empty() ? std::string() : families.front();
}

}  // namespace kz
