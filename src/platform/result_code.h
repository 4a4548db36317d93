// The result of every call that can fail: of memory, file and resource calls, of the class library
// and of interchange files. Codes that belong to one module are named in that module's header.
#pragma once

#include <cstdint>
#include <type_traits>

namespace kz {

// 0 for success, a negative code for a failure; a few calls answer a positive value that they
// name, such as the next chunk's identifier. Methods and plug-ins see these numbers, so they never
// change. The type is marked, so a caller that drops a result is told; one that has no use for it
// says why with DiscardResult.
class [[nodiscard]] ResultCode {
public:
    constexpr ResultCode() = default;
    constexpr ResultCode(int32_t code) : code_(code) {}
    constexpr operator int32_t() const { return code_; }

private:
    int32_t code_ = 0;
};

// Drops a result on purpose, with the reason at the call:
//   DiscardResult(TbCloseFile(file), "only read: closing it loses nothing");
template <typename T>
constexpr void DiscardResult(const T& result, const char* reason) {
    static_assert(std::is_same_v<T, ResultCode>, "only results are discarded this way");
    static_cast<void>(result);
    static_cast<void>(reason);
}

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
