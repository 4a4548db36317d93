// How this folder reads the resources that it decodes into records of its own.
#pragma once

#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {

// Empty when there is no such resource. Good until the next allocation of a handle.
inline ByteSpan ResourceBytes(FourCharCode type, int id) {
    const Handle resource = TbGetResource(type, static_cast<ResourceId>(id));
    return resource ? HandleBytes(resource) : ByteSpan();
}

}  // namespace kz
