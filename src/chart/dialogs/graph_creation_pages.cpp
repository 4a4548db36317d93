// The pages of the new-chart dialog: filling its lists, the choice of a type and of a style, and
// the tab strip that moves between the types, the styles and the data page of the type.
#include "chart/dialogs/graph_creation_state.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_results.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/type_pictures.h"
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
namespace {

constexpr int kFirstStyle = 1;
constexpr int kMostStyles = 8;
constexpr int16_t kFieldListTitle = 17;

// The place of the table in the list of the tables shown; 0 when it is not shown.
int16_t TableListPosition(int16_t table) {
    for (int16_t nth = 1;; ++nth) {
        const int16_t shown = ShownTableNumber(nth);
        if (shown == 0) return 0;
        if (shown == table) return nth;
    }
}

// The letter after a pattern's stem ("typeC" after "type" is 2, counting from 0); -1 for none.
int LetterAfter(std::string_view object, std::string_view stem, int letters) {
    if (object.size() != stem.size() + 1 || !object.starts_with(stem)) return -1;
    const int letter = object.back() - 'A';
    return letter >= 0 && letter < letters ? letter : -1;
}

// The number of a button or picture "stemN" among `count`, from 1; 0 for another object.
int NumberOfObject(std::string_view object, std::string_view stem, int count) {
    const int number = NumberAfter(object, stem);
    return number >= 1 && number <= count ? number : 0;
}

// A style button is named "stylA" to "stylH"; the engine may report it by its variable, "styl1"
// to "styl8". A click on a style's picture, on "bStyle1" to "bStyle8" over it, chooses it too.
// The style from 1, or 0 for another object.
int StyleOfObject(std::string_view object) {
    if (const int letter = LetterAfter(object, "styl", kMostStyles); letter >= 0) return letter + 1;
    if (const int style = NumberOfObject(object, "styl", kMostStyles); style != 0) return style;
    return NumberOfObject(object, "bStyle", kMostStyles);
}

// A type button "typeA" to "typeL", or a click on its picture ("bType1" to "bType12" over it):
// the type's place among the offered ones, from 0; -1 for another object.
int OfferedOfObject(std::string_view object) {
    const int offered = static_cast<int>(std::size(kOfferedTypes));
    if (const int letter = LetterAfter(object, "type", offered); letter >= 0) return letter;
    return NumberOfObject(object, "bType", offered) - 1;
}

}  // namespace

void Creation::ReadClipboard() {
    clipboard_.reset(toolbox::NewHandle(0));
    if (clipboard_ == nullptr || toolbox::GetScrap(clipboard_.get(), kTextScrap) <= 0) return;
    const TableShapeInfo shape = TableShape(ReadTextTable(HandleText(clipboard_.get())));
    clipboardUsable_ = shape.columns >= 1 && shape.columns <= kMostClipboardLines &&
                       shape.rows >= kFewestClipboardLines && shape.rows <= kMostClipboardLines;
}

void Creation::FillTables() {
    const StructureKind structure = virtual_ ? StructureKind::Virtual : StructureKind::Real;
    ChartEpDialogFillArrayWithTables(dialog_.Number(), "vListT", 0, structure);
    const int16_t position = virtual_ ? table_ : TableListPosition(table_);
    if (table_ < 1 || position < 1) table_ = virtual_ ? int16_t{1} : ShownTableNumber(1);
}

void Creation::FillFields() {
    if (FromClipboard()) {
        ChartEpDialogFillArrayFromText(dialog_.Number(), "vListF", clipboard_.get(),
                                       kFirstLineFields);
    } else {
        const StructureKind structure = virtual_ ? StructureKind::Virtual : StructureKind::Real;
        ChartEpDialogFillArrayWithFields(dialog_.Number(), "vListF", table_, structure,
                                         LeftOutTypesValue());
    }
    dialog_.SetLong("vListF", 0);
}

void Creation::ClearDataTargets() {
    for (const std::string_view target : {"vXAxis", "vYAxis", "vZAxis"})
        dialog_.SetText(target, "");
    for (const TargetList& list : kTargetLists) {
        ChartEpDialogNewStringArray(dialog_.Number(), list.texts);
        ChartEpDialogNewLongArray(dialog_.Number(), list.numbers);
    }
    fields_ = {};
}

void Creation::SetTypePictures() {
    for (size_t index = 0; index < std::size(kOfferedTypes); ++index) {
        dialog_.SetPicture("vPict" + std::to_string(index + 1),
                           TypePicture(kOfferedTypes[index].type));
    }
}

void Creation::Fill() {
    FillTables();
    FillFields();
    dialog_.SetText("vListTitle", DialogText(kFieldListTitle));
    dialog_.SetText("vMessage", DialogText(kDataIncomplete));
    ClearDataTargets();
    SetTypePictures();
    ChartEpDialogFillArrayFromResource(dialog_.Number(), "vTab", "STR#"_code, kPageNames);
    dialog_.SetLong("vTab", static_cast<int32_t>(DataPage::Types));
}

void Creation::AfterOpening() {
    dialog_.Change([&] {
        dialog_.SetAvailability("vOK", Availability::Disabled);
        dialog_.SetAvailability("vClip", AvailableIf(clipboardUsable_));
        dialog_.SetLong("typeA", 1);
        dialog_.SetLong("styl1", 1);
        dialog_.SetLong("vGCat", 1);
        dialog_.SetLong("vGSer", 1);
        // The form chooses no entry of its lists as it opens.
        dialog_.SetLong("vListT", virtual_ ? table_ : TableListPosition(table_));
        for (const TargetList& list : kTargetLists)
            dialog_.SetAvailability(list.deleteButton, Availability::Disabled);
    });
}

// The pictures of the current type's styles; the buttons and pictures of the styles it lacks are
// dimmed and hidden.
void Creation::ShowStylePictures() {
    const std::span<const int16_t> pictures = StylePictures(Offered().type);
    const int count = static_cast<int>(pictures.size());
    for (int style = 1; style <= kMostStyles; ++style) {
        const std::string number = std::to_string(style);
        if (style <= count) {
            const int16_t picture = pictures[static_cast<size_t>(style - 1)];
            dialog_.SetPicture("vPics" + number, picture);
            const std::string name = StyleName(picture);
            if (!name.empty()) dialog_.SetTitle("styl" + number, name);
        }
        if (style == kFirstStyle) continue;
        ChartEpDialogEnableButton(dialog_.Number(), "styl" + number, style <= count);
        ChartEpDialogShowByVariable(dialog_.Number(), "styl" + number, style <= count);
        ChartEpDialogShowByVariable(dialog_.Number(), "vPics" + number, style <= count);
        ChartEpDialogShowByVariable(dialog_.Number(), "bStyle" + number, style <= count);
    }
}

// A page shown anew shows the buttons as the data make them.
void Creation::GoToPage(DataPage page) {
    ChartEpDialogGotoPage(dialog_.Number(), static_cast<int16_t>(page));
    dialog_.Change([&] { CheckReady(); });
}

void Creation::ChooseStyle(int style) {
    if (style < kFirstStyle || style > kMostStyles) return;
    for (int other = 1; other <= kMostStyles; ++other) {
        dialog_.SetLong("styl" + std::to_string(other), other == style ? 1 : 0);
    }
    style_ = style;
}

void Creation::ChooseType(size_t offered) {
    if (offered == offered_) return;
    const DataPage page = Page();
    offered_ = offered;
    for (size_t index = 0; index < std::size(kOfferedTypes); ++index) {
        dialog_.SetLong(std::string("type") + static_cast<char>('A' + index),
                        index == offered ? 1 : 0);
    }
    if (style_ > Offered().styles) ChooseStyle(kFirstStyle);
    if (Page() == page) return;
    ClearDataTargets();
    CheckReady();
    FillFields();
}

void Creation::ReactToTab(DataPage from) {
    const int32_t tab = dialog_.GetLong("vTab");
    const bool toData = tab == static_cast<int32_t>(DataPage::Single);
    if (tab == static_cast<int32_t>(DataPage::Styles)) {
        dialog_.Change([&] { ShowStylePictures(); });
        GoToPage(DataPage::Styles);
    } else if (toData && from <= DataPage::Styles) {
        GoToPage(Page());
    } else if (!toData) {
        GoToPage(DataPage::Types);
    }
}

void Creation::React(std::string_view object) {
    const auto page = static_cast<DataPage>(ChartEpDialogGetPage(dialog_.Number()));
    if (object == "vTab") return ReactToTab(page);
    if (const int offered = OfferedOfObject(object); offered >= 0) {
        return dialog_.Change([&] { ChooseType(static_cast<size_t>(offered)); });
    }
    if (const int style = StyleOfObject(object); style >= 1) {
        return dialog_.Change([&] { ChooseStyle(style); });
    }
    if (page >= DataPage::Single) ReactToData(object);
}

void Creation::ReactToData(std::string_view object) {
    if (object == "vClip") {
        dialog_.Change([&] {
            dialog_.SetAvailability("vListT", AvailableIf(!FromClipboard()));
            ClearDataTargets();
            FillFields();
            CheckReady();
        });
    } else if (object == "vListT") {
        const int32_t position = Selected("vListT");
        const int16_t table = virtual_ ? static_cast<int16_t>(position)
                                       : ShownTableNumber(static_cast<int16_t>(position));
        if (table >= 1 && table != table_) {
            table_ = table;
            dialog_.Change([&] {
                ClearDataTargets();
                FillFields();
                CheckReady();
            });
        }
    } else if (object == "vFormula") {
        if (Page() == DataPage::Single)
            EditSingleFormula();
        else
            EditListFormula(kValueList);
    } else if (object == "vFormulaX") {
        EditListFormula(kXList);
    } else if (object == "vFormulaY") {
        EditListFormula(kYList);
    }
    DeleteListEntries(object);
}

}  // namespace kz::chart::creation
