// Between the engine's paths and the host's.
//
// An engine path is Mac Roman. The host's root is drive C:, and either slash separates names. A
// name that does not exist as written is looked up ignoring case. In a host name, bytes that Mac
// Roman cannot express appear as %XX, and the look-up finds the file again under that spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result_or.h"

namespace kz {

// Names a folder: the default one, the root of the only volume, or a working directory.
using VolumeRef = int16_t;
constexpr VolumeRef kDefaultVolume = 0;
constexpr VolumeRef kRootVolume = -1;

// Names a folder by itself; with 0 the volume reference beside it decides.
using DirectoryId = int32_t;
constexpr DirectoryId kRootDirectory = 2;

// The host path for a full path, or for one relative to the given folder. Nothing need exist
// there. Fails with kNoSuchVolume (another drive, a network path, an unknown reference),
// kFolderNotFound (an unknown directory) or kBadFileName (a zero byte).
ResultOr<std::string> HostPathOf(std::string_view path, VolumeRef volume = kDefaultVolume,
                                 DirectoryId directory = 0);

// "/home/ann/Café.KZB" gives "C:\home\ann\Café.KZB". A relative path is taken from the folder that
// the program was started in.
std::string EnginePathOf(std::string_view hostPath);
// The same, ending with a backslash.
std::string EngineFolderPathOf(std::string_view hostFolder);
std::string EngineNameOf(std::string_view hostName);

// A folder keeps its numbers for the whole run. Working directories can run out
// (kTooManyWorkingDirectories), after some thirty thousand different folders.
constexpr ResultCode kTooManyWorkingDirectories = -121;
ResultOr<VolumeRef> WorkingDirectoryOf(const std::string& hostFolder);
DirectoryId DirectoryIdOf(const std::string& hostFolder);

// The folder of kDefaultVolume, which is Win32's current directory too. A host path.
const std::string& DefaultFolder();
// Fails with kFolderNotFound.
[[nodiscard]] ResultCode SetDefaultFolder(const std::string& hostFolder);

// What follows the last full stop of the last name; empty when there is none.
std::string_view ExtensionOf(std::string_view path);

}  // namespace kz
