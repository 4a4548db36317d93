// The result codes of memory, file and resource calls. Codes that belong to one module are named
// in that module's header.
#pragma once

#include <cstdint>

namespace kz {

// 0 for success. Methods and plug-ins see these numbers, so they never change.
using ResultCode = int16_t;

constexpr ResultCode kNoError = 0;
constexpr ResultCode kDiskFull = -34;
constexpr ResultCode kNoSuchVolume = -35;
constexpr ResultCode kIoError = -36;
constexpr ResultCode kBadFileName = -37;
constexpr ResultCode kFileNotOpen = -38;
constexpr ResultCode kEndOfFile = -39;
constexpr ResultCode kBadFilePosition = -40;
constexpr ResultCode kTooManyOpenFiles = -42;
constexpr ResultCode kFileNotFound = -43;
constexpr ResultCode kFileLocked = -45;
constexpr ResultCode kVolumeLocked = -46;
constexpr ResultCode kFileBusy = -47;
constexpr ResultCode kFileExists = -48;
constexpr ResultCode kFileAlreadyOpen = -49;
constexpr ResultCode kBadParameter = -50;
constexpr ResultCode kBadFileReference = -51;
constexpr ResultCode kPermissionDenied = -54;
constexpr ResultCode kNotOpenForWriting = -61;
constexpr ResultCode kMemoryFull = -108;
constexpr ResultCode kEmptyHandle = -109;
constexpr ResultCode kStaleHandle = -111;
constexpr ResultCode kBlockLocked = -117;
constexpr ResultCode kFolderNotFound = -120;
constexpr ResultCode kUserCancelled = -128;
constexpr ResultCode kResourceNotFound = -192;
constexpr ResultCode kResourceFileNotFound = -193;

// "Not available in this engine".
constexpr ResultCode kNotAvailable = -9955;

}  // namespace kz
