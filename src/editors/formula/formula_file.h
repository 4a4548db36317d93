// Formula files: the text of a formula, which is tokenized again when it is loaded, so that a file
// names fields and commands as the user reads them. All numbers are big-endian:
//
//   s16        the text's length n, 0 to 32767
//   n bytes    the text, Mac Roman
//
// Bytes after the text are ignored.
#pragma once

#include <string>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz {

// The type under which the editors that sort and compute offer formula files.
constexpr FourCharCode kFormulaFileType = "TFRM"_code;

// The text is cut to the longest length that the count can hold.
ByteVector EncodeFormulaFile(std::string_view text);
// Fails with kEndOfFile for a file shorter than its count says, and kIoError for a negative count.
ResultOr<std::string> DecodeFormulaFile(ByteSpan bytes);

// Replaces the file by writing aside and renaming, so that a failure leaves the old one whole.
[[nodiscard]] ResultCode SaveFormulaFile(const std::string& path, std::string_view text);
// Leaves `text` as it was when the file cannot be read or decoded.
[[nodiscard]] ResultCode LoadFormulaFile(const std::string& path, std::string& text);

}  // namespace kz
