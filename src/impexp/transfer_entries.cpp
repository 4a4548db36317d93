// The language's ways into a transfer: the commands of one format each, and the commands that
// take the settings of the editors from a BLOB.
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "foundation/last_error.h"
#include "impexp/editors/editor_entries.h"
#include "impexp/sessions.h"
#include "impexp/transfer_run.h"
#include "impexp/transfer_settings.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr RuntimeErrorItem kReadErrorItem = 30;

FormatKind KindOf(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Dif: return FormatKind::FormatDif;
        case ExchangeFormat::Sylk: return FormatKind::FormatSylk;
        case ExchangeFormat::DelimitedText: break;
    }
    return FormatKind::FormatTextDelimited;
}

enum class Direction { Import, Export };

// Empty when the user cancelled the dialog.
PString255 ChosenPath(std::string_view path, FormatKind kind, Direction direction) {
    PString255 chosen(path);
    if (direction == Direction::Import) {
        // The user may choose a file of any format, which is known by its content.
        const FourCharCode type =
            chosen.empty() ? document_types::kAnyType : TransferFileType(kind);
        ChooseOpenDocument(chosen, type, DocumentVariable::Set);
    } else {
        ChooseSaveDocumentIfUnnamed(chosen, TransferFileType(kind));
    }
    return chosen;
}

// False, with an error raised, when the file cannot be read.
bool ReadFile(PStringView path, ByteVector& bytes) {
    const ResultCode code = ReadWholeDocument(path, bytes);
    LastError = code;
    if (code == kNoError) return true;
    RaiseErrorWithText(kReadErrorItem, code, path);
    return false;
}

// False, with an error raised, when the format does not take the file.
bool TakeColumns(ImportExportSession& session, const ImportedFile& file, PStringView path) {
    if (file.code == kNotThisFormat) {
        RaiseErrorWithText(kReadErrorItem, kNotThisFormat, path);
        return false;
    }
    session.importColumns = file.columns;
    return true;
}

int32_t RecordsToExport(const ImportExportSession& session) {
    if (!IsTableNumber(session.tableNumber)) return 0;
    if (session.allRecords) return AllRecordsOf(session.tableNumber).Count();
    return TableStateOf(session.tableNumber).selection.Count();
}

void ShowNothingToExport() {
    ShowTransferError(TransferError::NothingToExport);
}

ByteSpan SettingsBytes(Handle settings) {
    if (settings == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(settings);
    return {bytes.data(), bytes.size()};
}

// Settings of another version are reported, and the session keeps its own.
void ReadSettings(ImportExportSession& session, ByteSpan bytes, TransferDirection direction) {
    if (ReadTransferSettings(session, bytes, direction) == SettingsRead::Read) {
        session.settingsLoaded = true;
        return;
    }
    ShowTransferError(TransferError::OtherSettingsVersion);
}

void WriteSettings(const ImportExportSession& session, Handle settings,
                   TransferDirection direction) {
    if (settings == nullptr) return;
    const std::string bytes = WriteTransferSettings(session, direction);
    if (toolbox::SetHandleSize(settings, static_cast<int32_t>(bytes.size())) != kNoError) return;
    std::ranges::copy(bytes, HandleBytes(settings).begin());
}

// The import's settings, read after the file gave its columns: the file is read again with their
// options (for text, its kind among them) and its columns take the bindings, widths and
// formats that the settings stored, in order.
void ApplyImportSettings(ImportExportSession& session, ByteSpan settings, ByteSpan bytes,
                         ImportedFile& file) {
    const auto isText = [](FormatKind kind) {
        return kind == FormatKind::FormatTextDelimited || kind == FormatKind::FormatTextFixed;
    };
    const FormatKind found = session.formatKind;
    ReadSettings(session, settings, TransferDirection::Import);
    // Settings choose between the two kinds of text; a file of another format stays one.
    if (!isText(found) || !isText(session.formatKind)) session.formatKind = found;
    ReadImportFileKeepingBindings(session, bytes, file);
}

}  // namespace

void ExportToFile(std::string_view path, TableNumber table, ExchangeFormat format) {
    SetOKVariable(false);
    ImportExportSession session(true);
    session.tableNumber = table;
    session.formatKind = KindOf(format);
    session.ExportColumnsFromForm();
    if (!session.useForm) session.ExportColumnsFromFields();
    if (RecordsToExport(session) == 0) return ShowNothingToExport();
    const PString255 chosen = ChosenPath(path, session.formatKind, Direction::Export);
    if (chosen.empty()) return;
    if (RunExport(session, chosen)) SetOKVariable(true);
}

void ImportFromFile(std::string_view path, TableNumber table, ExchangeFormat format) {
    SetOKVariable(false);
    ImportExportSession session(true);
    session.tableNumber = table;
    session.formatKind = KindOf(format);
    const PString255 chosen = ChosenPath(path, session.formatKind, Direction::Import);
    ByteVector bytes;
    if (chosen.empty() || !ReadFile(chosen, bytes)) return;
    const ImportedFile file = ReadImportFile(session, bytes);
    if (!TakeColumns(session, file, chosen)) return;
    session.BindColumnsToForm();
    if (!session.useForm) session.BindColumnsToFields();
    // OK and the error tell the caller how the import went.
    RunImport(session, file, chosen);
}

bool RunImportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor) {
    SetOKVariable(false);
    ImportExportSession session(false);
    session.tableNumber = table;
    const PString255 chosen = ChosenPath(path, FormatKind::FormatTextDelimited, Direction::Import);
    if (chosen.empty()) return true;
    session.fileName = chosen.ToString();
    ByteVector bytes;
    ImportedFile file;
    // A file that cannot be read opens the editor all the same, where another can be chosen.
    const bool readable =
        showEditor ? ReadWholeDocument(chosen, bytes) == kNoError : ReadFile(chosen, bytes);
    if (!readable && !showEditor) return true;
    const ByteSpan stored = SettingsBytes(settings);
    if (readable) {
        session.formatKind = RecogniseFormat(chosen.View(), bytes, session.fromCommand);
        file = ReadImportFile(session, bytes);
        if (!TakeColumns(session, file, chosen)) return true;
        if (!stored.empty()) ApplyImportSettings(session, stored, bytes, file);
    }
    if (showEditor) {
        if (!ShowImportEditor(session, bytes, file) || bytes.empty()) return true;
        WriteSettings(session, settings, TransferDirection::Import);
    } else if (stored.empty()) {
        session.BindColumnsToFields();
    }
    if (!RunImport(session, file, PString255(session.fileName))) return true;
    WriteSettings(session, settings, TransferDirection::Import);
    return true;
}

bool RunExportWithEditor(std::string_view path, TableNumber table, Handle settings,
                         bool showEditor) {
    SetOKVariable(false);
    ImportExportSession session(false);
    session.tableNumber = table;
    const ByteSpan stored = SettingsBytes(settings);
    if (!stored.empty()) ReadSettings(session, stored, TransferDirection::Export);
    if (!path.empty()) session.fileName = std::string(path);
    if (showEditor) {
        if (!ShowExportEditor(session)) return true;
        WriteSettings(session, settings, TransferDirection::Export);
    } else if (stored.empty()) {
        session.ExportColumnsFromFields();
    }
    if (RecordsToExport(session) == 0) {
        ShowNothingToExport();
        return true;
    }
    // The editor may have named the file.
    const PString255 chosen = ChosenPath(session.fileName, session.formatKind, Direction::Export);
    if (chosen.empty()) return true;
    if (RunExport(session, chosen)) SetOKVariable(true);
    return true;
}

}  // namespace kz
