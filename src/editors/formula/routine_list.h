// The routines that the formula editor offers: the built-in commands (by theme or in one list),
// the project methods, and the routines of the plug-in packages. Nothing here yields.
//
// A row of the list says what it stands for by its kind and its reference:
//
//   kind                         reference
//   kCommandThemeRow (0)         the theme, from 0; its commands come in a pop-up menu
//   kCommandRow (1)              the command's number
//   kMethodRow (2)               the method's number, from 1
//   kExternalRoutineRow (3)      the routine's number, from 1
//   -n (a package's n-th group)  the package's number, from 1; its routines in a pop-up menu
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace kz {

struct HierList;
struct HierListItem;

constexpr int16_t kCommandThemeRow = 0;
constexpr int16_t kCommandRow = 1;
constexpr int16_t kMethodRow = 2;
constexpr int16_t kExternalRoutineRow = 3;

// Which commands an application lets its users put into formulas: the structure's resource 'EnCm'
// 128, one byte for each command number, where 0 withholds the command; a byte 0 of 0 withholds
// the packages' routines as well. Without the resource everything is offered. The resource is held
// while the filter lives.
class FormulaCommandFilter {
public:
    FormulaCommandFilter();
    ~FormulaCommandFilter();
    FormulaCommandFilter(const FormulaCommandFilter&) = delete;
    FormulaCommandFilter& operator=(const FormulaCommandFilter&) = delete;

    // A command beyond the end of the resource is withheld.
    bool Allows(int command) const;
    bool AllowsPackageRoutines() const;

private:
    Handle filter_ = nullptr;
    int lastIndex_ = -1;
};

// Whether the commands come by theme or in one alphabetical list.
enum class RoutineGrouping : bool { OneList, ByTheme };
// Whether methods that the application hides are listed too.
enum class HiddenMethods : bool { Left, Listed };

// Replaces the list's items.
void FillRoutineList(HierList& list, RoutineGrouping grouping, HiddenMethods hidden);

// The names that a theme or a package row stands for, in the order of its pop-up menu; empty for
// any other row.
std::vector<std::string> GroupRoutineNames(const HierListItem& row);

// The text that a row of one routine inserts into a formula; empty for a group's row.
std::string RoutineRowText(const HierListItem& row);

}  // namespace kz
