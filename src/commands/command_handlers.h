// The implementations of the built-in commands, gathered by theme. Each theme's file answers with
// the numbers that it runs; the dispatcher puts them together once. A live number that no theme
// runs yet raises "not available in this engine".
#pragma once

#include <cstdint>
#include <span>

#include "commands/table/command_numbers.h"
#include "commands/table/command_parameters.h"
#include "language/command_frame.h"

namespace kz {

using CommandHandler = void (*)(const CommandFrame& frame);

// The command that the frame runs.
inline Command RunningCommand(const CommandFrame& frame) {
    return static_cast<Command>(frame.commandNumber);
}

struct CommandHandlerEntry {
    Command command;
    CommandHandler run;
};

std::span<const CommandHandlerEntry> LanguageCommandHandlers();
std::span<const CommandHandlerEntry> NumberCommandHandlers();
std::span<const CommandHandlerEntry> TextCommandHandlers();
std::span<const CommandHandlerEntry> ArrayCommandHandlers();
std::span<const CommandHandlerEntry> VariableCommandHandlers();
std::span<const CommandHandlerEntry> DateCommandHandlers();
std::span<const CommandHandlerEntry> TableStateCommandHandlers();
std::span<const CommandHandlerEntry> StatisticsCommandHandlers();
std::span<const CommandHandlerEntry> SortCommandHandlers();
std::span<const CommandHandlerEntry> QueryCommandHandlers();
std::span<const CommandHandlerEntry> RecordCommandHandlers();
std::span<const CommandHandlerEntry> RelationCommandHandlers();
std::span<const CommandHandlerEntry> SetCommandHandlers();
std::span<const CommandHandlerEntry> SelectionArrayCommandHandlers();
std::span<const CommandHandlerEntry> SubrecordCommandHandlers();
std::span<const CommandHandlerEntry> DataEntryCommandHandlers();

// Printing records through forms, page breaks and subtotals.
std::span<const CommandHandlerEntry> PrintCommandHandlers();

// Documents, resources, BLOBs, the channel, processes and the engine.
std::span<const CommandHandlerEntry> DocumentCommandHandlers();
std::span<const CommandHandlerEntry> SystemCommandHandlers();
std::span<const CommandHandlerEntry> BlobCommandHandlers();

// The web server, and the replies of a process that serves a browser.
std::span<const CommandHandlerEntry> WebServerCommandHandlers();
std::span<const CommandHandlerEntry> VariablesFileCommandHandlers();
std::span<const CommandHandlerEntry> ChannelCommandHandlers();
std::span<const CommandHandlerEntry> TransferCommandHandlers();
std::span<const CommandHandlerEntry> ResourceCommandHandlers();
std::span<const CommandHandlerEntry> ProcessCommandHandlers();
std::span<const CommandHandlerEntry> EngineCommandHandlers();
std::span<const CommandHandlerEntry> HandlerCommandHandlers();

// The accounting dossier of a bookkeeping program.
std::span<const CommandHandlerEntry> DossierCommandHandlers();

// Charts in areas of forms, through the chart package.
std::span<const CommandHandlerEntry> ChartCommandHandlers();

// Importing and exporting records.
std::span<const CommandHandlerEntry> ImportExportCommandHandlers();

// The structure's picture library.
std::span<const CommandHandlerEntry> PictureLibraryCommandHandlers();

// Pictures as documents and GIF data, and the size and bytes of BLOBs.
std::span<const CommandHandlerEntry> PictureCommandHandlers();

// What compiled code asks of the dispatcher, numbered from 2049.
std::span<const CommandHandlerEntry> OperatorServiceHandlers();

// Users, groups and passwords.
std::span<const CommandHandlerEntry> UserCommandHandlers();

// Hierarchical lists; windows and the screen; the clipboard, input devices, sounds, fonts, the
// clocks and character sets.
std::span<const CommandHandlerEntry> HierListCommandHandlers();
std::span<const CommandHandlerEntry> ClipboardCommandHandlers();
std::span<const CommandHandlerEntry> InputCommandHandlers();
std::span<const CommandHandlerEntry> EnvironmentCommandHandlers();
std::span<const CommandHandlerEntry> TextConversionCommandHandlers();
std::span<const CommandHandlerEntry> WindowCommandHandlers();
std::span<const CommandHandlerEntry> FormWindowCommandHandlers();

// Alerts, questions and messages; menus; the objects of the running form; windows and titles.
std::span<const CommandHandlerEntry> AlertCommandHandlers();
std::span<const CommandHandlerEntry> MessageCommandHandlers();
std::span<const CommandHandlerEntry> MenuCommandHandlers();
std::span<const CommandHandlerEntry> FormObjectCommandHandlers();
std::span<const CommandHandlerEntry> FormAndTitleCommandHandlers();
std::span<const CommandHandlerEntry> InterfaceWindowCommandHandlers();

}  // namespace kz
