// The entries that a structure's help files add to the frame's Help menu, and the help key. The
// user's desktop opens the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pstring.h"
#include "platform/toolbox/menus.h"

namespace kz {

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
// Whether it was found. Only a web page can be opened at a topic; 0 is none.
bool OpenHelpFile(const HelpFile& wanted, int32_t topic = 0);
// `path` is an engine path.
std::string BuildHelpFileURL(std::string_view path, int32_t topic);

enum class HelpSubject { CurrentObject = 0, Program = 2, Structure = 3 };
// Answers whether the character is the help key's, and does nothing for another. `topic` is that
// of the current form object, or 0.
bool ShowContextHelp(uint8_t character, HelpSubject subject, int32_t topic = 0);

enum class TipRequest { AtStartup, ByUser };
// Does nothing without a tips file, or while the tips are shown. Yields.
void OpenTipsDocument(TipRequest request);

}  // namespace kz
