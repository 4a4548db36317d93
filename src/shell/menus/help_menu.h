// The entries that a structure's help files add to the frame's Help menu, the frame's own Help
// items, and the help key. The user's desktop opens a help page; a help file of the older kind
// has no viewer on this system. Whatever cannot be opened is told to the user, from a process of
// its own, so that the frame's window procedure and the main loop need not wait for an answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pstring.h"
#include "platform/toolbox/menus.h"

namespace kz {

struct FormWindow;

// A choice from the Help menu is reported under this id, or its negative.
constexpr int16_t kHelpMenuId = 16490;

// The name of the folders that hold plug-ins.
PString63 PluginFolderName();

// Once the frame has its menu. Entries go in before the last item, and their command is their
// position from 1.
void InitHelpMenu();
// When a structure has been opened.
void RebuildHelpMenu();
// Whether the choice was one of the entries. Can yield.
bool HandleHelpMenuCommand(MenuChoice choice);

enum class HelpKind { Any = 0, HelpFile = 1, WebPage = 2 };
enum class HelpLocation {
    Any = 0,
    ProgramFolder = 1,
    StructureFolder = 2,
    StructurePlugins = 3,
    EnginePlugins = 4,
};

struct HelpFile {
    PString255 name;  // without its extension
    HelpLocation location = HelpLocation::Any;
    HelpKind kind = HelpKind::Any;
};

// The first that exists, with its location and kind filled in.
std::optional<HelpFile> FindHelpFile(const HelpFile& wanted);
// Whether it was found; what is found but cannot be shown is told to the user. A help file gives
// way to a help page of the same name where one is wanted, since it cannot be shown. Only a web
// page can be opened at a topic; 0 is none.
bool OpenHelpFile(const HelpFile& wanted, int32_t topic = 0);
// `path` is an engine path.
std::string BuildHelpFileURL(std::string_view path, int32_t topic);

// Hands a web or mail address to the desktop, which opens it in the user's browser or mail
// program, and tells the user, as help that cannot be opened is told, when the desktop could not.
// Answers whether it was handed over. Does not yield.
bool OpenAddressOnDesktop(std::string_view address);

enum class ProgramHelpItem { Contents, Search, HowToUseHelp };
// The frame's own Help items: the program's help, or how help is shown here. Tells the user when
// there is none.
void RunProgramHelpItem(ProgramHelpItem item);

// The topic of the object that holds the entry of the form window: its help number; 0 without
// one, without an entry or without a window.
int32_t GetObjectHelpTopic(const FormWindow* form);

enum class HelpSubject { CurrentObject = 0, Program = 2, Structure = 3 };
// Answers whether the character is the help key's, and does nothing for another. The current
// object's help is the structure's at the object's topic, or the program's while the running
// process is in one of the program's own dialogs. Tells the user when there is no help.
bool ShowContextHelp(uint8_t character, HelpSubject subject, const FormWindow* form = nullptr);

enum class TipRequest { AtStartup, ByUser };
// Does nothing without a tips file, or while the tips are shown. Yields.
void OpenTipsDocument(TipRequest request);

}  // namespace kz
