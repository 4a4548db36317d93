// Questions about the machine and the running engine, volumes and folders, and the properties,
// size, position, type and place of documents. Texts from the system are converted to the engine's
// character set and cut to 255 characters.
#include <cmath>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "commands/documents/system_paths.h"
#include "db/engine/data_file.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/formats/file_types.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/environment.h"
#include "platform/toolbox/folders.h"
#include "platform/win32/files.h"
#include "platform/win32/folders.h"
#include "platform/win32/libraries.h"
#include "platform/win32/system.h"
#include "shell/application.h"
#include "shell/event_log.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kDefaultFolderErrorItem = 103;
constexpr RuntimeErrorItem kMoveFileErrorItem = 109;
constexpr RuntimeErrorItem kCopyFileErrorItem = 110;
constexpr size_t kLongestMakerFolderBase = 249;
// What a new position in a document counts from.
enum PositionBase : int32_t { kFromStart = 1, kFromEnd = 2, kFromCurrent = 3 };
constexpr uint8_t kFirstNonAscii = 0x80;

void SetResultSystemText(Frame frame, std::string_view windowsText) {
    SetResultText(frame, PString255(WindowsToMacText(windowsText)));
}

std::string SegmentPath(const DataSegment& segment) {
    return segment.path.starts_with('/') ? EnginePathOf(segment.path) : segment.path;
}

void GetVersionText(Frame frame) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    const bool whole = HasParam(frame, parameters::GetVersionText::kAll) &&
                       GetParamText(frame, parameters::GetVersionText::kAll) == "*";
    const int digits = whole ? 8 : 4;
    std::string text;
    for (int i = digits - 1; i >= 0; --i) text += kDigits[(kEngineVersionCode >> (i * 4)) & 0xF];
    SetResultText(frame, text);
}

void QueryEnvironment(Frame frame) {
    const std::string_view selector = GetParamText(frame, parameters::QueryEnvironment::kSelector);
    if (selector.size() < sizeof(FourCharCode)) return SetResultLong(frame, -1);
    const auto [code, answer] = toolbox::Gestalt(MakeFourCharCode(selector));
    if (HasParam(frame, parameters::QueryEnvironment::kAnswer))
        SetParamVariableLong(frame, parameters::QueryEnvironment::kAnswer, answer);
    SetResultLong(frame, code);
}

void WriteEventLog(Frame frame) {
    const int32_t kind = HasParam(frame, parameters::WriteEventLog::kKind)
                             ? GetParamLong(frame, parameters::WriteEventLog::kKind)
                             : 0;
    const LogEvent event = kind == 1   ? LogEvent::MethodWarning
                           : kind == 2 ? LogEvent::MethodError
                                       : LogEvent::MethodInformation;
    WriteEventLogEntry(event, {PStringView(GetParamText(frame, parameters::WriteEventLog::kText))});
}

void FillTextArray(Frame frame, int index, const std::vector<std::string>& texts) {
    (void)StoreTextArrayParam(frame, index, texts);
}

void ListDataSegmentPaths(Frame frame) {
    std::vector<std::string> paths;
    for (const DataSegment& segment : DataSegmentTable()) paths.push_back(SegmentPath(segment));
    FillTextArray(frame, parameters::ListDataSegmentPaths::kPaths, paths);
}

void GetDataSegmentPath(Frame frame) {
    const int32_t number = HasParam(frame, parameters::GetDataSegmentPath::kSegment)
                               ? GetParamLong(frame, parameters::GetDataSegmentPath::kSegment)
                               : 1;
    const std::vector<DataSegment> segments = DataSegmentTable();
    if (number < 1 || number > static_cast<int32_t>(segments.size()))
        return SetResultText(frame, "");
    SetResultText(frame, PString255(SegmentPath(segments[static_cast<size_t>(number - 1)])));
}

void ListVolumes(Frame frame) {
    std::vector<std::string> names;
    for (const std::string& root : win32::GetLogicalDriveStringsA()) {
        const win32::DriveType type = win32::GetDriveTypeA(root);
        if (root.empty() || type == win32::DriveType::Unknown ||
            type == win32::DriveType::NoRootFolder)
            continue;
        names.push_back(std::string(1, root[0]) + ":");
    }
    FillTextArray(frame, parameters::ListVolumes::kVolumes, names);
}

void GetVolumeInfo(Frame frame) {
    std::string name(GetParamText(frame, parameters::GetVolumeInfo::kVolume));
    if (!name.starts_with("\\\\")) name = name.empty() ? "" : std::string(1, name[0]) + ":\\";
    double size = 0;
    double free = 0;
    if (const std::optional<win32::DiskSpace> space =
            win32::GetDiskFreeSpaceA(WindowsPathOf(name))) {
        size = static_cast<double>(space->totalBytes);
        free = static_cast<double>(space->freeBytes);
    } else {
        const win32::DriveType type = win32::GetDriveTypeA(WindowsPathOf(name));
        const bool quiet = type == win32::DriveType::Removable || type == win32::DriveType::CdRom ||
                           type == win32::DriveType::Unknown ||
                           type == win32::DriveType::NoRootFolder;
        if (!quiet) RaiseErrorWithText(kFolderErrorItem, kNoSuchVolume, PString255(name));
    }
    SetParamVariableReal(frame, parameters::GetVolumeInfo::kSize, size);
    SetParamVariableReal(frame, parameters::GetVolumeInfo::kUsed, size - free);
    SetParamVariableReal(frame, parameters::GetVolumeInfo::kFree, free);
}

enum class EntryKind : uint8_t { Folders, Documents };

void ListFolderEntries(Frame frame, EntryKind kind) {
    SetOKVariable(false);
    std::string pattern(GetParamText(frame, parameters::ListDocuments::kFolder));
    if (!pattern.ends_with('\\')) pattern += '\\';
    pattern += "*.*";
    const auto found = win32::FindFiles(WindowsPathOf(pattern));
    if (!found) {
        LastError = kFileNotFound;
        return RaiseErrorWithText(kFolderErrorItem, kFileNotFound, PString255(pattern));
    }
    std::vector<std::string> names;
    for (const win32::FoundFile& entry : *found) {
        if (entry.isFolder != (kind == EntryKind::Folders)) continue;
        if (entry.name == "." || entry.name == "..") continue;
        names.push_back(WindowsToMacText(entry.name));
    }
    FillTextArray(frame, parameters::ListDocuments::kNames, names);
    if (ErrorVariable == 0) SetOKVariable(true);
}

void SetDefaultFolderCommand(Frame frame) {
    SetOKVariable(false);
    const PString255 path = GetParamPath(frame, parameters::SetDefaultFolder::kFolder);
    auto [code, host] = HostPathOf(path);
    if (code == kNoError) code = SetDefaultFolder(host);
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kDefaultFolderErrorItem, code, path);
    SetOKVariable(true);
}

void TestPathName(Frame frame) {
    DefaultFolderScope folder(StructureFolder);
    const auto [code, entry] = toolbox::GetCatalogInfo(
        kDefaultVolume, 0, GetParamPath(frame, parameters::TestPathName::kPath));
    SetResultLong(frame, code != kNoError ? int32_t{code} : entry.isFolder ? 0 : 1);
}

struct DateAndTime {
    Date date;
    int32_t seconds = 0;
};

DateAndTime SplitDateSeconds(DateSeconds when) {
    const CalendarTime calendar = toolbox::SecondsToDate(when);
    return {{calendar.day, calendar.month, calendar.year},
            calendar.hour * 3600 + calendar.minute * 60 + calendar.second};
}

DateSeconds JoinDateSeconds(Date date, int32_t seconds) {
    CalendarTime calendar;
    calendar.year = date.year;
    calendar.month = date.month;
    calendar.day = date.day;
    calendar.hour = static_cast<int16_t>(seconds / 3600);
    calendar.minute = static_cast<int16_t>(seconds / 60 % 60);
    calendar.second = static_cast<int16_t>(seconds % 60);
    return toolbox::DateToSeconds(calendar);
}

void GetDocumentProperties(Frame frame) {
    SetOKVariable(false);
    const PString255 path = GetParamPath(frame, parameters::GetDocumentProperties::kPath);
    const auto information = win32::GetFileAttributesExA(WindowsPathOf(path));
    if (!information) {
        LastError = kFileNotFound;
        return RaiseErrorWithText(kOpenDocumentErrorItem, kFileNotFound, path);
    }
    const DateAndTime created = SplitDateSeconds(information->created);
    const DateAndTime modified = SplitDateSeconds(information->modified);
    SetParamVariableBoolean(frame, parameters::GetDocumentProperties::kLocked,
                            (information->attributes & win32::kReadOnlyAttribute) != 0);
    SetParamVariableBoolean(frame, parameters::GetDocumentProperties::kInvisible,
                            (information->attributes & win32::kHiddenAttribute) != 0);
    SetParamVariableDate(frame, parameters::GetDocumentProperties::kCreated, created.date);
    SetParamVariableTime(frame, parameters::GetDocumentProperties::kCreatedAt, created.seconds);
    SetParamVariableDate(frame, parameters::GetDocumentProperties::kModified, modified.date);
    SetParamVariableTime(frame, parameters::GetDocumentProperties::kModifiedAt, modified.seconds);
    SetOKVariable(true);
}

void SetDocumentProperties(Frame frame) {
    const std::string path =
        WindowsPathOf(GetParamPath(frame, parameters::SetDocumentProperties::kPath));
    const auto change = [&](win32::FileAttributes bit, bool on) {
        const auto attributes = win32::GetFileAttributesA(path);
        if (!attributes) {
            LastError = kFileNotFound;
            return false;
        }
        const win32::FileAttributes changed = on ? *attributes | bit : *attributes & ~bit;
        if (!win32::SetFileAttributesA(path, changed)) LastError = kIoError;
        return true;
    };
    if (HasParam(frame, parameters::SetDocumentProperties::kLocked) &&
        !change(win32::kReadOnlyAttribute,
                GetParamBoolean(frame, parameters::SetDocumentProperties::kLocked)))
        return;
    if (HasParam(frame, parameters::SetDocumentProperties::kInvisible) &&
        !change(win32::kHiddenAttribute,
                GetParamBoolean(frame, parameters::SetDocumentProperties::kInvisible)))
        return;
    if (frame.ParameterCount() < parameters::SetDocumentProperties::kModifiedAt) return;
    const DateSeconds created =
        JoinDateSeconds(GetParamDate(frame, parameters::SetDocumentProperties::kCreated),
                        GetParamTime(frame, parameters::SetDocumentProperties::kCreatedAt));
    const DateSeconds modified =
        JoinDateSeconds(GetParamDate(frame, parameters::SetDocumentProperties::kModified),
                        GetParamTime(frame, parameters::SetDocumentProperties::kModifiedAt));
    if (!win32::SetFileTime(path, created, modified)) LastError = kIoError;
}

void GetDocumentSize(Frame frame) {
    SetOKVariable(false);
    if (IsDocumentParam(frame, parameters::GetDocumentSize::kDocument)) {
        const auto [code, length] =
            toolbox::GetEndOfFile(GetParamDocument(frame, parameters::GetDocumentSize::kDocument));
        LastError = code;
        if (code != kNoError) return RaiseErrorWithText(kOpenDocumentErrorItem, code, "");
        SetResultReal(frame, static_cast<double>(length));
    } else {
        const PString255 path = GetParamPath(frame, parameters::GetDocumentSize::kDocument);
        const auto information = win32::GetFileAttributesExA(WindowsPathOf(path));
        if (!information) {
            LastError = kFileNotFound;
            return RaiseErrorWithText(kOpenDocumentErrorItem, kFileNotFound, path);
        }
        SetResultReal(frame, static_cast<double>(information->size));
    }
    SetOKVariable(true);
}

void SetDocumentSize(Frame frame) {
    SetOKVariable(false);
    const double size = std::max(0.0, GetParamReal(frame, parameters::SetDocumentSize::kSize));
    const ResultCode code =
        toolbox::SetEndOfFile(GetParamDocument(frame, parameters::SetDocumentSize::kDocument),
                              static_cast<int64_t>(size));
    LastError = code;
    ErrorVariable = code;
    if (code == kNoError) SetOKVariable(true);
}

void GetDocumentPosition(Frame frame) {
    const auto [code, position] = toolbox::GetFilePosition(
        GetParamDocument(frame, parameters::GetDocumentPosition::kDocument));
    LastError = code;
    SetResultReal(frame, code == kNoError ? static_cast<double>(position) : -1);
}

void SetDocumentPosition(Frame frame) {
    const FileRef file = GetParamDocument(frame, parameters::SetDocumentPosition::kDocument);
    const int64_t offset = static_cast<int64_t>(
        std::trunc(GetParamReal(frame, parameters::SetDocumentPosition::kOffset)));
    const int32_t mode = HasParam(frame, parameters::SetDocumentPosition::kMode)
                             ? GetParamLong(frame, parameters::SetDocumentPosition::kMode)
                             : kFromStart;
    ResultOr<int64_t> base = int64_t{0};
    if (mode == kFromEnd) {
        base = toolbox::GetEndOfFile(file);
    } else if (mode == kFromCurrent) {
        base = toolbox::GetFilePosition(file);
    } else if (mode != kFromStart) {
        return;
    }
    LastError = base.code;
    if (base.code != kNoError) return;
    LastError = toolbox::SetFilePosition(file, PositionMode::FromStart,
                                         std::max<int64_t>(base.value + offset, 0));
}

// What follows a full stop among the last four characters, in capitals; empty without one.
std::string ExtensionAmongLastFour(std::string_view name) {
    const size_t from = name.size() > 4 ? name.size() - 4 : 0;
    const size_t dot = name.find('.', from);
    if (dot == std::string_view::npos) return {};
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        if (static_cast<uint8_t>(c) >= 'a' && static_cast<uint8_t>(c) < kFirstNonAscii)
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return extension;
}

void GetDocumentType(Frame frame) {
    const std::string extension =
        ExtensionAmongLastFour(GetParamText(frame, parameters::GetDocumentType::kPath));
    for (const FileTypeRow& row : GetFileTypeTable()) {
        if (extension.size() == kLongestTypeExtension &&
            ExtensionAmongLastFour("." + row.extension) == extension)
            return SetResultText(frame, FourCharCodeText(row.type));
    }
    SetResultText(frame, extension);
}

void SetDocumentType(Frame frame) {
    const PString255 path = GetParamPath(frame, parameters::SetDocumentType::kPath);
    std::string typeText(GetParamText(frame, parameters::SetDocumentType::kType).substr(0, 4));
    typeText.resize(4, ' ');
    FileTypeRow row;
    std::string extension =
        FindFileTypeEntry(MakeFourCharCode(typeText), row) ? row.extension : typeText.substr(0, 3);
    while (!extension.empty() && extension.back() == ' ') extension.pop_back();
    std::string renamed(path.View());
    const size_t from = renamed.size() > 4 ? renamed.size() - 4 : 0;
    if (const size_t dot = renamed.find('.', from); dot != std::string::npos) renamed.resize(dot);
    if (!extension.empty() && renamed.size() < kMaxPStringLength) {
        renamed = PString255(renamed + "." + extension).ToString();
    }
    if (renamed == path.View()) return;
    if (!win32::MoveFileA(WindowsPathOf(path), WindowsPathOf(renamed))) {
        LastError = kIoError;
        RaiseErrorWithText(kOpenDocumentErrorItem, kIoError, path);
    }
}

enum class Transfer : uint8_t { Move, Copy };

void MoveOrCopyDocument(Frame frame, Transfer transfer) {
    SetOKVariable(false);
    const PString255 source = GetParamPath(frame, parameters::CopyDocument::kSource);
    const std::string from = WindowsPathOf(source);
    const std::string to =
        WindowsPathOf(GetParamPath(frame, parameters::CopyDocument::kDestination));
    const bool done =
        transfer == Transfer::Move
            ? win32::MoveFileA(from, to)
            : win32::CopyFileA(
                  from, to,
                  HasParam(frame, parameters::CopyDocument::kReplace) &&
                          GetParamText(frame, parameters::CopyDocument::kReplace) == "*"
                      ? host::IfTargetExists::Replace
                      : host::IfTargetExists::Fail);
    if (!done) {
        LastError = kFileNotFound;
        return RaiseErrorWithText(
            transfer == Transfer::Move ? kMoveFileErrorItem : kCopyFileErrorItem, kFileNotFound,
            source);
    }
    SetOKVariable(true);
}

void ListFolders(Frame frame) {
    ListFolderEntries(frame, EntryKind::Folders);
}

void ListDocuments(Frame frame) {
    ListFolderEntries(frame, EntryKind::Documents);
}

void GetComputerName(Frame frame) {
    SetResultSystemText(frame, win32::GetComputerNameA());
}

void GetSystemUserName(Frame frame) {
    SetResultSystemText(frame, win32::GetUserNameA());
}

void GetMakerFolderPath(Frame frame) {
    SetResultText(frame, PString255(kz::GetMakerFolderPath()));
}

void GetTemporaryFolder(Frame frame) {
    SetResultSystemText(frame, win32::GetTempPathA());
}

void GetSystemFolder(Frame frame) {
    SetResultSystemText(frame, win32::GetWindowsDirectoryA() + "\\");
}

// Empty until a structure is open.
void GetStructurePath(Frame frame) {
    const std::string folder = GetStructureFolderPath();
    SetResultText(frame, folder.empty() ? "" : PString255(folder + StructureFileName.ToString()));
}

void GetProgramPath(Frame frame) {
    SetResultSystemText(frame, win32::GetModuleFileNameA());
}

void IsCompiledMode(Frame frame) {
    SetResultBoolean(frame, CompiledMode);
}

void AlwaysOne(Frame frame) {
    SetResultLong(frame, 1);
}

// Documents on this platform have no creator: it reads as empty and setting it does nothing.
void GetDocumentCreator(Frame frame) {
    SetResultText(frame, "");
}

void SetDocumentCreator(Frame) {}

void MoveDocument(Frame frame) {
    MoveOrCopyDocument(frame, Transfer::Move);
}

void CopyDocument(Frame frame) {
    MoveOrCopyDocument(frame, Transfer::Copy);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ListVolumes, ListVolumes},
    {Command::GetVolumeInfo, GetVolumeInfo},
    {Command::ListFolders, ListFolders},
    {Command::ListDocuments, ListDocuments},
    {Command::SetDefaultFolder, SetDefaultFolderCommand},
    {Command::TestPathName, TestPathName},
    {Command::GetDocumentProperties, GetDocumentProperties},
    {Command::SetDocumentProperties, SetDocumentProperties},
    {Command::GetDocumentSize, GetDocumentSize},
    {Command::SetDocumentSize, SetDocumentSize},
    {Command::GetDocumentPosition, GetDocumentPosition},
    {Command::SetDocumentPosition, SetDocumentPosition},
    {Command::GetComputerName, GetComputerName},
    {Command::GetSystemUserName, GetSystemUserName},
    {Command::GetMakerFolderPath, GetMakerFolderPath},
    {Command::GetTemporaryFolder, GetTemporaryFolder},
    {Command::GetSystemFolder, GetSystemFolder},
    {Command::QueryEnvironment, QueryEnvironment},
    {Command::GetStructurePath, GetStructurePath},
    {Command::GetDataSegmentPath, GetDataSegmentPath},
    {Command::GetProgramPath, GetProgramPath},
    {Command::IsCompiledMode, IsCompiledMode},
    {Command::GetVersionText, GetVersionText},
    {Command::AlwaysOne, AlwaysOne},
    {Command::ListDataSegmentPaths, ListDataSegmentPaths},
    {Command::GetDocumentType, GetDocumentType},
    {Command::GetDocumentCreator, GetDocumentCreator},
    {Command::SetDocumentType, SetDocumentType},
    {Command::SetDocumentCreator, SetDocumentCreator},
    {Command::MoveDocument, MoveDocument},
    {Command::CopyDocument, CopyDocument},
    {Command::WriteEventLog, WriteEventLog},
};

}  // namespace

std::string GetStructureFolderPath() {
    return FolderPathOf(StructureFolder);
}

std::string GetMakerFolderPath() {
    const std::string windows = WindowsToMacText(win32::GetWindowsDirectoryA());
    if (windows.empty() || windows.size() > kLongestMakerFolderBase) return windows;
    return windows + "\\TEV\\";
}

std::span<const CommandHandlerEntry> SystemCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
