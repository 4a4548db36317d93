// Sounds, the installed fonts, the clocks, the command names of the system's string list, the
// square root, the interface look, and the numbers kept for commands that do nothing.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "commands/resources/resource_choice.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/standard_types.h"
#include "shell/win32/sound.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int32_t kDefaultBeepTicks = 30;
constexpr FourCharCode kFontMenuType = "FONT"_code;
constexpr ResourceId kSystemStringList = 8;
constexpr int16_t kScratchMenuId = -1;

struct BeepParameter {
    enum : int { kTicks = 1 };
};

void BeepCommand(Frame frame) {
    const int32_t ticks =
        GetOptionalParamLong(frame, BeepParameter::kTicks).value_or(kDefaultBeepTicks);
    if (ticks > 0) toolbox::SystemBeep(ticks);
}

struct PlaySoundParameter {
    enum : int { kSound = 1, kNoWait = 2 };
};

// With one parameter the method waits for the end of the sound.
void PlaySoundCommand(Frame frame) {
    const CurrentResourceFileScope restore;
    UseDefaultResFile();
    const SoundWait wait =
        HasParam(frame, PlaySoundParameter::kNoWait) ? SoundWait::None : SoundWait::UntilEnd;
    PlaySoundNamed(GetParamText(frame, PlaySoundParameter::kSound), wait);
}

struct FontListParameter {
    enum : int { kNames = 1 };
};

void FontListCommand(Frame frame) {
    std::vector<std::string> names;
    if (MenuHandle menu = toolbox::NewMenu(kScratchMenuId, "")) {
        toolbox::AddResourceMenu(menu, kFontMenuType);
        const int count = toolbox::CountMenuItems(menu);
        for (int item = 1; item <= count; ++item)
            names.emplace_back(toolbox::GetMenuItemText(menu, item).View());
        toolbox::DisposeMenu(menu);
    }
    StoreTextArrayParam(frame, FontListParameter::kNames, names);
}

struct FontNumberParameter {
    enum : int { kName = 1 };
};

void FontNumberCommand(Frame frame) {
    SetResultLong(frame, toolbox::GetFontNumber(GetParamText(frame, FontNumberParameter::kName)));
}

struct FontNameParameter {
    enum : int { kFont = 1 };
};

void FontNameCommand(Frame frame) {
    SetResultText(frame,
                  toolbox::GetFontName(GetParamLong(frame, FontNameParameter::kFont)).View());
}

void TickCountCommand(Frame frame) {
    SetResultLong(frame, static_cast<int32_t>(toolbox::TickCount()));
}

void MillisecondsCommand(Frame frame) {
    SetResultLong(frame, static_cast<int32_t>(MillisecondCount()));
}

// The count of items that the list holds, 0 when there is none.
int ItemsInList(ResourceId id) {
    const Handle list = toolbox::GetResource(kStringListType, id);
    return list != nullptr ? StringListCount(HandleBytes(list)) : 0;
}

struct GetSystemStringParameter {
    enum : int { kItem = 1 };
};

void GetSystemStringCommand(Frame frame) {
    SetOKVariable(false);
    const int32_t item = GetParamLong(frame, GetSystemStringParameter::kItem);
    if (item < 1 || item > ItemsInList(kSystemStringList)) return SetResultText(frame, {});
    SetResultText(frame, toolbox::GetIndexedString(kSystemStringList, item).View());
    SetOKVariable(true);
}

struct SquareRootParameter {
    enum : int { kNumber = 1 };
};

void SquareRootCommand(Frame frame) {
    SetResultReal(frame, std::pow(GetParamReal(frame, SquareRootParameter::kNumber), 0.5));
}

// Methods number the looks from 0.
void InterfaceLookCommand(Frame frame) {
    SetResultLong(frame, GetLookNumber(CurrentLookDrawer) - 1);
}

// Numbers kept for commands of other platforms, which do nothing here.
void EmptyCommand537(Frame) {}
void EmptyCommand648(Frame) {}
void EmptyCommand649(Frame) {}
void EmptyCommand650(Frame) {}
void EmptyCommand651(Frame) {}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::Beep, BeepCommand},
    {Command::PlaySound, PlaySoundCommand},
    {Command::TickCount, TickCountCommand},
    {Command::Milliseconds, MillisecondsCommand},
    {Command::FontList, FontListCommand},
    {Command::FontNumber, FontNumberCommand},
    {Command::FontName, FontNameCommand},
    {Command::InterfaceLook, InterfaceLookCommand},
    {Command::EmptyCommand537, EmptyCommand537},
    {Command::GetSystemString, GetSystemStringCommand},
    {Command::SquareRoot, SquareRootCommand},
    {Command::EmptyCommand648, EmptyCommand648},
    {Command::EmptyCommand649, EmptyCommand649},
    {Command::EmptyCommand650, EmptyCommand650},
    {Command::EmptyCommand651, EmptyCommand651},
};

}  // namespace

std::span<const CommandHandlerEntry> EnvironmentCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
