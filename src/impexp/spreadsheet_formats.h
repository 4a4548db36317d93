// The files of the spreadsheet formats, DIF and SYLK, as rows of value texts in the engine's
// character set. Nothing here yields.
#pragma once

#include <string>
#include <vector>

#include "impexp/delimited_text.h"
#include "platform/result_code.h"

namespace kz {

// Appends the whole file. kNotAvailable for a format this engine does not write.
[[nodiscard]] ResultCode EncodeDifFile(const std::vector<TransferRow>& rows, std::string& out);
[[nodiscard]] ResultCode EncodeSylkFile(const std::vector<TransferRow>& rows, std::string& out);

// The records before any damage; the code says why reading stopped, if it did.
[[nodiscard]] ResultCode DecodeDifFile(ByteSpan bytes, std::vector<TransferRow>& rows);
[[nodiscard]] ResultCode DecodeSylkFile(ByteSpan bytes, std::vector<TransferRow>& rows);

}  // namespace kz
