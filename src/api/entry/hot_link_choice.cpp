/*
 * Shows the published links in a form's list and hands back the name and kind of the row the user
 * accepts. The list is filled first and reaches the form as a reference in a variable of the
 * dialog's context. Each row keeps its link's kind as its value, which both the drawing and the
 * result read back.
 */
#include "api/entry/hot_link_choice.h"

#include <algorithm>

#include "api/field_watch.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {

namespace {

constexpr const char* kChoiceForm = "SuscribHotLink";
constexpr const char* kLinkList = "ListLink";
constexpr const char* kAcceptButton = "bOk";
// Equals the capacity of the PString31 in which the chosen name is returned.
constexpr int16_t kLinkNameLength = 31;
// Between the name and the kind at the right of a row.
constexpr int kKindGap = 8;

// The row of a link: its name at the left and its kind, which the item keeps as its value, at the
// right.
void DrawLinkRow(const HierListDrawRecord& draw) {
    if (draw.item == nullptr) return;
    // The list leaves a row that draws itself to paint its own highlight.
    if (draw.selected && draw.list->active) {
        HiliteHierListRow(draw.list, draw.list->selectedRow, RowHighlight::On);
        SetLookRoleForeColor(kHighlightedTextRole, CurrentLookDrawer);
    }
    const PString255 kind(FourCharCodeText(static_cast<FourCharCode>(draw.item->value)));
    // With a right edge of 200 and a kind 30 wide, the kind starts at 170; a name starting at 10
    // then gets 170 - 8 - 10 = 152 before it is cut.
    const int kindLeft = draw.textRect.right - toolbox::StringWidth(kind);
    toolbox::MoveTo(draw.textStart.h, draw.textStart.v);
    toolbox::DrawString(
        looks::FitWithEllipsis(draw.item->text.View(), kindLeft - kKindGap - draw.textStart.h));
    toolbox::MoveTo(kindLeft, draw.textStart.v);
    toolbox::DrawString(kind);
}

void FillLinkList(HierList& list, std::span<const FourCharCode> kinds) {
    HierListItem* last = nullptr;
    for (const HotLinkEntry& link : HotLinkList()) {
        if (!kinds.empty() && std::ranges::count(kinds, link.kind) == 0) continue;
        HierListItem* item = AppendHierListItem(
            &list,
            {.text = link.name, .value = static_cast<int32_t>(link.kind), .drawProc = DrawLinkRow},
            list.firstItem, last);
        // A failed append ends the filling, and the dialog goes on with the rows added so far.
        if (item == nullptr) return;
    }
}

}  // namespace

ChosenHotLink ChooseHotLinkInDialog(std::span<const FourCharCode> kinds) {
    ChosenHotLink chosen;
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return chosen;
    HierList list;
    InitHierList(&list, PresetSelection::No, kLinkNameLength);
    FillLinkList(list, kinds);
    SetDialogVariableLong(*context, kLinkList, HierListReference(&list));
    DialogContext* dialog = OpenFormDialog(kChoiceForm, {}, context);
    // Without an open dialog to close, the context has to be disposed of here, along with the
    // list.
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        DisposeHierList(&list);
        return chosen;
    }
    // The form's buttons become variables as it opens.
    if (list.firstItem == nullptr) EnableDialogVariable(*dialog, kAcceptButton, false);
    DialogRound round;
    while (!round.ended) round = RunDialogWithListChoice(*dialog, {.list = kLinkList});
    // Cancelling counts as having no selection: the name stays empty and the kind 0. The values
    // are copied out before the list that owns the item is disposed of.
    if (const HierListItem* item = round.cancelled ? nullptr : GetSelectedHierListItem(&list)) {
        chosen.name = PString31(item->text.View());
        chosen.kind = static_cast<FourCharCode>(item->value);
    }
    CloseFormDialog(dialog);
    DisposeHierList(&list);
    return chosen;
}

}  // namespace kz
