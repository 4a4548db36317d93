/*
 * Fills the formula editor's list with commands, then methods, then package routines, and later
 * turns a row back into text. A row keeps its meaning as a kind and a reference, so the later
 * calls look names up again in the command, method and routine tables. The command filter is read
 * from the structure's resource for each fill and again for a theme's names. One `last` pointer is
 * handed through all the appending steps of a fill, which therefore must run on a list that was
 * just cleared.
 */
#include "editors/formula/routine_list.h"

#include <algorithm>

#include "api/packages/package_table.h"
#include "api/packages/routine_table.h"
#include "commands/table/command_table.h"
#include "db/files/structure_file.h"
#include "language/code/command_syntax.h"
#include "language/runtime/methods.h"
#include "language/runtime/package_routines.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr FourCharCode kFilterType = "EnCm"_code;
constexpr ResourceId kFilterId = 128;
// The byte of the filter that stands for the packages' routines rather than a command.
constexpr int kPackageRoutinesByte = 0;
constexpr int16_t kThemeTitleList = 4;

std::vector<int> AllowedCommands(const FormulaCommandFilter& filter) {
    std::vector<int> commands;
    for (const CommandRow& row : CommandTable()) {
        // A command without a name is left out even when the filter allows it, since it would give
        // a blank row.
        if (filter.Allows(row.number) && !GetCommandName(row.number).empty()) {
            commands.push_back(row.number);
        }
    }
    std::ranges::sort(commands, {}, GetCommandName);
    return commands;
}

std::vector<int> ThemeCommands(const FormulaCommandFilter& filter, size_t theme) {
    std::vector<int> commands = AllowedCommands(filter);
    // Erasing keeps the order of the remaining elements, so a theme's commands stay sorted by name
    // without a second sort.
    std::erase_if(commands, [theme](int command) {
        const CommandRow* row = FindCommandRow(command);
        return row == nullptr || static_cast<size_t>(row->theme) != theme;
    });
    return commands;
}

// The package's routines that the editors may list, in the order of their names.
std::vector<std::string> PackageRoutineNames(int package) {
    std::vector<std::string> names;
    const PackageEntry* entry = FindPackage(package);
    if (entry == nullptr) return names;
    for (int n = 1; n <= entry->routineCount; ++n) {
        // `firstRoutine` is one less than the number of the package's first routine: with 10 and a
        // count of 3, this looks up routines 11, 12 and 13.
        const RoutineEntry* routine = FindRoutineEntry(entry->firstRoutine + n);
        if (routine != nullptr && !routine->hidden && !routine->name.empty()) {
            names.push_back(routine->name.ToString());
        }
    }
    std::ranges::sort(names);
    return names;
}

void Append(HierList& list, HierListItem*& last, const std::string& text, int16_t kind,
            int32_t reference) {
    const PString255 title(text);
    HierListItem* item =
        AppendHierListItem(&list, {.text = title, .kind = kind}, list.firstItem, last);
    // When no item comes back there is nothing to label, and the fill goes on with the next row.
    if (item != nullptr) item->reference = reference;
}

void AppendCommands(HierList& list, HierListItem*& last, const FormulaCommandFilter& filter,
                    RoutineGrouping grouping) {
    if (grouping == RoutineGrouping::OneList) {
        for (const int command : AllowedCommands(filter)) {
            Append(list, last, std::string(GetCommandName(command)), kCommandRow, command);
        }
        return;
    }
    for (size_t theme = 0; theme < kCommandThemeCount; ++theme) {
        // A theme whose commands are all withheld gets no row, because its pop-up menu would be
        // empty.
        if (ThemeCommands(filter, theme).empty()) continue;
        // Themes count from 0 but the strings of the list from 1, so theme 0 takes string 1. The
        // row's reference keeps the number from 0.
        const PString255 title =
            toolbox::GetIndexedString(kThemeTitleList, static_cast<int>(theme) + 1);
        Append(list, last, title.ToString(), kCommandThemeRow, static_cast<int32_t>(theme));
    }
}

void AppendMethods(HierList& list, HierListItem*& last, HiddenMethods hidden) {
    std::vector<int> methods;
    for (size_t index = 0; index < ProjectMethodTable.size(); ++index) {
        if (ProjectMethodTable[index].hidden && hidden == HiddenMethods::Left) continue;
        // Method numbers start at 1, so index 0 becomes method 1. Each lookup by number has to
        // subtract 1 again.
        methods.push_back(static_cast<int>(index) + 1);
    }
    // Sorts the numbers by the names they stand for, so each row still carries its method's own
    // number.
    std::ranges::sort(methods, {},
                      [](int method) { return ProjectMethodTable[method - 1].name.ToString(); });
    for (const int method : methods) {
        Append(list, last, ProjectMethodTable[method - 1].name.ToString(), kMethodRow, method);
    }
}

// A package's routines are one group, under the package's name. Routines that no package declares
// follow one by one.
void AppendPackageRoutines(HierList& list, HierListItem*& last) {
    const std::vector<PackageEntry>& packages = Packages();
    for (size_t index = 0; index < packages.size(); ++index) {
        const int package = static_cast<int>(index) + 1;
        if (PackageRoutineNames(package).empty()) continue;
        // The kind -1 marks a package's group; GroupRoutineNames recognizes such a row by its
        // negative kind.
        Append(list, last, packages[index].name.ToString(), -1, package);
    }
    std::vector<int> routines;
    for (int routine = 1; routine <= RoutineCount(); ++routine) {
        const RoutineEntry* entry = FindRoutineEntry(routine);
        // Package 0 means that no package declares the routine; the others are reached through
        // their package's row.
        if (entry != nullptr && entry->package == 0 && !entry->hidden && !entry->name.empty()) {
            routines.push_back(routine);
        }
    }
    // The entries are dereferenced without a test here and below because only numbers whose entry
    // was found were collected.
    std::ranges::sort(routines, {},
                      [](int routine) { return FindRoutineEntry(routine)->name.ToString(); });
    for (const int routine : routines) {
        Append(list, last, FindRoutineEntry(routine)->name.ToString(), kExternalRoutineRow,
               routine);
    }
}

}  // namespace

// The structure's files are those of the resource file manager, not of the Toolbox's chain.
FormulaCommandFilter::FormulaCommandFilter() {
    // On either early return `filter_` stays null, which Allows takes as permission for every
    // command.
    if (StructureResourceFile == kNoResFile) return;
    const CurrentResFileScope current(StructureResourceFile);
    filter_ = ResFileGetResource(kFilterType, kFilterId);
    if (filter_ == nullptr) return;
    // Keeps the bytes in memory for as long as Allows may read them; the destructor undoes this.
    ResFileMarkNonPurgeable(filter_);
    // A resource of 200 bytes gives 199. An empty one gives -1, so that Allows then refuses every
    // command, unlike a missing resource.
    lastIndex_ = static_cast<int>(HandleBytes(filter_).size()) - 1;
}

FormulaCommandFilter::~FormulaCommandFilter() {
    if (filter_ != nullptr) ResFileMarkPurgeable(filter_);
}

bool FormulaCommandFilter::Allows(int command) const {
    if (filter_ == nullptr) return true;
    if (command < 0 || command > lastIndex_) return false;
    return HandleBytes(filter_)[static_cast<size_t>(command)] != 0;
}

bool FormulaCommandFilter::AllowsPackageRoutines() const {
    // Going through Allows gives byte 0 the same treatment as the others: a missing resource
    // permits the packages' routines, an empty one withholds them.
    return Allows(kPackageRoutinesByte);
}

void FillRoutineList(HierList& list, RoutineGrouping grouping, HiddenMethods hidden) {
    ClearHierList(&list);
    // One filter serves the whole fill, so the resource is fetched once and commands and packages
    // are judged by the same bytes.
    const FormulaCommandFilter filter;
    HierListItem* last = nullptr;
    AppendCommands(list, last, filter, grouping);
    AppendMethods(list, last, hidden);
    if (filter.AllowsPackageRoutines()) AppendPackageRoutines(list, last);
    MarkHierListChanged(&list);
}

std::vector<std::string> GroupRoutineNames(const HierListItem& row) {
    // Tested before the theme kind, since the reference is a package number here and a theme
    // number there.
    if (row.kind < 0) return PackageRoutineNames(row.reference);
    std::vector<std::string> names;
    if (row.kind != kCommandThemeRow) return names;
    // Applies the same filtering as the fill did, so the menu does not offer commands that the
    // list withholds.
    const FormulaCommandFilter filter;
    for (const int command : ThemeCommands(filter, static_cast<size_t>(row.reference))) {
        names.emplace_back(GetCommandName(command));
    }
    return names;
}

std::string RoutineRowText(const HierListItem& row) {
    switch (row.kind) {
        case kCommandRow: return std::string(GetCommandName(row.reference));
        case kMethodRow:
            // With 5 methods, references 1 to 5 give a name, while 0 and 6 give an empty text
            // instead of reading outside the table.
            return row.reference >= 1 && row.reference <= std::ssize(ProjectMethodTable)
                       ? ProjectMethodTable[row.reference - 1].name.ToString()
                       : std::string();
        case kExternalRoutineRow: {
            const RoutineEntry* entry = FindRoutineEntry(row.reference);
            return entry != nullptr ? entry->name.ToString() : std::string();
        }
        // Theme and package rows end here, as they stand for several routines and have no single
        // text to insert.
        default: return {};
    }
}

}  // namespace kz
