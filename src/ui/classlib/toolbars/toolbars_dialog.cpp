#include "ui/classlib/toolbars/toolbars_dialog.h"

#include <vector>

#include "foundation/classlib/arrays/object_array.h"
#include "ui/classlib/lists/check_list_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

constexpr const char* kFormName = "ToolbarsUser";
constexpr const char* kListArea = "vCheckList";
// The check list sends nothing of its own.
constexpr int32_t kNoMessage = 0;

}  // namespace

ToolbarsUserDialog::ToolbarsUserDialog(BoolArray& checks, ObjectArray& names)
    : FormController(nullptr, kFormName), checks_(checks), names_(names) {}

FloatingPalette* ToolbarsUserDialog::CreateAreaPane(const String& area, PaletteAreaEvent& record) {
    if (!area.EqualsCString(kListArea)) return nullptr;
    auto* palette = new FloatingPalette(this, area, &record);
    // A palette is active from its making, or it would refuse the focus that the form offers.
    palette->SetActive(true);
    auto* scroller = new ScrollerPane(palette, ScrollBars::Vertical);
    palette->SetContent(scroller);
    auto* list = new CheckListPaneB(scroller, kNoMessage, kNoMessage);
    list->SetCheckAndTextColumns(&checks_, &names_);
    scroller->SetContent(list);
    // The palette's only pane takes its keys: the space bar flips the current row.
    list->MakeDefaultFocus();
    return palette;
}

// A form without the area shows no list, and accepting it gives every row its own choice back.
bool ToolbarsUserDialog::OnLoad() {
    SetAreaProcedure(kListArea, nullptr);
    return true;
}

// The lists -------------------------------------------------------------------------------------

void ListRowsForDialog(const ToolBar& toolBar, std::vector<ToolBarRow*>& rows, ObjectArray& names,
                       BoolArray& checks) {
    for (DockSide side :
         {DockSide::Top, DockSide::Left, DockSide::Right, DockSide::Bottom, DockSide::Floating}) {
        for (ToolBarRow* row : toolBar.RowsOn(side)) {
            rows.push_back(row);
            const String* title = row->GetTitle();
            if (title != nullptr && !title->IsEmpty()) {
                auto text = std::make_unique<Text255>();
                text->Assign(*title);
                names.AppendObject(std::move(text));
            } else {
                names.AppendShort(row->GetResourceId());
            }
            checks.AppendBoolean(row->IsRowShown(ShownState::Requested) ? 1 : 0);
        }
    }
}

void ToolBar::RunToolBarsDialog() {
    std::vector<ToolBarRow*> rows;
    ObjectArray names;
    BoolArray checks;
    ListRowsForDialog(*this, rows, names, checks);
    auto dialog = std::make_unique<ToolbarsUserDialog>(checks, names);
    if (dialog->DoModal(0) != 1) return;
    for (size_t n = 0; n < rows.size(); ++n)
        rows[n]->SetRowShown(checks.GetBoolean(static_cast<int32_t>(n + 1)), Remember::Yes);
    LayOut();
    Send(message::kRowsChanged, 0);
}

}  // namespace kz
