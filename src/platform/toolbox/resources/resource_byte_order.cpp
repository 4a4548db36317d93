/*
 * Converts a resource between file order and memory order, choosing the converter by type: the
 * built-in types first, then the program's table, then the file's own procedure. Bytes of a type
 * that none of them takes stay as they are.
 */
#include "platform/toolbox/resources/resource_byte_order.h"

#include "platform/graphics/picture/picture.h"

namespace kz {
namespace {

ResourceFlipperProc programFlipper = nullptr;
std::span<const FourCharCode> programTypes;

bool ConvertStandardType(FourCharCode type, ByteSwapper resource) {
    switch (type) {
        case "STR#"_code: resource.Word(); return true;
        // The header's 10 bytes are 5 words.
        case "PICT"_code: resource.Words(kPictureHeaderSize / sizeof(int16_t)); return true;
        case "MBAR"_code: resource.All<int16_t>(); return true;
        case "clut"_code: SwapColorTable(resource); return true;
        default: return false;
    }
}

}  // namespace

void InstallResourceFlipper(ResourceFlipperProc flipper, std::span<const FourCharCode> types) {
    programFlipper = flipper;
    programTypes = types;
}

void SwapColorTable(ByteSwapper& table) {
    constexpr int kWordsPerEntry = 4;
    table.Long();  // seed
    table.Word();  // flags
    // The table holds the index of its last entry, not a count: 255 means 256 entries, so 1024
    // words follow.
    const int lastEntry = table.Word();
    table.Words((lastEntry + 1) * kWordsPerEntry);
}

void ConvertLayerResource(SwapDirection direction, FourCharCode type, MutableByteSpan data,
                          ResourceFileProc fileProc) {
    // Empty data stops here, so no converter has to cope with it.
    if (data.empty() || ConvertStandardType(type, {direction, data})) return;

    const auto listed = std::ranges::find(programTypes, type);
    if (programFlipper != nullptr && listed != programTypes.end()) {
        programFlipper(direction, listed - programTypes.begin(), data);
    } else if (fileProc != nullptr) {
        fileProc(direction, type, static_cast<int32_t>(data.size()), data.data());
    }
}

}  // namespace kz
