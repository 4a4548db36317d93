// The targets of the new-chart dialog's data pages: fields and clipboard columns dropped or
// double-clicked into them, formulas typed into them, entries deleted, and whether the data are
// complete enough to accept.
#include "chart/dialogs/graph_creation_state.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_results.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/text_tables.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart::creation {

// The text and its number must end up at the same index, as EntriesOf and DeleteListEntries pair
// them by position. The number's place is counted from its own list: with three numbers there, the
// new one goes to index 4.
void Creation::Append(const TargetList& list, const std::string& text, int32_t number) {
    constexpr int32_t kAppend = 1000;
    ChartEpDialogSetArrayText(dialog_.Number(), list.texts, kAppend, text);
    ChartEpDialogSetArrayNumber(dialog_.Number(), list.numbers, Size(list.numbers) + 1, number);
}

// The text in the target is the editor's starting point, whether it is a formula or a field's
// name. A cancelled editor leaves both the text and its number as they were.
void Creation::EditSingleFormula() {
    std::string formula = dialog_.GetText("vYAxis");
    if (!ChartEpFormulaEditor(formula)) return;
    dialog_.Change([&] {
        dialog_.SetText("vYAxis", formula);
        // The number has to change with the text, or ReadFlat would load the field that was in the
        // target before and ignore the formula.
        fields_[1] = kFormulaNumber;
        CheckReady();
    });
}

// Edits the selected entry in place, or appends a new one when nothing is selected. An empty
// formula changes nothing, so this path puts no blank entry in the list.
void Creation::EditListFormula(const TargetList& list) {
    const int32_t selected = Selected(list.texts);
    const bool inside = IsEntryOf(selected, Size(list.texts));
    std::string formula = inside ? dialog_.GetListText(list.texts, selected) : std::string();
    if (!ChartEpFormulaEditor(formula) || formula.empty()) return;
    dialog_.Change([&] {
        if (inside) {
            dialog_.SetListText(list.texts, selected, formula);
            // An entry that held a field becomes a formula here; with its old number kept,
            // EntriesOf would still read the field.
            ChartEpDialogSetArrayNumber(dialog_.Number(), list.numbers, selected, kFormulaNumber);
        } else {
            Append(list, formula, kFormulaNumber);
        }
        CheckReady();
    });
}

// Runs through the three lists whatever the object is, deleting only for a list's own button, but
// bringing each button's state up to date.
void Creation::DeleteListEntries(std::string_view object) {
    for (const TargetList& list : kTargetLists) {
        const int32_t selected = Selected(list.texts);
        const bool inside = IsEntryOf(selected, Size(list.texts));
        if (object == list.deleteButton && inside) {
            dialog_.Change([&] {
                // Both lists lose the same index in one change; a deletion in only one would give
                // every later text its neighbour's number.
                ChartEpDialogArrayDelete(dialog_.Number(), list.texts,
                                         static_cast<int16_t>(selected), 1);
                ChartEpDialogArrayDelete(dialog_.Number(), list.numbers,
                                         static_cast<int16_t>(selected), 1);
                CheckReady();
            });
        }
        // The selection and size are read again because the deletion may have changed them.
        const int32_t now = Selected(list.texts);
        const bool enable = IsEntryOf(now, Size(list.texts));
        dialog_.Change([&] { dialog_.SetAvailability(list.deleteButton, AvailableIf(enable)); });
    }
}

// A delete button is dimmed while its list has no entry selected: the pair lists' buttons too,
// which a page shown anew would otherwise offer over empty lists.
void Creation::CheckReady() {
    for (const TargetList& list : kTargetLists) {
        dialog_.SetAvailability(list.deleteButton,
                                AvailableIf(IsEntryOf(Selected(list.texts), Size(list.texts))));
    }
    const int32_t values = Size(kValueList.texts);
    const auto filled = [&](std::string_view target) { return !dialog_.GetText(target).empty(); };
    const int32_t xs = Size(kXList.texts);
    const int32_t ys = Size(kYList.texts);
    bool complete = true;
    // Each kind of data has its own minimum: a pie its one value, a flat chart one series, a 3D
    // chart Y and Z, an XY chart at least one X and as many Ys.
    switch (Page()) {
        case DataPage::Single: complete = filled("vYAxis"); break;
        case DataPage::Series: complete = values >= 1; break;
        case DataPage::Fields3D: complete = filled("vYAxis") && filled("vZAxis"); break;
        case DataPage::Pairs: complete = xs >= 1 && ys == xs; break;
        default: break;
    }
    // The X target is needed on every data page, so it is tested once here.
    const bool ready = filled("vXAxis") && complete;
    dialog_.SetAvailability("vOK", AvailableIf(ready));
    // With two X entries and one Y the message asks for the pairs; with equal lists, even empty
    // ones, whatever is lacking gets the general message.
    const bool pairsDiffer = Page() == DataPage::Pairs && xs != ys;
    dialog_.SetText("vMessage", ready
                                    ? std::string()
                                    : DialogText(pairsDiffer ? kPairsIncomplete : kDataIncomplete));
}

// Returns field 0 when nothing usable is selected, which Assign ignores without a beep.
PickedField Creation::Picked() {
    PickedField picked;
    const int32_t position = Selected("vListF");
    if (!IsEntryOf(position, Size("vListF"))) return picked;
    picked.text = dialog_.GetListText("vListF", position);
    if (FromClipboard()) {
        picked.table = -1;
        // The position in the list serves as the column number, counted from 1, and table -1 tells
        // Accepts to skip the type rules.
        picked.field = static_cast<int16_t>(position);
        return picked;
    }
    picked.table = table_;
    const std::string leftOut = LeftOutTypes();
    // In a real structure the list leaves out some field types, so a position can be lower than
    // the field's number and has to be converted with the same left-out types.
    picked.field = virtual_ ? static_cast<int16_t>(position)
                            : ShownFieldNumber(table_, static_cast<int16_t>(position), &leftOut);
    if (picked.field < 1) return {};
    std::string bracketed;
    // If the bracketed name cannot be built, the text shown in the list stays as the target's
    // text.
    if (BuildBracketedFieldName(table_, picked.field, bracketed) == kNoError)
        picked.text = bracketed;
    return picked;
}

// The type rules hold for fields of the database; a clipboard column is read as it comes.
bool Creation::Accepts(std::string_view target, const PickedField& picked) {
    if (picked.table < 0 || target == "vXAxis") return true;
    int32_t type = -1;
    if (ChartEpGetFieldType(picked.table, picked.field, type) != kNoError) return false;
    const ValueFieldKind kind = ValueFieldClass(type);
    // A pie's value must be a number. On a 3D page the Y target takes a field of any type, while Z
    // and the value lists need one that has some value kind.
    if (target == "vYAxis" && Page() == DataPage::Single) return kind == ValueFieldKind::Number;
    if (target == "vYAxis") return true;
    return kind != ValueFieldKind::None;
}

// Drops and double clicks both end here. A single target is overwritten, a list grows by one
// entry, and the same field may be added to a list twice.
void Creation::Assign(std::string_view target, const PickedField& picked) {
    if (picked.field < 1) return;
    if (!Accepts(target, picked)) {
        toolbox::SystemBeep(0);
        return;
    }
    dialog_.Change([&] {
        const std::string_view singles[] = {"vXAxis", "vYAxis", "vZAxis"};
        // The order of the names is the order of fields_, so "vZAxis" at index 2 sets fields_[2].
        for (size_t index = 0; index < std::size(singles); ++index) {
            if (target != singles[index]) continue;
            dialog_.SetText(target, picked.text);
            fields_[index] = picked.field;
        }
        for (const TargetList& list : kTargetLists) {
            if (target == list.texts) Append(list, picked.text, picked.field);
        }
        CheckReady();
    });
}

// Lets repeated double clicks fill a page in order, starting with the X target.
std::string_view Creation::NextTarget() {
    if (dialog_.GetText("vXAxis").empty()) return "vXAxis";
    switch (Page()) {
        case DataPage::Series: return kValueList.texts;
        case DataPage::Pairs:
            // Keeps the pairs level: with 0 X and 0 Y the next pick goes to X, with 1 and 0 to Y,
            // with 1 and 1 to X again.
            return Size(kYList.texts) < Size(kXList.texts) ? kYList.texts : kXList.texts;
        case DataPage::Single: return "vYAxis";
        // Once Y is filled, each further double click goes to Z and replaces what it holds.
        case DataPage::Fields3D: return dialog_.GetText("vYAxis").empty() ? "vYAxis" : "vZAxis";
        default: return {};
    }
}

bool Creation::Filter(std::string_view object, int32_t formEvent) {
    if (formEvent == kDoubleClickEvent && object == "vListF") {
        Assign(NextTarget(), Picked());
        return true;
    }
    if (formEvent != kDropEvent) return false;
    const DialogEventInfo drop = ChartEpDialogGetEventInfo(dialog_.Number(), 0, 0);
    // Drags from any other object are left alone, as Picked reads the selection of "vListF" and
    // not the dragged data.
    if (drop.objectName != "vListF") return false;
    // The event's second name is the target when it has one; otherwise the object passed in is.
    const std::string target = drop.secondName.empty() ? std::string(object) : drop.secondName;
    const std::string_view targets[] = {"vXAxis",         "vYAxis",     "vZAxis",
                                        kValueList.texts, kXList.texts, kYList.texts};
    // A drop outside the targets returns false, so it does not count as taken.
    if (std::ranges::find(targets, target) == std::end(targets)) return false;
    Assign(target, Picked());
    return true;
}

}  // namespace kz::chart::creation
