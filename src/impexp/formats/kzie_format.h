// The engine's own interchange file: every value a column holds, pictures and BLOBs included,
// without conversion to text.
//
//   offset  size  content
//   0       4     'KZIE'
//   4       4     the engine's version code; not read back
//   8       4     65537, the layout's version
//   12      1     1 when the numbers inside the value blocks are little-endian, 0 big-endian
//   13      1     0; not read back
//   14      4     number of records
//   18      2     number of columns n
//   20            per column: its title as a length byte and the characters, its type in 16 bits
//   then          per record: a 4-byte length L, then L bytes of values in the value stream form,
//                 one for each column in order
//
// The header's numbers and the block lengths are big-endian. Readers never read past the end of
// their bytes and keep the records before any damage. Nothing here yields.
#pragma once

#include <string>
#include <vector>

#include "db/files/fields.h"
#include "impexp/formats/spreadsheet_formats.h"
#include "language/values/value_cell.h"

namespace kz {

struct KzieColumn {
    std::string title;
    FieldType type = FieldType::Alpha;
};

using ValueRow = std::vector<OwnedValue>;

// Appends the whole file. kMemoryFull, with `out` unusable, when a value cannot be streamed.
[[nodiscard]] ResultCode EncodeKzieFile(const std::vector<KzieColumn>& columns,
                                        const std::vector<ValueRow>& rows, std::string& out);

struct DecodedKzieFile {
    std::vector<KzieColumn> columns;
    std::vector<ValueRow> rows;
    // kNotThisFormat, or kEndOfFile when a block is cut short or longer than what is left, at the
    // 1-based record `damagedRecord`; 0 for the header.
    ResultCode code = kNoError;
    int32_t damagedRecord = 0;
};

// A header that declares more records than there are blocks gives the blocks there are. A value
// missing from a short block is undefined.
DecodedKzieFile DecodeKzieFile(ByteSpan bytes);

}  // namespace kz
