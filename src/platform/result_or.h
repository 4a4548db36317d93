// What a call that can fail gives back: a value, or the code that says why there is none.
#pragma once

#include <utility>

#include "platform/result_code.h"

namespace kz {

// For returning a failure from a function whose value may itself be a number.
struct Failure {
    ResultCode code;
};

// `return size;` or `return Failure{kIoError};`, then `const auto [code, size] = file.Size();`.
// After a failure the value is T's default.
template <typename T>
struct [[nodiscard]] ResultOr {
    ResultCode code = kNoError;
    T value{};

    ResultOr(T result) : value(std::move(result)) {}
    ResultOr(Failure failure) : code(failure.code) {}

    [[nodiscard]] bool Ok() const { return code == kNoError; }
};

}  // namespace kz
