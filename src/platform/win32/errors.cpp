/*
 * Holds the last error as one value for the whole program and translates file result codes into
 * it. Succeeded joins the two: it records a code's counterpart and tells the caller whether to go
 * on.
 */
#include "platform/win32/errors.h"

namespace kz::win32 {
namespace {

Error LastFailure = Error::None;

Error ErrorFor(ResultCode code) {
    switch (code) {
        case kNoError: return Error::None;
        case kFileNotFound: return Error::FileNotFound;
        case kFolderNotFound:
        case kNoSuchVolume: return Error::PathNotFound;
        case kTooManyOpenFiles: return Error::TooManyOpenFiles;
        case kFileLocked:
        case kPermissionDenied:
        case kNotOpenForWriting: return Error::AccessDenied;
        case kMemoryFull: return Error::NotEnoughMemory;
        case kVolumeLocked: return Error::WriteProtected;
        case kFileBusy:
        case kFileAlreadyOpen: return Error::SharingViolation;
        case kEndOfFile: return Error::EndOfFile;
        case kDiskFull: return Error::DiskFull;
        case kBadParameter:
        case kBadFilePosition: return Error::InvalidParameter;
        case kBadFileName: return Error::InvalidName;
        case kFileExists: return Error::AlreadyExists;
        // Codes without a counterpart above are reported as a device failure.
        default: return Error::DeviceFailure;
    }
}

}  // namespace

Error GetLastError() {
    return LastFailure;
}

void SetLastError(Error error) {
    LastFailure = error;
}

bool Succeeded(ResultCode code) {
    // Success is recorded too, as None, so a caller has to read GetLastError before its next file
    // call.
    SetLastError(ErrorFor(code));
    return code == kNoError;
}

}  // namespace kz::win32
