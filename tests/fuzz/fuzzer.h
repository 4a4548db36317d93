// Feeds a reader damaged variants of well-formed input. See README.md.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace kz::test {

// Calls `read` with the seeds, with the files in found/<name>/, and then with `rounds` mutations
// of them, the same ones on every run. With $KZ_FUZZ_SECONDS set it mutates at random for that
// long instead. Stops at the first input that fails the test.
void Fuzz(std::string_view name, std::vector<ByteVector> seeds,
          const std::function<void(ByteSpan input)>& read, int rounds = 1000);

}  // namespace kz::test
