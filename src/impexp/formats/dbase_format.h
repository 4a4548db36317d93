// dBASE table files, version 3: a header of field descriptors, then records of fixed width.
// Numbers in the header are little-endian. Names and texts are in the Windows character set in
// the file, as its header's byte 29 says, and in the engine's here. Readers never read past the
// end of their bytes and keep the records before any damage. Nothing here yields.
#pragma once

#include <string>
#include <vector>

#include "db/files/fields.h"
#include "foundation/date.h"
#include "impexp/formats/spreadsheet_formats.h"

namespace kz {

struct DbaseColumn {
    std::string name;
    FieldType type = FieldType::Alpha;
    // In bytes, 1 to 255.
    int16_t width = 0;
    int16_t decimals = 0;
};

// The descriptor a column of the type gets on export; an alpha column takes `alphaLength`.
DbaseColumn DbaseColumnFor(std::string_view title, FieldType type, int16_t alphaLength);

// Appends the whole file. Values are the engine's texts of their type (dates, booleans and numbers
// as the language writes them). A real column of no decimals gets those its values need.
// kBadParameter, with `out` unusable, when a number does not fit its width, for a number cut short
// would be a different number.
[[nodiscard]] ResultCode EncodeDbaseFile(const std::vector<DbaseColumn>& columns,
                                         const std::vector<TransferRow>& rows, Date today,
                                         std::string& out);

struct DecodedDbaseFile {
    std::vector<DbaseColumn> columns;
    // Live records only; a deleted one is passed over.
    DecodedFile file;
};

// `file.damagedLine` is the 1-based record that is cut short or the header's line 0.
DecodedDbaseFile DecodeDbaseFile(ByteSpan bytes);

}  // namespace kz
