// Pictures by URL: pages never embed a picture but name it under "/KZimg/", and the browser asks
// for each in a request of its own. Also the names that pages give their inputs, which the posted
// forms come back with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

// A URL that names no picture.
constexpr ResultCode kNoPictureSegment = -109;

// The text after `position` up to the next "/", and `position` moved onto that "/"; the rest at
// the end of the URL. A URL that starts with "/" gives its first segment.
std::string NextUrlSegment(std::string_view url, size_t& position);
std::string_view RestOfUrl(std::string_view url, size_t position);

// "KZField-" table "-" field.
std::string FormatFieldInputName(int table, int field);
// "KZVar-" (interprocess) or "KZVar." (process) and the name; the bare name when `raw`.
enum class NamePrefix : bool { With, Without };
std::string FormatVariableInputName(PStringView name, bool interprocess,
                                    NamePrefix prefix = NamePrefix::With);

// Never 0 and never the same twice in a run: appended to picture URLs so that browsers do not
// show a picture from their cache.
int32_t NextUniqueNumber();

enum class Cacheable : bool { No, Yes };
// A GIF reply of a picture ('PICT', converted) or of bytes already in GIF or JPEG form ('GIF ',
// 'JPEG'); a reply of length 0 without data. The data stays the caller's. Yields.
[[nodiscard]] ResultCode SendPictureReply(Handle data, Cacheable cacheable, FourCharCode kind);

// "/KZmap/KZVar.name?h,v": a click on the image map of a plug-in area, which gets it with the tick
// count. A variable that no plug-in area of the form shown shows takes no click. Answers 0: the
// browser is sent the page of the context again. Yields.
[[nodiscard]] ResultCode HandleMapClick(std::string_view url, size_t position, int32_t clickH,
                                        int32_t clickV);

}  // namespace kz
