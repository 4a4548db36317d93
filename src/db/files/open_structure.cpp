// The open sequence. Each step that takes something up is undone by Opening's destructor unless the
// whole sequence succeeds, so that a failure leaves nothing open.
#include "db/files/open_structure.h"

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/files/log/log_file.h"
#include "db/files/login_hooks.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "db/files/user_records.h"
#include "db/files/user_tables.h"
#include "foundation/resources.h"
#include "platform/check.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/character_sets.h"
#include "shell/constant_lists.h"
#include "shell/event_log.h"
#include "shell/interface_fonts.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr uint8_t kDefaultLook = 0xFF;

OpenFailure Problem(OpenProblem problem, ResultCode code, std::string path) {
    return {problem, code, std::move(path)};
}

OpenProblem StructureProblem(ResultCode code) {
    switch (code) {
        case kFileNotFound:
        case kFolderNotFound:
        case kNoSuchVolume:
        case kBadFileName: return OpenProblem::StructureNotFound;
        case kResFileWrongSignature:
        case kResFileNotAResource:
        case kEndOfFile:
        case kResFileResourceNotFound: return OpenProblem::NotAStructure;
        case kResFileDamaged:
        case kResFileBadAllocation: return OpenProblem::StructureDamaged;
        case kFileBusy:
        case kFileAlreadyOpen: return OpenProblem::StructureInUse;
        default: return OpenProblem::StructureUnreadable;
    }
}

OpenProblem DataFileProblem(ResultCode code) {
    switch (code) {
        case kFileAlreadyOpen:
        case kFileBusy: return OpenProblem::DataFileInUse;
        case kNotADataFile: return OpenProblem::NotADataFile;
        case kDataDamaged: return OpenProblem::DataFileDamaged;
        case kFileNotFound:
        case kSegmentMismatch: return OpenProblem::SegmentMissing;
        default: return OpenProblem::DataFileUnreadable;
    }
}

OpenProblem LogProblem(ResultCode code) {
    switch (code) {
        case kFileNotFound: return OpenProblem::LogMissing;
        case kLogMismatch: return OpenProblem::LogMismatch;
        case kLogDamaged: return OpenProblem::LogDamaged;
        default: return OpenProblem::LogUnreadable;
    }
}

// The data file is the structure's name with another extension, in the same folder.
std::string DataFilePath(const std::string& structurePath) {
    const std::string folder = host::ParentFolder(structurePath);
    std::string name(host::LastName(structurePath));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return host::JoinPath(folder, name + "." + std::string(kDataFileExtension));
}

// A structure that can be written gets the default look if it has none.
void LoadLook(ResFileRef file) {
    const auto [code, bytes] = ReadOwnResource(file, kLookType, kLookId);
    uint8_t look = kDefaultLook;
    if (code == kNoError && !bytes.empty()) {
        look = bytes.front();
    } else if (code == kResFileResourceNotFound && !StructureIsReadOnly) {
        const uint8_t stored[] = {kDefaultLook};
        if (WriteOwnResource(file, kLookType, kLookId, stored) == kNoError) {
            DiscardResult(ResFileUpdateFile(file),
                          "the update is tried again when the structure closes");
        }
    }
    SelectCurrentLook(look);
}

class Opening {
public:
    ~Opening() {
        if (succeeded_) return;
        if (dataFileOpen_) AbandonDataFile();
        if (structureLoaded_) {
            ForgetStructure();
            UserTables = {};
        }
        if (file_ != kNoResFile)
            DiscardResult(ResFileCloseFile(file_),
                          "the opening failed already, which is what is told");
        StructureResourceFile = kNoResFile;
        StructureFolder = kDefaultVolume;
        StructureFileName.Clear();
        StructureIsReadOnly = false;
    }

    std::optional<OpenFailure> Run(std::string_view path) {
        const auto [pathCode, hostPath] = HostPathOf(path);
        if (pathCode) return Problem(StructureProblem(pathCode), pathCode, MacRomanToUtf8(path));
        hostPath_ = hostPath;
        if (!host::Exists(hostPath_)) {
            return Problem(OpenProblem::StructureNotFound, kFileNotFound, hostPath_);
        }
        if (auto failure = OpenStructureFile(path)) return failure;
        if (auto failure = LogIn()) return failure;
        if (auto failure = OpenData()) return failure;
        // Told before the services start, so that the log reads in order: what they report, such
        // as the web server's start, comes after.
        WriteEventLogEntry(LogEvent::DatabaseOpened, {PStringView(StructureFileName)});
        WriteEventLogEntry(
            LogEvent::CacheSize,
            {PStringView(StructureFileName), static_cast<int32_t>(DataFileCacheBytes() / 1024)});
        StartServices();
        succeeded_ = true;
        return std::nullopt;
    }

private:
    std::optional<OpenFailure> OpenStructureFile(std::string_view path) {
        file_ = ResFileOpenPath(path, ResFileSharing::Exclusive);
        if (file_ == kNoResFile) {
            const ResultCode code = ResFileLastError;
            return Problem(StructureProblem(code), code, hostPath_);
        }
        StructureIsReadOnly = IsReadOnlyFile();
        if (const ResultCode error = LoadStructure(file_)) {
            return Problem(StructureProblem(error), error, hostPath_);
        }
        structureLoaded_ = true;
        const auto [volumeCode, volume] = WorkingDirectoryOf(host::ParentFolder(hostPath_));
        StructureFolder = volumeCode ? kDefaultVolume : volume;
        StructureFileName = EngineNameOf(host::LastName(hostPath_));
        LoadLook(file_);
        LoadFontSettings();
        LoadConstantLists();
        return std::nullopt;
    }

    bool IsReadOnlyFile() const {
        const auto [code, status] = host::Files().Status(hostPath_);
        return code == kNoError && status.IsReadOnly();
    }

    std::optional<OpenFailure> LogIn() {
        if (const ResultCode error = PasswordModule()) {
            return Problem(OpenProblem::PasswordModuleMissing, error, hostPath_);
        }
        if (const ResultCode error = LoadUsersAndGroups()) {
            return Problem(StructureProblem(error), error, hostPath_);
        }
        if (!PassModuleActive && !PasswordsAreOn()) {
            GrantFullAccessToEveryone();
            return std::nullopt;
        }
        switch (Login(LoginOccasion::Opening)) {
            case LoginResult::Accepted: return std::nullopt;
            case LoginResult::Cancelled:
                return Problem(OpenProblem::LoginCancelled, kUserCancelled, hostPath_);
            case LoginResult::NobodyToAsk: break;
        }
        return Problem(OpenProblem::LoginImpossible, kNoError, hostPath_);
    }

    std::optional<OpenFailure> OpenData() {
        const std::string dataPath = DataFilePath(hostPath_);
        AllocateEngineHeap(dataPath);
        LoadOffscreenMode();
        if (const ResultCode error = OpenDataFile(dataPath)) {
            return Problem(DataFileProblem(error), error, dataPath);
        }
        dataFileOpen_ = true;
        CountStructureUse();
        const std::string logName = StoredLogName();
        if (logName.empty()) return std::nullopt;
        const auto [logPathCode, logPath] = HostPathFromStructure(logName);
        const ResultCode error = logPathCode ? logPathCode : ResumeLogFile(logPath);
        if (error) {
            return Problem(LogProblem(error), error,
                           logPathCode ? MacRomanToUtf8(logName) : logPath);
        }
        return std::nullopt;
    }

    // What the structure asks for beside its files; none of them can make the opening fail.
    void StartServices() {
        DiscardResult(SetDefaultFolder(host::ParentFolder(hostPath_)),
                      "fails only for a missing folder, and the structure was just read from it");
        StructureOpen = true;
        NewLanguageResFileTable();
        LoadPackages();
        InitialisePackages();
        LoadDebugLists();
        BuildFieldChangeWordsOfAllProcesses();
        ReadWebSettings();
        if (StructureHeader.startWebServer) StartWebServer(WebStartReport::Quiet);
    }

    std::string hostPath_;
    ResFileRef file_ = kNoResFile;
    bool structureLoaded_ = false;
    bool dataFileOpen_ = false;
    bool succeeded_ = false;
};

}  // namespace

std::optional<OpenFailure> OpenStructure(std::string_view path) {
    KZ_ASSERT(!StructureOpen);
    Opening opening;
    return opening.Run(path);
}

std::string DescribeOpenFailure(const OpenFailure& failure) {
    const PString255 message =
        GetIndStringCached(kOpenProblemList, static_cast<int16_t>(failure.problem));
    std::string line = failure.path + ": ";
    line += message.empty() ? std::string("cannot be opened") : MacRomanToUtf8(message);
    if (failure.code != kNoError) line += " (" + std::to_string(failure.code) + ")";
    return line;
}

}  // namespace kz
