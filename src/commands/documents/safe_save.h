// Replacing a document as a whole, so that a failure at any point leaves the old one as it was.
#pragma once

#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

// The bytes go into a new file beside the document, which is made durable and then takes the
// document's name. Relative paths are taken from the default folder. Fails with kFileLocked for a
// read-only document, and with the layer's codes; the new file is then removed. Does not yield.
[[nodiscard]] ResultCode SaveDocumentSafely(PStringView path, ByteSpan bytes);

}  // namespace kz
