// Opening, creating, appending to, closing and deleting plain documents, choosing a folder and
// adding file types. Relative names are taken from the structure's folder.
#include <algorithm>

#include "commands/command_handlers.h"
#include "commands/command_process_state.h"
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/formats/file_types.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/serial.h"
#include "platform/toolbox/standard_types.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "shell/processes/process_record.h"

namespace kz {

CommandProcessState::~CommandProcessState() {
    for (const FileRef file : openDocuments)
        DiscardResult(toolbox::CloseFile(file), "the process is ending; nobody is left to tell");
    if (openedOutputDriver != 0)
        DiscardResult(toolbox::CloseSerialDriver(openedOutputDriver),
                      "the process is ending; nobody is left to tell");
    if (openedInputDriver != 0)
        DiscardResult(toolbox::CloseSerialDriver(openedInputDriver),
                      "the process is ending; nobody is left to tell");
}

CommandProcessState& CommandState() {
    return *CurrentProcess->commands;
}

void NoteOpenDocument(FileRef file) {
    std::vector<FileRef>& open = CommandState().openDocuments;
    if (std::ranges::find(open, file) == open.end()) open.push_back(file);
}

ResultCode CloseNotedDocument(FileRef file) {
    std::erase(CommandState().openDocuments, file);
    return toolbox::CloseFile(file);
}

DefaultFolderScope::DefaultFolderScope(VolumeRef folder) : saved_(DefaultFolder()) {
    DiscardResult(toolbox::SetDefaultVolume(folder),
                  "a folder that is gone leaves the default where it was");
}

DefaultFolderScope::~DefaultFolderScope() {
    DiscardResult(SetDefaultFolder(saved_), "the folder was the default a moment ago");
}

PString255 GetParamPath(const CommandFrame& frame, int index) {
    return PString255(GetParamText(frame, index));
}

FileRef GetParamDocument(const CommandFrame& frame, int index) {
    return static_cast<FileRef>(GetParamTime(frame, index) & 0xFFFF);
}

std::string FolderPathOf(VolumeRef folder) {
    const auto [code, host] = HostPathOf("", folder);
    return code == kNoError ? EngineFolderPathOf(host) : std::string();
}

ResultCode ReadWholeDocument(PStringView path, ByteVector& bytes) {
    constexpr int64_t kLargestDocumentInMemory = int64_t{1} << 30;
    const auto [opened, file] =
        toolbox::OpenFileWithPermission(path, kDefaultVolume, FilePermission::Read);
    if (opened != kNoError) return opened;
    auto [code, length] = toolbox::GetEndOfFile(file);
    if (code == kNoError && length >= kLargestDocumentInMemory) code = kMemoryFull;
    if (code == kNoError) {
        bytes.resize(static_cast<size_t>(length));
        auto count = static_cast<int32_t>(length);
        code = toolbox::ReadFile(file, count, bytes.data());
    }
    const ResultCode closed = toolbox::CloseFile(file);
    return code != kNoError ? code : closed;
}

std::string WindowsPathOf(std::string_view enginePath) {
    return MacToWindowsText(enginePath);
}

namespace {

using Frame = const CommandFrame&;

enum class Opening : uint8_t { Open, Append, Create };
enum class Access : uint8_t { ReadWrite, WriteOnly, ReadOnly, NameOnly };

Access AccessOf(Frame frame, Opening opening) {
    if (opening != Opening::Open || frame.ParameterCount() < parameters::OpenDocument::kMode)
        return Access::ReadWrite;
    const int32_t mode = GetParamLong(frame, parameters::OpenDocument::kMode);
    return mode >= 0 && mode <= 3 ? static_cast<Access>(mode) : Access::ReadWrite;
}

FilePermission PermissionOf(Access access) {
    switch (access) {
        case Access::WriteOnly: return FilePermission::Write;
        case Access::ReadOnly: return FilePermission::Read;
        default: return FilePermission::ReadWrite;
    }
}

// Fewer than three characters stand for any type; three are completed with a space.
FourCharCode TypeParam(Frame frame, int index, FourCharCode fallback) {
    if (!HasParam(frame, index)) return fallback;
    const std::string_view text = GetParamText(frame, index);
    return text.size() < 3 ? 0 : MakeFourCharCode(text);
}

// Creates the document empty, replacing one of that name. False with the error raised.
bool CreateEmptyDocument(const PString255& path, FourCharCode type) {
    ResultCode code = toolbox::CreateFile(path, DocumentReply.folder, kDocumentCreator, type);
    if (code == kFileExists) {
        code = toolbox::DeleteFile(path, DocumentReply.folder);
        if (code == kNoError)
            code = toolbox::CreateFile(path, DocumentReply.folder, kDocumentCreator, type);
    }
    LastError = code;
    if (code == kNoError) return true;
    RaiseErrorWithText(kCreateDocumentErrorItem, code, path);
    return false;
}

void OpenOrCreateDocument(Frame frame, Opening opening) {
    DefaultFolderScope folder(StructureFolder);
    const Access access = AccessOf(frame, opening);
    SetOKVariable(false);
    PString255 path = GetParamPath(frame, parameters::OpenDocument::kPath);
    const FourCharCode type =
        TypeParam(frame, parameters::OpenDocument::kType,
                  opening == Opening::Create ? kTextType : document_types::kAnyType);
    if (opening == Opening::Create) {
        ChooseSaveDocumentIfUnnamed(path, type);
    } else {
        if (access == Access::NameOnly && !path.empty() &&
            !toolbox::GetFileInfo(path, kDefaultVolume).Ok())
            path.Clear();
        ChooseOpenDocument(path, type, DocumentVariable::Set);
    }
    FileRef file = kNoFile;
    if (!path.empty()) {
        const bool created = opening != Opening::Create || CreateEmptyDocument(path, type);
        if (created && ErrorVariable == 0 && access != Access::NameOnly) {
            const auto [code, opened] =
                toolbox::OpenFileWithPermission(path, DocumentReply.folder, PermissionOf(access));
            LastError = code;
            if (code != kNoError) {
                RaiseErrorWithText(kOpenDocumentErrorItem, code, path);
            } else {
                file = opened;
                NoteOpenDocument(file);
                const auto [eofCode, length] = toolbox::GetEndOfFile(file);
                const int64_t position =
                    opening == Opening::Append && eofCode == kNoError ? length : 0;
                LastError = toolbox::SetFilePosition(file, PositionMode::FromStart, position);
                SetOKVariable(true);
            }
        } else if (created && ErrorVariable == 0) {
            SetOKVariable(true);
        }
    }
    SetResultTime(frame, file);
}

void CloseDocument(Frame frame) {
    LastError = CloseNotedDocument(GetParamDocument(frame, parameters::CloseDocument::kDocument));
}

void DeleteDocument(Frame frame) {
    SetOKVariable(false);
    const PString255 path = GetParamPath(frame, parameters::DeleteDocument::kPath);
    const ResultCode code = path.empty() ? kBadFileName : toolbox::DeleteFile(path, kDefaultVolume);
    if (code == kNoError) SetOKVariable(true);
    LastError = kNoError;
}

void ChooseFolder(Frame frame) {
    SetResultText(frame, "");
    win32::FileDialog dialog;
    dialog.foldersOnly = true;
    if (HasParam(frame, parameters::ChooseFolder::kPrompt))
        dialog.title = MacToWindowsText(GetParamText(frame, parameters::ChooseFolder::kPrompt));
    SetOKVariable(false);
    const win32::FileChoice choice = win32::GetOpenFileName(dialog);
    if (!choice.IsChosen()) return;
    SetResultText(frame, PString255(WindowsToMacText(choice.path)));
    SetOKVariable(true);
}

void AddFileTypeExtension(Frame frame) {
    const std::string_view type = GetParamText(frame, parameters::AddFileTypeExtension::kType);
    if (type.size() != sizeof(FourCharCode)) return RaiseSyntaxError(SyntaxError::BadFileType);
    const std::string_view extension =
        GetParamText(frame, parameters::AddFileTypeExtension::kExtension);
    if (extension.empty() || extension.size() > kLongestTypeExtension)
        return RaiseSyntaxError(SyntaxError::BadExtension);
    const std::string_view description =
        HasParam(frame, parameters::AddFileTypeExtension::kDescription)
            ? GetParamText(frame, parameters::AddFileTypeExtension::kDescription).substr(0, 31)
            : std::string_view();
    AddFileTypeRow(MakeFourCharCode(type), extension, MacToWindowsText(description));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::DeleteDocument, DeleteDocument},
    {Command::OpenDocument, [](Frame frame) { OpenOrCreateDocument(frame, Opening::Open); }},
    {Command::AppendDocument, [](Frame frame) { OpenOrCreateDocument(frame, Opening::Append); }},
    {Command::CreateDocument, [](Frame frame) { OpenOrCreateDocument(frame, Opening::Create); }},
    {Command::CloseDocument, CloseDocument},
    {Command::AddFileTypeExtension, AddFileTypeExtension},
    {Command::ChooseFolder, ChooseFolder},
};

}  // namespace

std::span<const CommandHandlerEntry> DocumentCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
