#include "language/errors.h"

namespace kz {

int16_t ErrorVariable = 0;

}  // namespace kz
