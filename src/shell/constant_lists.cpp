/*
 * Turns the constant lists in the open resource files into named constants. LoadConstantLists
 * walks the files in search order and decodes each list it accepts into strings.
 * DefineConstantFromItem then splits a string at its colons, has the value converted by its type
 * letter and registers it with the list's id and the item's number.
 */
#include "shell/constant_lists.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "db/files/structure_file.h"
#include "language/code/vocabulary.h"
#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"
#include "language/values/value_cell.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr FourCharCode kConstantListType = "KZK#"_code;
constexpr size_t kMaxFixedStringLength = 80;

// The value's first '.', or when it has none its first ',', is the system's decimal separator.
OwnedValue RealConstant(std::string value) {
    // With a comma as the system's separator, "3.14" becomes "3,14" before it is converted. In
    // "1,234.5" the full stop is the one replaced, since it is looked for first.
    size_t point = value.find('.');
    if (point == std::string::npos) point = value.find(',');
    if (point != std::string::npos) value[point] = CurrentFormatSettings.decimalSeparator;
    double number = 0;
    static_cast<void>(TextToReal(value, number));
    return OwnedValue::OfReal(number);
}

OwnedValue ConstantValue(std::string_view value, char typeLetter) {
    switch (std::tolower(static_cast<unsigned char>(typeLetter))) {
        case 'r': return RealConstant(std::string(value));
        case 's':
            return OwnedValue::OfFixedString(value.substr(0, kMaxFixedStringLength),
                                             value.size() + 1);
        case 't': return OwnedValue::OfText(value);
        // The letters i and l arrive here like any unknown letter, so no letter is refused.
        default: return OwnedValue::OfLongint(PStringToLong(PString255(value)));
    }
}

void DefineConstantsOfList(Handle list, int16_t listId) {
    const std::vector<std::string> items = DecodeStringList(HandleBytes(list));
    for (size_t item = 0; item < items.size(); ++item)
        DefineConstantFromItem(items[item], listId, static_cast<int16_t>(item + 1));
}

}  // namespace

void DefineConstantFromItem(std::string_view item, int16_t listId, int16_t itemNumber) {
    const size_t nameEnd = item.find(':');
    if (nameEnd == std::string_view::npos) return;
    const std::string_view name = item.substr(0, std::min(nameEnd, kMaxConstantNameLength));
    std::string_view value = item.substr(nameEnd + 1);
    char typeLetter = 'l';
    // "Pi:3.14:r" gives the name Pi, the value 3.14 and the letter r, while "Max:10" keeps the
    // letter l. The value ends at the second colon, so it cannot contain one itself.
    if (const size_t valueEnd = value.find(':'); valueEnd != std::string_view::npos) {
        typeLetter = valueEnd + 1 < value.size() ? value[valueEnd + 1] : 'l';
        value = value.substr(0, valueEnd);
    }
    DefineConstant(PString255(name), ConstantValue(value, typeLetter), listId, itemNumber);
}

void LoadConstantLists() {
    const CurrentResFileScope restore;
    if (StructureResourceFile != kNoResFile) ResFileUseFile(StructureResourceFile);
    std::vector<ResourceId> read;
    for (const ResFileRef file : ResFileSearchOrder()) {
        const CurrentResFileScope inFile(file);
        const int count = ResFileCount1Resources(kConstantListType);
        for (int index = 1; index <= count; ++index) {
            const Handle list = ResFileGet1IndResource(kConstantListType, index);
            if (list == nullptr) continue;
            const ResourceId id = ResFileGetResInfo(list).id;
            if (id < kAlwaysReadConstantList) {
                // The ids are remembered across files: once a list 200 has been read, a list 200
                // in a later file is passed over whole, even if its items differ.
                if (std::ranges::find(read, id) != read.end()) continue;
                read.push_back(id);
            }
            DefineConstantsOfList(list, id);
            ResFileMarkPurgeable(list);
        }
    }
}

}  // namespace kz
