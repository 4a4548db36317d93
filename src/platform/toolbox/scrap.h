// The scrap: the program's clipboard, holding data by four-character type. The program's
// clipboard callback (layer.h) carries it to and from the host; without one it stays private.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

constexpr ResultCode kNoSuchScrapType = -102;

struct ScrapInfo {
    int32_t size = 0;
    int32_t handle = 0;  // not 0 while there is something on the scrap
    int16_t count = 0;   // changes whenever the scrap does
    int16_t state = 0;
};

ScrapInfo& TbInfoScrap();
[[nodiscard]] ResultCode TbZeroScrap();
// Adds to the types already there.
[[nodiscard]] ResultCode TbPutScrap(FourCharCode type, ByteSpan data);
// The data's length or a negative result code. A destination is resized and filled.
int32_t TbGetScrap(Handle destination, FourCharCode type);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline ScrapInfo& GetScrapInfo() {
    return TbInfoScrap();
}
[[nodiscard]] inline ResultCode ClearScrap() {
    return TbZeroScrap();
}
[[nodiscard]] inline ResultCode PutScrap(FourCharCode type, ByteSpan data) {
    return TbPutScrap(type, data);
}
inline int32_t GetScrap(Handle destination, FourCharCode type) {
    return TbGetScrap(destination, type);
}

}  // namespace toolbox

}  // namespace kz
