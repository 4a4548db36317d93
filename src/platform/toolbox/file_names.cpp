// The part of files.h that deals in names: specs and types.
#include <vector>

#include "platform/host/file_system.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

std::vector<FileTypeRow> FileTypes;

bool SameExtension(std::string_view a, std::string_view b) {
    return TbEqualString(a, b, LetterCase::Ignore, Diacritics::Respect);
}

}  // namespace

// The folder must exist but the file need not. The name in the spec is the last part of the
// resolved host path, converted back to the engine's form, so it can differ from the name passed
// in.
ResultOr<FileSpec> TbFSMakeFSSpec(VolumeRef volume, DirectoryId directory, std::string_view name) {
    const auto [resolved, path] = HostPathOf(name, volume, directory);
    if (resolved != kNoError) return Failure{resolved};
    const std::string folder = host::ParentFolder(path);
    if (!host::IsFolder(folder)) return Failure{kFolderNotFound};
    const std::string lastName = EngineNameOf(host::LastName(path));
    // Measured after the conversion, since it is the engine's name that has to fit a Pascal
    // string.
    if (lastName.size() > kMaxPStringLength) return Failure{kBadFileName};
    const auto [opened, workingDirectory] = WorkingDirectoryOf(folder);
    if (opened != kNoError) return Failure{opened};

    ResultOr<FileSpec> result =
        FileSpec{.volume = workingDirectory, .directory = DirectoryIdOf(folder), .name = lastName};
    // The spec is returned together with the file's status, so a caller that gets kFileNotFound
    // still has a filled-in spec with which to create the file.
    result.code = host::Files().Status(path).code;
    return result;
}

ResultOr<FileSpec> TbPathToFSSpec(std::string_view windowsPath) {
    auto result = TbFSMakeFSSpec(kDefaultVolume, 0, WindowsToMacText(windowsPath));
    // A missing file is no error here, as the spec is complete without it. Other failures, such as
    // a missing folder, are passed on.
    if (result.code == kFileNotFound) result.code = kNoError;
    return result;
}

ResultOr<std::string> TbFSSpecToPath(const FileSpec& spec) {
    const auto [code, path] = HostPathOf(spec.name, spec.volume, spec.directory);
    if (code != kNoError) return Failure{code};
    return MacToWindowsText(EnginePathOf(path));
}

void TbSetFileTypeTable(std::span<const FileTypeRow> rows) {
    // Replaces the whole table, so a span obtained earlier from RegisteredFileTypes must not be
    // used after this.
    FileTypes = std::vector(rows.begin(), rows.end());
}

std::span<const FileTypeRow> RegisteredFileTypes() {
    return FileTypes;
}

FourCharCode FileTypeOfName(std::string_view name) {
    const std::string_view extension = ExtensionOf(name);
    for (const FileTypeRow& row : FileTypes) {
        // The first matching row wins, and the built-in rule for TXT applies only when no row
        // matches, so the table can give TXT another type.
        if (SameExtension(row.extension, extension)) return row.type;
    }
    return SameExtension(extension, "TXT") ? "TEXT"_code : kUnknownFileType;
}

ResultOr<FinderInfo> TbGetFInfo(std::string_view name, VolumeRef volume) {
    const auto [resolved, path] = HostPathOf(name, volume);
    if (resolved != kNoError) return Failure{resolved};
    const auto [found, status] = host::Files().Status(path);
    if (found != kNoError) return Failure{found};
    // A folder has no file information, so it is reported like a missing file.
    if (status.isFolder) return Failure{kFileNotFound};
    // The type comes from the extension of the name passed in; the file is not opened.
    return FinderInfo{.type = FileTypeOfName(name)};
}

}  // namespace kz
