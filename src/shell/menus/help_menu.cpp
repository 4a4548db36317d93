/*
 * Fills the Help menu with the help and tips files found beside the open structure and in the
 * plug-in folders, and opens what the user chooses there or asks for with the help key.
 * RebuildHelpMenu scans the folders into HelpMenu.entries and ReplaceMenuItems mirrors that list
 * in the menu, separators included, so that HandleHelpMenuCommand can turn an item number back
 * into an index. InitHelpMenu has to run first, while the menu holds just its own items, because
 * the positions count from what it finds. Opening goes through OpenHelpFile, which looks on disk
 * again and tells the user about a file that was found but cannot be shown.
 */
#include "shell/menus/help_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "db/files/structure_file.h"
#include "editors/tips.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/text/pstrings.h"
#include "language/alerts.h"
#include "language/text/collation.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/files.h"
#include "platform/win32/system.h"
#include "shell/file_names.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/win32/file_operations.h"
#include "shell/win32/frame_area.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

// The next four constants are items of this string list.
constexpr int16_t kHelpTextList = 13;
constexpr int16_t kHelpEntryPrefix = 12;
constexpr int16_t kTipsEntry = 15;
constexpr int16_t kProgramHelpName = 9;
constexpr int16_t kMainLoopHelpName = 10;
constexpr int16_t kFolderNameList = 10135;
constexpr int16_t kPluginFolderItem = 2;
constexpr std::string_view kDefaultPluginFolder = "RedEVE";
constexpr uint8_t kHelpKey = 16;
constexpr size_t kLongestEntryName = 79;

// What the user is told when help cannot be shown.
constexpr int16_t kHelpNotices = 1320;
constexpr int16_t kNoticeProcessItem = 1;
constexpr int16_t kNoHelpItem = 2;
constexpr int16_t kCannotShowHelpFileItem = 3;
constexpr int16_t kCannotOpenHelpPageItem = 4;
constexpr int16_t kHowToUseHelpItem = 5;
constexpr int16_t kCannotOpenAddressItem = 6;

enum class EntryType { Separator = 1, StructureHelp = 2, Tips = 4, OtherHelp = 5 };

// A default entry is a separator, which is what RebuildHelpMenu relies on when it pushes `{}`.
struct HelpMenuEntry {
    EntryType type = EntryType::Separator;
    HelpFile file;
};

struct HelpMenuState {
    // How many of the menu's own items stand before the entries; the last item follows them.
    int base = 0;
    // How many items ReplaceMenuItems has put in the menu and must take out before it puts in
    // others. It can differ from entries.size() between a rebuild's first line and its last.
    int inserted = 0;
    std::vector<HelpMenuEntry> entries;
    // Where RebuildHelpMenu found the structure's help.
    HelpFile structureHelp;
    bool showingTips = false;
};
HelpMenuState HelpMenu;

// HelpKind::Any gives "htm" too, but FindHelpFile settles on one kind before it builds a path.
std::string_view ExtensionFor(HelpKind kind) {
    return kind == HelpKind::HelpFile ? "hlp" : "htm";
}

// The folder with its closing separator, ready for a file name to follow. Empty for
// HelpLocation::Any, and for the structure's folders when their host path cannot be had.
std::string FolderOf(HelpLocation location) {
    switch (location) {
        case HelpLocation::ProgramFolder: return toolbox::MakeApplicationFilePath("");
        case HelpLocation::StructureFolder:
        case HelpLocation::StructurePlugins: {
            const auto [code, folder] = HostPathOf("", StructureFolder);
            if (code != kNoError) return {};
            std::string path = EngineFolderPathOf(folder);
            if (location == HelpLocation::StructurePlugins) {
                path += std::string(PluginFolderName().View()) + "\\";
            }
            return path;
        }
        case HelpLocation::EnginePlugins:
            return toolbox::MakeApplicationFilePath("") + std::string(PluginFolderName().View()) +
                   "\\";
        case HelpLocation::Any: return {};
    }
    return {};
}

// The extension follows from the kind, whatever the name carried: "Manual" as a WebPage becomes
// "Manual.htm" in the folder of its location.
std::string BuildHelpFilePath(const HelpFile& file) {
    PString255 name = file.name;
    StripFileExtension(name);
    SetFileExtension(name, ExtensionFor(file.kind));
    return FolderOf(file.location) + std::string(name.View());
}

bool FileExists(const std::string& enginePath) {
    return GetFileFlags(enginePath).Ok();
}

PString255 StructureName() {
    PString255 name = StructureFileName;
    StripFileExtension(name);
    return name;
}

// Files of the folder whose names end in the extension, without it.
std::vector<PString255> FilesEndingIn(HelpLocation location, std::string_view extension) {
    const std::string folder = FolderOf(location);
    // Without a folder the pattern would be a bare "*.HLP", which names no particular place.
    if (folder.empty()) return {};
    auto [code, names] = FindFolderEntries(folder + "*." + std::string(extension), EntryKind::File);
    // A failed search counts as a folder without such files.
    return code == kNoError ? names : std::vector<PString255>{};
}

// Appends to `found`, help files before web pages. A name that exists as both gets two entries,
// and choosing the help file's entry still opens the page, because OpenHelpFile prefers it.
void CollectHelpFiles(HelpLocation location, std::vector<HelpMenuEntry>& found) {
    const PString255 structure = StructureName();
    for (const auto& [extension, kind] :
         {std::pair{std::string_view("HLP"), HelpKind::HelpFile}, {"HTM", HelpKind::WebPage}}) {
        for (PString255 name : FilesEndingIn(location, extension)) {
            StripFileExtension(name);
            // The structure's own help has an entry of its own type, made by RebuildHelpMenu.
            if (SameText(name.View(), structure.View())) continue;
            found.push_back(
                {EntryType::OtherHelp, {.name = name, .location = location, .kind = kind}});
        }
    }
}

// The first folder with a tips file decides, and of several files there the first listed is taken.
std::optional<HelpFile> FindTipsDocument() {
    for (const HelpLocation location :
         {HelpLocation::StructureFolder, HelpLocation::StructurePlugins,
          HelpLocation::ProgramFolder}) {
        const std::vector<PString255> tips = FilesEndingIn(location, "TIP");
        // The name stays as the listing gave it, since OpenTipsDocument joins it to the folder
        // without BuildHelpFilePath. The kind is left at Any.
        if (!tips.empty()) return HelpFile{.name = tips.front(), .location = location};
    }
    return std::nullopt;
}

// A file's name is shown as it is written, where the menu would take an '&' for the mark of the
// item's access key.
void AppendFileName(PString255& text, std::string_view name) {
    for (const char character : name) {
        // "R&D" goes in as "R&&D" and is shown as "R&D".
        if (character == '&') text.Append('&');
        text.Append(character);
    }
}

PString255 EntryText(const HelpMenuEntry& entry) {
    switch (entry.type) {
        case EntryType::Separator: return {};
        case EntryType::Tips: return toolbox::GetIndexedString(kHelpTextList, kTipsEntry);
        case EntryType::StructureHelp:
        case EntryType::OtherHelp: {
            PString255 text = toolbox::GetIndexedString(kHelpTextList, kHelpEntryPrefix);
            // The name is cut before its '&' are doubled, so the cut cannot split a pair; the
            // doubled ones come on top of the 79 characters.
            AppendFileName(text, entry.file.name.View().substr(0, kLongestEntryName));
            return text;
        }
    }
    return {};
}

void ReplaceMenuItems() {
    // Deleting at one place is enough, as the items behind it move up each time. The loop leaves
    // `inserted` at 0, so the new entries start at `base` again.
    for (; HelpMenu.inserted > 0; --HelpMenu.inserted) DeleteLastMenuItem(HelpMenu.base + 1);
    for (const HelpMenuEntry& entry : HelpMenu.entries) {
        const int position = HelpMenu.base + HelpMenu.inserted;
        InsertLastMenuItem(position, EntryText(entry), static_cast<uint16_t>(position));
        ++HelpMenu.inserted;
    }
}

// '%' and two hex digits for what a URL cannot hold as it is. A '#' or a '?' would end the path.
bool NeedsEscape(uint8_t character) {
    return character == ' ' || character == '"' || character == '#' || character == '%' ||
           character == '&' || character == ':' || character == '<' || character == '=' ||
           character == '>' || character == '?' || character >= 127;
}

// `keptColon` is the place of a colon that stays, or npos.
std::string EscapedFileURL(std::string_view slashedPath, size_t keptColon, int32_t topic) {
    std::string escaped;
    for (size_t i = 0; i < slashedPath.size(); ++i) {
        // Unsigned, so that bytes from 128 up pass the test for 127 and print as two digits: 0xE9
        // becomes "%E9". A negative char would be widened to eight digits and cut short by the
        // buffer.
        const auto character = static_cast<uint8_t>(slashedPath[i]);
        if (NeedsEscape(character) && !(i == keptColon && character == ':')) {
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "%%%02X", character);
            escaped += hex.data();
        } else {
            escaped += static_cast<char>(character);
        }
    }
    std::string url = "file:///" + escaped;
    // Added after the escaping, which would have turned this '#' into "%23".
    if (topic != 0) url += "#" + std::to_string(topic);
    return url;
}

void TellUser(int16_t item, PStringView insert = {}) {
    PString255 message;
    PStrReplaceCaret(message, GetIndStringCached(kHelpNotices, item), insert);
    ShowAttentionAlertApart(GetIndStringCached(kHelpNotices, kNoticeProcessItem), message);
}

PString255 FileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("\\/:");
    return PString255(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The desktop opens a page by its host path, and at a topic by a file URL of that path, which it
// hands to the browser as one argument.
bool OpenHelpPage(const std::string& enginePath, int32_t topic) {
    if (topic == 0) return win32::ShellExecuteA(PStrToWinCStr(enginePath));
    const auto [code, hostPath] = HostPathOf(enginePath);
    if (code != kNoError || !hostPath.starts_with('/')) return false;
    return win32::ShellExecuteA(
        EscapedFileURL(std::string_view(hostPath).substr(1), std::string_view::npos, topic));
}

HelpFile ProgramHelpFile() {
    // The kind stays Any, so either a help file or a page of that name will do.
    const int16_t item = CurrentProcessNumber == kMainLoop ? kMainLoopHelpName : kProgramHelpName;
    return {.name = toolbox::GetIndexedString(kHelpTextList, item),
            .location = HelpLocation::ProgramFolder};
}

// A help is named for what it helps with: the program, the application or a package.
void ShowHelpOrTellWhy(const HelpFile& help, int32_t topic = 0) {
    // OpenHelpFile answers true for a file that it found but could not show, having told the user
    // itself, so there is one notice and not two.
    if (!OpenHelpFile(help, topic)) TellUser(kNoHelpItem, help.name);
}

}  // namespace

PString63 PluginFolderName() {
    const PString255 name = toolbox::GetIndexedString(kFolderNameList, kPluginFolderItem);
    return name.empty() ? PString63(kDefaultPluginFolder) : PString63(name.View());
}

// Forgets the entries without deleting their menu items, so it suits a fresh menu. With 4 items
// there, `base` becomes 3 and entries go in between the third and the last.
void InitHelpMenu() {
    HelpMenu = {};
    HelpMenu.base = CountLastMenuItems() - 1;
}

void RebuildHelpMenu() {
    HelpMenu.entries.clear();
    // Should neither folder below have the structure's help, the location stays Any, and
    // ShowContextHelp then searches all the folders.
    HelpMenu.structureHelp = {.name = StructureName()};
    std::vector<HelpMenuEntry> first;
    for (const HelpLocation location :
         {HelpLocation::StructureFolder, HelpLocation::StructurePlugins}) {
        HelpFile wanted{.name = StructureName(), .location = location};
        if (const std::optional<HelpFile> found = FindHelpFile(wanted)) {
            HelpMenu.structureHelp = *found;
            first.push_back({EntryType::StructureHelp, *found});
            // Help beside the structure wins over help in its plug-in folder, and just one of them
            // gets an entry.
            break;
        }
    }
    if (const std::optional<HelpFile> tips = FindTipsDocument()) {
        first.push_back({EntryType::Tips, *tips});
    }
    std::vector<HelpMenuEntry> others;
    CollectHelpFiles(HelpLocation::StructurePlugins, others);
    CollectHelpFiles(HelpLocation::EnginePlugins, others);

    // Separators go between the two groups, if both exist, and after the last entry, to set off
    // the menu's last item. One structure help and two others make five entries: help, separator,
    // other, other, separator. With nothing found there are none.
    HelpMenu.entries = first;
    if (!first.empty() && !others.empty()) HelpMenu.entries.push_back({});
    HelpMenu.entries.insert(HelpMenu.entries.end(), others.begin(), others.end());
    if (!HelpMenu.entries.empty()) HelpMenu.entries.push_back({});
    ReplaceMenuItems();
}

bool HandleHelpMenuCommand(MenuChoice choice) {
    if (choice.menuId != kHelpMenuId && choice.menuId != -kHelpMenuId) return false;
    // The menu's own items fall outside the range on either side. With `base` 3 and five entries,
    // item 4 is entry 0 and item 8 is entry 4, while item 3 gives -1 and item 9 gives 5.
    const int index = choice.item - HelpMenu.base - 1;
    if (index < 0 || index >= static_cast<int>(HelpMenu.entries.size())) return false;
    // A copy, because opening an entry can yield, and a RebuildHelpMenu in the meantime clears the
    // list.
    const HelpMenuEntry entry = HelpMenu.entries[static_cast<size_t>(index)];
    switch (entry.type) {
        case EntryType::StructureHelp:
        case EntryType::OtherHelp: ShowHelpOrTellWhy(entry.file); return true;
        // The tips file is looked up afresh; the entry's own file is not used.
        case EntryType::Tips: OpenTipsDocument(TipRequest::ByUser); return true;
        case EntryType::Separator: return false;
    }
    return false;
}

std::optional<HelpFile> FindHelpFile(const HelpFile& wanted) {
    const std::vector<HelpKind> kinds = wanted.kind == HelpKind::Any
                                            ? std::vector{HelpKind::HelpFile, HelpKind::WebPage}
                                            : std::vector{wanted.kind};
    std::vector<HelpLocation> locations{wanted.location};
    if (wanted.location == HelpLocation::Any) {
        locations = {HelpLocation::ProgramFolder, HelpLocation::StructureFolder,
                     HelpLocation::StructurePlugins, HelpLocation::EnginePlugins};
    }
    // The kind counts for more than the folder: a help file in the last folder is found before a
    // web page in the first.
    for (const HelpKind kind : kinds) {
        for (const HelpLocation location : locations) {
            HelpFile candidate{.name = wanted.name, .location = location, .kind = kind};
            if (FileExists(BuildHelpFilePath(candidate))) return candidate;
        }
    }
    return std::nullopt;
}

bool OpenAddressOnDesktop(std::string_view address) {
    if (win32::ShellExecuteA(address)) return true;
    TellUser(kCannotOpenAddressItem, PString255(address));
    return false;
}

bool OpenHelpFile(const HelpFile& wanted, int32_t topic) {
    std::optional<HelpFile> found = FindHelpFile(wanted);
    if (!found) return false;
    if (found->kind == HelpKind::HelpFile) {
        // The search for a page starts again from `wanted`, not from the file found, so with
        // location Any the page may come from another folder than the help file.
        HelpFile page = wanted;
        page.kind = HelpKind::WebPage;
        if (const std::optional<HelpFile> pageFound = FindHelpFile(page)) found = pageFound;
    }
    const std::string path = BuildHelpFilePath(*found);
    if (found->kind == HelpKind::HelpFile) {
        TellUser(kCannotShowHelpFileItem, FileNameOf(path));
    } else if (!OpenHelpPage(path, topic)) {
        TellUser(kCannotOpenHelpPageItem, FileNameOf(path));
    }
    return true;
}

std::string BuildHelpFileURL(std::string_view path, int32_t topic) {
    std::string text = PStrToWinCStr(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    constexpr size_t kDriveColon = 1;
    return EscapedFileURL(text, kDriveColon, topic);
}

void RunProgramHelpItem(ProgramHelpItem item) {
    if (item == ProgramHelpItem::HowToUseHelp) return TellUser(kHowToUseHelpItem);
    // Contents and Search both end here.
    ShowHelpOrTellWhy(ProgramHelpFile());
}

int32_t GetObjectHelpTopic(const FormWindow* form) {
    if (form == nullptr || form->entryObject == nullptr) return 0;
    // The kind is read through the common FormObject first, since it tells which type the object
    // may be taken for.
    switch (ObjectAs<FormObject>(form->entryObject).kind) {
        case FormObjectKind::Field: return ObjectAs<FieldObject>(form->entryObject).helpId;
        case FormObjectKind::Active: return ObjectAs<ActiveObject>(form->entryObject).helpId;
        default: return 0;
    }
}

bool ShowContextHelp(uint8_t character, HelpSubject subject, const FormWindow* form) {
    if (character != kHelpKey) return false;
    const bool program =
        subject == HelpSubject::Program || (subject == HelpSubject::CurrentObject &&
                                            CurrentProcess != nullptr && CurrentProcess->inDialog);
    if (program) {
        ShowHelpOrTellWhy(ProgramHelpFile());
        return true;
    }
    // Help on the structure as a whole opens at no topic, even when an object holds the entry.
    const int32_t topic = subject == HelpSubject::Structure ? 0 : GetObjectHelpTopic(form);
    HelpFile structureHelp = HelpMenu.structureHelp;
    // The stored help dates from the last RebuildHelpMenu and is empty before the first. The name
    // is taken anew, while the folder and kind found then are kept.
    structureHelp.name = StructureName();
    ShowHelpOrTellWhy(structureHelp, topic);
    return true;
}

void OpenTipsDocument(TipRequest request) {
    if (HelpMenu.showingTips) return;
    const std::optional<HelpFile> tips = FindTipsDocument();
    if (!tips) return;
    // Set before the tips are shown, because showing them yields and the command could be chosen
    // again meanwhile. The returns above come before it, so they cannot leave it set.
    HelpMenu.showingTips = true;
    ShowTipOfTheDay(FolderOf(tips->location) + std::string(tips->name.View()),
                    request == TipRequest::ByUser);
    HelpMenu.showingTips = false;
}

}  // namespace kz
