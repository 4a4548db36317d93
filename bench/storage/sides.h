// The cases, once for each side. All but the first work on the file that the first has left.
#pragma once

#include "bench/benchmark.h"

namespace kz::bench {

namespace engine {
Run Insert();
Run Lookup();
Run Range();
Run Sort();
Run Scan();
}  // namespace engine

namespace sqlite {
Run Insert();
Run Lookup();
Run Range();
Run Sort();
Run Scan();
}  // namespace sqlite

}  // namespace kz::bench
