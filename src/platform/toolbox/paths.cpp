/*
 * Translates paths between the engine and the host, and hands out the numbers by which folders can
 * be named. HostPathOf picks a base folder from a directory id or volume reference, then walks the
 * path name by name, matching each against the disk; EnginePathOf goes the other way without that
 * matching. One object, created on first use, holds the default folder and both number tables, so
 * BaseFolder can turn the numbers issued by WorkingDirectoryOf and DirectoryIdOf back into
 * folders.
 */
#include "platform/toolbox/paths.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kHostRoot = "/";
// A drive is a letter and a colon.
constexpr size_t kDriveLength = 2;

// Working directories count down from here, clear of the numbers that real volumes could have.
constexpr int kFirstWorkingDirectory = -256;
// This is -256 + 32768 = 32512, so the last folder, number 32511, gets reference -32767 and still
// fits VolumeRef.
constexpr size_t kMaxWorkingDirectories = kFirstWorkingDirectory - INT16_MIN;

// Numbers host folders from 0 in the order in which they are met.
class FolderNumbering {
public:
    size_t Size() const { return folders_.size(); }
    bool Contains(const std::string& folder) const { return numbers_.contains(folder); }

    int NumberOf(const std::string& folder) {
        // Size() is read before the folder is appended, so a new folder's number is its index in
        // folders_. Both containers must grow together and never shrink, or numbers already handed
        // out would name other folders.
        const auto [entry, added] = numbers_.try_emplace(folder, static_cast<int>(Size()));
        if (added) folders_.push_back(folder);
        return entry->second;
    }

    ResultOr<std::string> Folder(int64_t number, ResultCode whenUnknown) const {
        // The cast turns a negative number into a huge one, so one comparison rejects both ends:
        // directory id 1 arrives here as 1 - 2 = -1 and fails.
        if (static_cast<uint64_t>(number) >= Size()) return Failure{whenUnknown};
        return folders_[number];
    }

private:
    std::vector<std::string> folders_;
    std::unordered_map<std::string, int> numbers_;
};

struct KnownFolders {
    // The root takes number 0 first, which makes its directory id exactly kRootDirectory.
    KnownFolders() { directories.NumberOf(std::string(kHostRoot)); }

    std::string defaultFolder = host::StartingFolder();
    FolderNumbering directories;
    FolderNumbering workingDirectories;
};

KnownFolders& Known() {
    static KnownFolders known;
    return known;
}

// A non-zero directory wins and the volume is then ignored. Working directories are counted down
// from -256: reference -258 becomes number 2, while 5 becomes -261 and fails with kNoSuchVolume.
ResultOr<std::string> BaseFolder(VolumeRef volume, DirectoryId directory) {
    if (directory != 0) {
        return Known().directories.Folder(int64_t{directory} - kRootDirectory, kFolderNotFound);
    }
    if (volume == kDefaultVolume) return DefaultFolder();
    if (volume == kRootVolume) return std::string(kHostRoot);
    return Known().workingDirectories.Folder(kFirstWorkingDirectory - volume, kNoSuchVolume);
}

// The names of a path, without the empty ones and ".".
std::vector<std::string_view> SplitNames(std::string_view path, std::string_view separators) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find_first_of(separators));
        if (!name.empty() && name != ".") names.push_back(name);
        path.remove_prefix(std::min(name.size() + 1, path.size()));
    }
    return names;
}

// The name as written when that exists or nothing like it does.
std::string LookUp(const std::string& folder, std::string_view name) {
    std::string asWritten = host::JoinPath(folder, MacRomanToUtf8(name));
    if (host::Exists(asWritten)) return asWritten;
    // Entries are compared by their engine spelling, so a name holding %XX finds its file. The
    // first match in listing order wins.
    for (const std::string& entry : host::Files().List(folder).value) {
        if (TbEqualString(EngineNameOf(entry), name, LetterCase::Ignore, Diacritics::Respect)) {
            return host::JoinPath(folder, entry);
        }
    }
    return asWritten;
}

bool HasDrive(std::string_view path) {
    if (path.size() < kDriveLength || path[kDriveLength - 1] != ':') return false;
    const uint8_t letter = MacRomanUpper(path[0]);
    return letter >= 'A' && letter <= 'Z';
}

}  // namespace

ResultOr<std::string> HostPathOf(std::string_view path, VolumeRef volume, DirectoryId directory) {
    if (path.find('\0') != std::string_view::npos) return Failure{kBadFileName};
    if (path.starts_with("\\\\")) return Failure{kNoSuchVolume};
    const bool hasDrive = HasDrive(path);
    if (hasDrive && MacRomanUpper(path[0]) != 'C') return Failure{kNoSuchVolume};
    if (hasDrive) path.remove_prefix(kDriveLength);

    // A drive makes the path full even without a slash, so "C:a" is taken from the root. An empty
    // path is relative and gives the base folder itself.
    const bool isFull = hasDrive || path.find_first_of(kSeparators) == 0;
    auto result = isFull ? BaseFolder(kRootVolume, 0) : BaseFolder(volume, directory);
    if (!result.Ok()) return result;
    for (const std::string_view name : SplitNames(path, kSeparators)) {
        // Each name is looked up in the folder found so far, so a wrong case high up is corrected
        // before the names below it are tried.
        result.value = name == ".." ? host::ParentFolder(result.value) : LookUp(result.value, name);
    }
    return result;
}

std::string EngineNameOf(std::string_view hostName) {
    if (hostName.find('\\') == std::string_view::npos) {
        if (auto name = Utf8ToMacRomanExactly(hostName)) return *name;
    }
    std::string name;
    while (!hostName.empty()) {
        // TakeUtf8Character shortens hostName, so the difference in length gives the bytes it
        // took, which are escaped when Mac Roman lacks the character. A backslash is escaped too,
        // since it would read as a separator.
        const std::string_view before = hostName;
        const std::optional<uint8_t> byte = UnicodeToMacRoman(TakeUtf8Character(hostName));
        if (byte && *byte != '\\') {
            name += static_cast<char>(*byte);
        } else {
            AppendPercentEscaped(name, before.substr(0, before.size() - hostName.size()));
        }
    }
    return name;
}

std::string EnginePathOf(std::string_view hostPath) {
    const std::string absolute = hostPath.starts_with('/')
                                     ? std::string(hostPath)
                                     : host::JoinPath(host::StartingFolder(), hostPath);
    std::string names;
    for (const std::string_view name : SplitNames(absolute, "/")) {
        if (name != "..") {
            names.append("\\").append(EngineNameOf(name));
        } else if (!names.empty()) {
            // EngineNameOf escapes backslashes, so the last one here starts the last name:
            // "/a/b/../c" goes from "\a\b" back to "\a" and ends as "C:\a\c". At the root, ".." is
            // dropped.
            names.erase(names.rfind('\\'));
        }
    }
    return "C:" + (names.empty() ? "\\" : names);
}

std::string EngineFolderPathOf(std::string_view hostFolder) {
    std::string path = EnginePathOf(hostFolder);
    if (!path.ends_with('\\')) path += '\\';
    return path;
}

ResultOr<VolumeRef> WorkingDirectoryOf(const std::string& hostFolder) {
    FolderNumbering& known = Known().workingDirectories;
    if (known.Size() == kMaxWorkingDirectories && !known.Contains(hostFolder)) {
        return Failure{kTooManyWorkingDirectories};
    }
    return static_cast<VolumeRef>(kFirstWorkingDirectory - known.NumberOf(hostFolder));
}

DirectoryId DirectoryIdOf(const std::string& hostFolder) {
    return kRootDirectory + Known().directories.NumberOf(hostFolder);
}

const std::string& DefaultFolder() {
    return Known().defaultFolder;
}

ResultCode SetDefaultFolder(const std::string& hostFolder) {
    if (!host::IsFolder(hostFolder)) return kFolderNotFound;
    Known().defaultFolder = hostFolder;
    return kNoError;
}

std::string_view ExtensionOf(std::string_view path) {
    // Slashes are searched for along with the full stop, so one in a folder's name does not count:
    // "a.b\c" has no extension.
    const size_t last = path.find_last_of(".\\/");
    if (last == std::string_view::npos || path[last] != '.') return {};
    return path.substr(last + 1);
}

}  // namespace kz
