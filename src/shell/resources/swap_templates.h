// Byte-swap templates: numbered descriptions of records, by which a block is converted between
// big-endian and memory order. Their text is resources/shell/byte_swap_templates.txt.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/toolbox/resources/resource_byte_order.h"

namespace kz {

constexpr ResultCode kSwapOverrun = -193;

struct SwapResult {
    // kSwapOverrun when the template describes more than the block holds. What fits is converted.
    ResultCode error = kNoError;
    size_t consumed = 0;
};

// Takes the templates from the resource 'Swap' 256. A file "ByteSwap.TXT" in the folder is used
// instead, and is moved into the current resource file if that can be written.
[[nodiscard]] ResultCode LoadSwapTemplates(int16_t folder);

// A template that does not exist, or a `fileOrder` that is native, leaves the block as it is.
SwapResult SwapBlockToNative(int templateNumber, MutableByteSpan data,
                             ByteOrder fileOrder = ByteOrder::Big);
SwapResult SwapBlockToFileOrder(int templateNumber, MutableByteSpan data,
                                ByteOrder fileOrder = ByteOrder::Big);
SwapResult SwapBlockByName(std::string_view templateName, MutableByteSpan data,
                           ByteOrder fileOrder = ByteOrder::Big);
SwapResult SwapBlockToFileOrderByName(std::string_view templateName, MutableByteSpan data,
                                      ByteOrder fileOrder = ByteOrder::Big);

// The same in the middle of a walk.
void SwapByTemplate(int templateNumber, ByteSwapper& block);

}  // namespace kz
