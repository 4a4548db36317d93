// Converts resources between big-endian files and memory, by type and in place. Data that is too
// short for its layout is converted as far as it goes.
#pragma once

#include <span>

#include "platform/toolbox/resources/resource_byte_order.h"

namespace kz {

// For the layer's files: the types that the program converts, and the routine that does it.
std::span<const FourCharCode> ResourceTypeTable();
void ResourceFlipper(SwapDirection direction, size_t typeIndex, MutableByteSpan data);

// For the engine's own files; nothing happens unless `fileOrder` is big-endian. False when a type
// that is known only by its first letter has the wrong size.
bool ResConvertToNative(ByteOrder fileOrder, FourCharCode type, MutableByteSpan data);
bool ResConvertToFile(ByteOrder fileOrder, FourCharCode type, MutableByteSpan data);

// For the types that a byte-swap template describes, and 'SYNT'. Others are left alone.
void SwapByTemplateType(SwapDirection direction, FourCharCode type, MutableByteSpan data);

}  // namespace kz
