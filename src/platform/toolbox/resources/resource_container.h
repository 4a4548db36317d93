// The format of the layer's resource files. Its own numbers are big-endian.
//
//   size  field
//   4     'KZRF'
//   1     version: 1, or 2 when the resources carry attributes
//   1     order of the resources' contents: 0 big-endian, 1 memory order
//   4     number of resources, and for each of them:
//   4       type
//   2       id
//   1 + n   name, length-prefixed
//   1       attribute bits (version 2 only)
//   4 + n   length and contents
//
// Nothing follows the last resource. A file is always read and replaced whole. A file whose
// resources have no attributes is written as version 1, as files were before attributes existed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/resources.h"

namespace kz {

struct StoredResource {
    FourCharCode type = 0;
    ResourceId id = 0;
    std::string name;
    ByteVector contents;
    uint8_t attributes = 0;
};

struct ResourceContainer {
    ByteOrder order = ByteOrder::Big;
    std::vector<StoredResource> resources;
};

ByteVector EncodeResourceContainer(const ResourceContainer& container);

// Nothing when the bytes are damaged or are no resource file.
std::optional<ResourceContainer> DecodeResourceContainer(ByteSpan bytes);

}  // namespace kz
