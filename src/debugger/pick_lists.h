// The choices that the editors' dialogs offer in pop-up menus. Each list is made as names, and a
// dialog's array variable takes it as a text array whose current element is the one selected.
// Nothing here yields.
#pragma once

#include <string>
#include <vector>

#include "platform/pstring.h"

namespace kz {

struct DialogContext;
struct FieldArray;

struct PickList {
    std::vector<std::string> names;
    std::vector<int> numbers;  // What each name stands for, for the lists that are asked by number.
    int selected = 0;          // From 1; 0 for none.
};

// The pictures of the program's pop-up range, then those of the structure's picture library,
// which count as their negated ids; the one numbered `picture` is selected.
PickList PicturePickList(int picture);
// The table's forms; `form` is selected, 1 for any number below 1 and none past the last.
PickList FormPickList(const FieldArray& table, int form);
// The table's subtables from its last field to its first, then those of the tables it relates to.
PickList SubtablePickList(const FieldArray& table);
// The three ways in which the formula editor lists fields, `kind` (1 to 3) selected.
PickList ListKindPickList(int kind);

// The dialog's variable becomes the list.
void SetDialogPickList(DialogContext& dialog, PStringView variable, const PickList& list);
void SetListKindPopup(DialogContext& dialog, PStringView variable, int kind);

}  // namespace kz
