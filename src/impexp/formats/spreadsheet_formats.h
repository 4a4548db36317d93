// The files of the spreadsheet formats, DIF and SYLK, as rows of value texts in the engine's
// character set. Strings are quoted, and a quote inside one is written twice. Readers never read
// past the end of their bytes and keep the records before any damage. Nothing here yields.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "db/files/fields.h"
#include "impexp/formats/delimited_text.h"
#include "platform/result_code.h"

namespace kz {

// A reader's answer for a file of another format.
constexpr ResultCode kNotThisFormat = -1;

struct DecodedFile {
    std::vector<TransferRow> rows;
    // kEndOfFile when the file ends or breaks off before its end mark, at `damagedLine` (1-based).
    ResultCode code = kNoError;
    int32_t damagedLine = 0;
};

// Appends the whole file; `types` gives each column's type, which says whether its values are
// numbers. Text is written in the platform's character set and line ends.
void EncodeDifFile(const std::vector<TransferRow>& rows, std::span<const FieldType> types,
                   TextPlatform platform, std::string& out);
void EncodeSylkFile(const std::vector<TransferRow>& rows, std::span<const FieldType> types,
                    TextPlatform platform, std::string& out);

// The platform is that of the first line end.
DecodedFile DecodeDifFile(ByteSpan bytes);
DecodedFile DecodeSylkFile(ByteSpan bytes);

}  // namespace kz
