// The byte order of resources in the layer's files.
//
// A file says whether its resources are big-endian or in memory order. Files made by
// TbCreateResFile are big-endian, and a resource is converted by type as it is read or written.
// kzbuild writes memory order, which is never converted. Either way, this is what a handle holds:
//
//   'STR#'          a native 16-bit count, then bytes
//   'PICT'          size and frame (the first 10 bytes) native, the rest big-endian
//   'clut'          native throughout: 32-bit seed, then 16-bit words
//   'MBAR'          native 16-bit words
//   types in the program's table (shell/resources/resource_flipper.h)
//                   native, as the program's flipper leaves them
//   any other type  as the file's own procedure leaves it, if the file has one; else the bytes as
//                   they were written. So 'MENU', 'CURS', 'PAT#', 'cicn', 'crsr', 'ppat', 'pltt'
//                   and the like are big-endian in memory too, and are read by their codecs.
#pragma once

#include <cstdint>
#include <span>

#include "platform/byte_swapper.h"
#include "platform/toolbox/resources.h"

namespace kz {

// Converts in place a resource whose type is entry `typeIndex` of the program's table.
using ResourceFlipperProc = void (*)(SwapDirection direction, size_t typeIndex,
                                     MutableByteSpan data);

// From the start-up record. The table must outlive the layer.
void InstallResourceFlipper(ResourceFlipperProc flipper, std::span<const FourCharCode> types);

// A file's converter for types of its own. Packages export one, hence the plain arguments.
using ResourceFileProc = void (*)(SwapDirection direction, FourCharCode type, int32_t length,
                                  uint8_t* data);

void TbSetResFileProc(ResourceFileRef file, ResourceFileProc convert);

void SwapColorTable(ByteSwapper& table);

// Converts a resource as the table above says. `fileProc` may be null.
void ConvertLayerResource(SwapDirection direction, FourCharCode type, MutableByteSpan data,
                          ResourceFileProc fileProc);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetResourceFileConverter(ResourceFileRef file, ResourceFileProc convert) {
    TbSetResFileProc(file, convert);
}

}  // namespace toolbox

}  // namespace kz
