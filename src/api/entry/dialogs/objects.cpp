// The objects of a package's dialog, named at 310 by their own name or by the variable they show:
// enabling, entry, titles, visibility, bounds, focus and place.
#include <cstring>

#include "api/entry/dialogs/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "api/plugin_areas.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"

namespace kz {

namespace {

// The variable's objects.
void EpDialogEnableButton(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        EnableDialogVariable(dialog, name, block.flag1 == 1);
    });
}

void EpDialogSetEnterable(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogEnterable(dialog, name, block.flag1 == 1);
    });
}

void EpDialogSetEntryFilter(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogEntryFilter(dialog, name, BlockName(block).View());
    });
}

void EpDialogSetDisplayFormat(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogDisplayFormat(dialog, name, BlockName(block).View());
    });
}

void EpDialogSetObjectTitle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogObjectTitle(dialog, name,
                             block.flag1 == 1 ? MatchBy::Variable : MatchBy::ObjectName,
                             BlockName(block).View());
    });
}

void EpDialogRevertObjectTitle(EntryParamBlock& block) {
    WithDialog(block, [](DialogContext& dialog, PStringView name) {
        RevertDialogObjectTitle(dialog, name);
    });
}

void EpDialogShowByVariable(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        ShowDialogObjects(dialog, name, block.number2 == 1);
    });
}

void EpDialogShowByName(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        ShowDialogObjectsNamed(dialog, name, block.number2 == 1);
    });
}

void EpDialogSetObjectWords(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogObjectWords(dialog, name, static_cast<int16_t>(block.number2),
                             static_cast<int16_t>(block.number3));
    });
}

// The display byte that the form runtime keeps for the objects of the variable; they are drawn
// again with it.
void EpDialogSetObjectProperty(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogObjectOption(dialog, name, static_cast<uint8_t>(block.number2));
    });
}

void EpDialogGotoObject(EntryParamBlock& block) {
    WithDialog(block,
               [](DialogContext& dialog, PStringView name) { GotoDialogObject(dialog, name); });
}

// 226 has the objects take their variables' values; 227 redraws those whose variables changed.
void EpDialogBeginChanges(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) RefreshDialogObjectValues(*dialog);
}

void EpDialogEndChanges(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) RedrawChangedDialogObjects(*dialog);
}

void EpDialogGetFocusObject(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) {
        BlockName(block).Assign(GetDialogFocusObjectName(*dialog).View());
    }
}

// The least or greatest value that the variable's enterable objects take: 276 is the kind (1 a
// real and 11 a time at 288, 4 a date at 298, 5 none).
template <BoundSide Side>
void SetBound(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        EntryBound bound;
        switch (static_cast<ValueType>(block.number2)) {
            case ValueType::Real:
            case ValueType::Time:
                bound.type = static_cast<ValueType>(block.number2);
                std::memcpy(bound.value, &block.real, sizeof block.real);
                break;
            case ValueType::Date: {
                bound.type = ValueType::Date;
                const Date date{block.date.day, block.date.month, block.date.year};
                std::memcpy(bound.value, &date, sizeof date);
                break;
            }
            case ValueType::Undefined: break;
            default: return;
        }
        SetDialogObjectBound(dialog, name, Side, bound);
    });
}

// A rectangle at an address of the package's, which the engine cannot confirm; only a null one is
// refused.
KZRect* CallerRect(EntryParamBlock& block) {
    auto* rect = static_cast<KZRect*>(Ref32<void>::FromValue(block.number2).Get());
    if (rect == nullptr) block.result = kBadParameter;
    return rect;
}

// Of the object of that name, or else of the first that shows the variable of that name.
// The object named at 310, or else the one that shows that variable, is drawn again with the
// dialog's next update.
void EpDialogRedrawObject(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        if (dialog.formWindow == nullptr || dialog.formWindow->window == nullptr) return;
        Rect rect = GetDialogObjectRect(dialog, name);
        if (rect.IsEmpty()) rect = GetDialogVariableObjectRect(dialog, name);
        const ScopedPort port(dialog.formWindow->window);
        toolbox::InvalidateRect(rect);
    });
}

void EpDialogGetObjectRect(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        KZRect* out = CallerRect(block);
        if (out == nullptr) return;
        Rect rect = GetDialogObjectRect(dialog, name);
        if (rect.IsEmpty()) rect = GetDialogVariableObjectRect(dialog, name);
        *out = {rect.top, rect.left, rect.bottom, rect.right};
    });
}

void EpDialogMoveObject(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const KZRect* in = CallerRect(block);
        if (in != nullptr)
            MoveDialogObject(dialog, name, Rect(in->top, in->left, in->bottom, in->right));
    });
}

// The procedure at 304 serves the area named at 310 (0 unbinds it); the package's own code, which
// the engine takes on trust as it does its entry point.
void EpDialogBindAreaProc(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView area) {
        BindDialogAreaAddress(dialog, area, block.longint, AreaProcedureForm::Package);
    });
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogEnableButton, EpDialogEnableButton},
    {KZEpDialogBindAreaProc, EpDialogBindAreaProc},
    {KZEpDialogGetObjectRect, EpDialogGetObjectRect},
    {KZEpDialogBeginChanges, EpDialogBeginChanges},
    {KZEpDialogEndChanges, EpDialogEndChanges},
    {KZEpDialogShowByVariable, EpDialogShowByVariable},
    {KZEpDialogRedrawObject, EpDialogRedrawObject},
    {KZEpDialogSetEnterable, EpDialogSetEnterable},
    {KZEpDialogSetMinimum, SetBound<BoundSide::Minimum>},
    {KZEpDialogSetMaximum, SetBound<BoundSide::Maximum>},
    {KZEpDialogSetObjectProperty, EpDialogSetObjectProperty},
    {KZEpDialogSetEntryFilter, EpDialogSetEntryFilter},
    {KZEpDialogSetDisplayFormat, EpDialogSetDisplayFormat},
    {KZEpDialogShowByName, EpDialogShowByName},
    {KZEpDialogSetObjectTitle, EpDialogSetObjectTitle},
    {KZEpDialogRevertObjectTitle, EpDialogRevertObjectTitle},
    {KZEpDialogMoveObject, EpDialogMoveObject},
    {KZEpDialogGetFocusObject, EpDialogGetFocusObject},
    {KZEpDialogSetObjectWords, EpDialogSetObjectWords},
    {KZEpDialogGotoObject, EpDialogGotoObject},
};

}  // namespace

std::span<const SelectorEntry> DialogObjectSelectors() {
    return kSelectors;
}

}  // namespace kz
