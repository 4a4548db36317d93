// The cases, once for each side. All but the first work on the file that the first has left.
#pragma once

#include "bench/benchmark.h"

namespace kz::bench {

namespace engine {
Run Insert();
Run Lookup();
}  // namespace engine

namespace sqlite {
Run Insert();
Run Lookup();
}  // namespace sqlite

}  // namespace kz::bench
