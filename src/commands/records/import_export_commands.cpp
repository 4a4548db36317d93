// Importing into a table and exporting its current selection, in a format of text or with the
// settings of the import and export editor.
#include <string>

#include "commands/command_handlers.h"
#include "db/files/structure_file.h"
#include "impexp/sessions.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

enum class Direction { Import, Export };

// On import, a bare name is looked for in the structure's folder; no name at all stays empty, so
// that the user is asked for the file.
std::string DocumentPath(std::string_view path, Direction direction) {
    if (direction == Direction::Export || path.empty() ||
        path.find_first_of("\\/:") != std::string_view::npos) {
        return std::string(path);
    }
    const auto [code, hostPath] = HostPathFromStructure(path);
    return code == kNoError ? hostPath : std::string(path);
}

template <Direction direction, ExchangeFormat format>
void ExchangeCommand(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    const std::string path = DocumentPath(GetParamText(frame, table.next), direction);
    if (direction == Direction::Import) {
        ImportFromFile(path, table.table, format);
    } else {
        ExportToFile(path, table.table, format);
    }
}

// With the path alone, or "*" after it, the editor is shown without settings; with a BLOB its
// settings are used, and the editor is shown only when "*" follows. The editor may rewrite them.
// The table is the default one, unless the settings name another. Both commands take the same
// parameters.
template <Direction direction>
void ExchangeWithSettings(Frame frame) {
    const TableNumber target = GetOptionalParamTable(frame).table;
    const std::string path =
        DocumentPath(GetParamText(frame, parameters::ImportWithSettings::kPath), direction);
    const bool withSettings =
        HasParam(frame, parameters::ImportWithSettings::kSettings) &&
        !IsOptionMarkerParam(frame, parameters::ImportWithSettings::kSettings);
    Handle settings = withSettings
                          ? GetParamBlobHandle(frame, parameters::ImportWithSettings::kSettings)
                          : nullptr;
    // An empty BLOB holds no handle: it is given one, so that it receives what the editor leaves.
    OwnedHandle received;
    if (withSettings && settings == nullptr) {
        received = OwnedHandle(toolbox::NewHandle(0));
        settings = received.get();
    }
    const bool showEditor =
        !withSettings || IsOptionMarkerParam(frame, parameters::ImportWithSettings::kEditor);
    const bool done = direction == Direction::Import
                          ? RunImportWithEditor(path, target, settings, showEditor)
                          : RunExportWithEditor(path, target, settings, showEditor);
    if (!done || settings == nullptr) return;
    if (received) static_cast<void>(received.release());
    (void)StoreResizedHandleInParam(frame, parameters::ImportWithSettings::kSettings, settings,
                                    ValueType::Blob);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ImportDif, ExchangeCommand<Direction::Import, ExchangeFormat::Dif>},
    {Command::ImportSylk, ExchangeCommand<Direction::Import, ExchangeFormat::Sylk>},
    {Command::ExportDif, ExchangeCommand<Direction::Export, ExchangeFormat::Dif>},
    {Command::ExportSylk, ExchangeCommand<Direction::Export, ExchangeFormat::Sylk>},
    {Command::ImportText, ExchangeCommand<Direction::Import, ExchangeFormat::DelimitedText>},
    {Command::ExportText, ExchangeCommand<Direction::Export, ExchangeFormat::DelimitedText>},
    {Command::ImportWithSettings, ExchangeWithSettings<Direction::Import>},
    {Command::ExportWithSettings, ExchangeWithSettings<Direction::Export>},
};

}  // namespace

std::span<const CommandHandlerEntry> ImportExportCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
