// Picture values: a value of kind 10 that holds a picture of one of several formats and streams
// itself like the other values.
#pragma once

#include <cstdint>
#include <memory>

namespace kz {

class ValueBase;

// An empty picture value of the class for the stored picture kind (1 or 105, 2, 106), or null
// for any other kind.
std::unique_ptr<ValueBase> NewPictureValueOfKind(int32_t pictureKind);

}  // namespace kz
