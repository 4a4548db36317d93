// The catalogue of a shared configuration: what a server offers its clients, one entry a file.
//
//   header, 32 bytes   +0 0   +4 marker -1   +8 0   +12 number of entries   +16 sixteen zero bytes
//   entry, 272 bytes   +0 folder index on the client (3 for a file to fetch, 0 for one only noted)
//                      +4 use count   +8 file type   +12 creator
//                      +16 path on the server: 128 16-bit characters, ending with a zero
//
// Written in the writer's byte order; a reader that finds another marker, or a count that fits
// the file only when swapped, swaps the count and every number and character of the entries. Paths
// are relative to the server's configuration folder and separated by backslashes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz {

constexpr int32_t kFetchedFolderIndex = 3;
constexpr int32_t kNotedOnlyFolderIndex = 0;
constexpr size_t kCataloguePathCharacters = 128;

struct CatalogueEntry {
    int32_t folderIndex = kNotedOnlyFolderIndex;
    int32_t useCount = 0;
    FourCharCode type = 0;
    FourCharCode creator = 0;
    std::string path;  // One byte a character; longer paths are cut to 127.

    // What finds the entry in another list: the path, a full stop and the type.
    std::string Key() const;
    friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

ByteVector EncodeCatalogue(const std::vector<CatalogueEntry>& entries);
// kBadCatalogue when the bytes are too short for the count they give.
ResultOr<std::vector<CatalogueEntry>> DecodeCatalogue(ByteSpan bytes);
constexpr ResultCode kBadCatalogue = -1;

// The catalogue in a file: read whole, written aside and renamed. A missing file is created empty.
ResultOr<std::vector<CatalogueEntry>> ReadCatalogueFile(const std::string& hostPath);
[[nodiscard]] ResultCode WriteCatalogueFile(const std::string& hostPath,
                                            const std::vector<CatalogueEntry>& entries);

}  // namespace kz
