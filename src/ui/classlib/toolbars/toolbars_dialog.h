// The tool bars dialog: the engine form "ToolbarsUser" lists every row of a tool bar by name with
// a check box, and the user chooses which rows show. The form's plug-in area "vCheckList" holds a
// floating palette with a scrolled check list of two columns, checks and names; the dialog edits
// the caller's arrays in place.
//
// Running it yields; the choices take effect only when the dialog is accepted.
#pragma once

#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/arrays/value_arrays.h"

namespace kz {

class ObjectArray;
class ToolBar;
class ToolBarRow;

class ToolbarsUserDialog final : public FormController {
public:
    // The arrays stay the caller's; element n of each belongs to row n.
    ToolbarsUserDialog(BoolArray& checks, ObjectArray& names);

    // For "vCheckList" only: the palette with the check list.
    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override;
    bool OnLoad() override;

private:
    BoolArray& checks_;
    ObjectArray& names_;
};

// What the dialog lists: every row of the tool bar, top, left, right, bottom and floating rows in
// that order, each under its title or else its resource id, checked when the user wants it
// shown. Element n of the three belongs to one row.
void ListRowsForDialog(const ToolBar& toolBar, std::vector<ToolBarRow*>& rows, ObjectArray& names,
                       BoolArray& checks);

}  // namespace kz
