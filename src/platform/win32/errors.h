// Why the last Win32 system call failed.
//
// The calls in this folder take and give text in the Windows character set, and paths as
// toolbox/paths.h describes them. Their handles own what they name: letting one go closes it.
#pragma once

#include <cstdint>

#include "platform/result_code.h"

namespace kz::win32 {

enum class Error : uint32_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    WriteProtected = 19,
    SharingViolation = 32,
    EndOfFile = 38,
    DiskFull = 39,
    InvalidParameter = 87,
    InvalidName = 123,
    ModuleNotFound = 126,
    AlreadyExists = 183,
    DeviceFailure = 1117,
};

Error GetLastError();
void SetLastError(Error error);

// Makes the counterpart of a file result code the last error; true for kNoError.
bool Succeeded(ResultCode code);

}  // namespace kz::win32
