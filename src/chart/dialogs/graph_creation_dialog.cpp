// The new-chart dialog and the making of a graph from its choices. The dialog's state lives in
// `Creation` for the time the dialog runs: the filter procedure, which the engine calls with the
// double clicks and drops of the form, reaches it through `RunningCreation`.
//
// Pages: 1 the types, 2 the styles of the current type, 3 to 6 the data of a kind of type (3 a
// pie's one value, 4 the series of flat charts, 5 the three fields of a 3D chart, 6 the X and Y
// lists of an XY chart). The tab strip "vTab" has three tabs; its third shows the current type's
// data page. Targets hold texts ("[table]field", a clipboard column's name, a formula) and field
// numbers (-1 for a formula); changing to a type of another data page empties them.
#include "chart/dialogs/graph_creation_dialog.h"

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

namespace kz::chart {
namespace {

enum class DataPage : int16_t {
    Types = 1,
    Styles = 2,
    Single = 3,
    Series = 4,
    Fields3D = 5,
    Pairs = 6
};

// The twelve types offered, in the order of their buttons "typeA" to "typeL".
struct OfferedType {
    ChartType type;
    int16_t picture;
    int styles;
    DataPage page;
};
constexpr OfferedType kOfferedTypes[] = {
    {ChartType::Column, 14906, 8, DataPage::Series},
    {ChartType::Line, 14915, 3, DataPage::Series},
    {ChartType::Pie, 14918, 1, DataPage::Single},
    {ChartType::Area, 14900, 1, DataPage::Series},
    {ChartType::XY, 14930, 2, DataPage::Pairs},
    {ChartType::Picture, 14914, 1, DataPage::Series},
    {ChartType::Column3D, 14920, 2, DataPage::Fields3D},
    {ChartType::Line3D, 14922, 1, DataPage::Fields3D},
    {ChartType::Area3D, 14923, 1, DataPage::Fields3D},
    {ChartType::Surface3D, 14924, 2, DataPage::Fields3D},
    {ChartType::Triangle3D, 14926, 2, DataPage::Fields3D},
    {ChartType::Spike3D, 14928, 2, DataPage::Fields3D},
};
constexpr size_t kFirstOffered = 0;  // column

// The pictures of each type's styles, page 2.
struct StylePictures {
    ChartType type;
    std::array<int16_t, 8> pictures;
    int count;
};
constexpr StylePictures kStylePictures[] = {
    {ChartType::Area, {14900, 14901, 14902, 14903, 14904, 14905}, 6},
    {ChartType::Column, {14906, 14907, 14908, 14909, 14910, 14911, 14912, 14913}, 8},
    {ChartType::Picture, {14914}, 1},
    {ChartType::Line, {14915, 14916, 14917}, 3},
    {ChartType::Pie, {14918}, 1},
    {ChartType::XY, {14930, 14919}, 2},
    {ChartType::Column3D, {14920, 14921}, 2},
    {ChartType::Line3D, {14922}, 1},
    {ChartType::Area3D, {14923}, 1},
    {ChartType::Surface3D, {14924, 14925}, 2},
    {ChartType::Triangle3D, {14926, 14927}, 2},
    {ChartType::Spike3D, {14928, 14929}, 2},
};
constexpr int kFirstStyle = 1;
constexpr int kMostStyles = 8;

// The texts of the dialog, items of the chart's dialog texts.
constexpr int16_t kFieldListTitle = 17;
constexpr int16_t kDataIncomplete = 19;
constexpr int16_t kPairsIncomplete = 21;
constexpr int16_t kPageNames = 14525;

// Fields of these types are not listed: pictures, booleans, BLOBs and subtables, one byte each.
constexpr uint8_t kLeftOutTypes[] = {3, 6, 30, 7};
// A text table on the clipboard: its first line names 1 to 32766 columns over 1 to 32765 rows.
constexpr int32_t kFewestClipboardLines = 2;
constexpr int32_t kMostClipboardLines = 32766;
constexpr FourCharCode kTextScrap = "TEXT"_code;
// The engine splits the clipboard's first line into the column names.
constexpr int32_t kFirstLineFields = 3;
constexpr int32_t kFormulaNumber = -1;
// The form events that the filter takes.
constexpr int32_t kDoubleClickEvent = 13;
constexpr int32_t kDropEvent = 16;

std::string DialogText(int16_t item) {
    return std::string(TbGetIndString(kDialogTexts, item).View());
}

std::string LeftOutTypes() {
    return std::string(std::begin(kLeftOutTypes), std::end(kLeftOutTypes));
}

int32_t LeftOutTypesValue() {
    int32_t value = 0;
    for (size_t index = 0; index < std::size(kLeftOutTypes); ++index) {
        value |= static_cast<int32_t>(kLeftOutTypes[index]) << (8 * index);
    }
    return value;
}

// Whether an index (from 1) names an entry of a list of `size`.
bool IsEntryOf(int32_t index, int32_t size) {
    return index >= 1 && index <= size;
}

// A list of texts with the list of their field numbers beside it.
struct TargetList {
    std::string_view texts;
    std::string_view numbers;
    std::string_view deleteButton;
};
constexpr TargetList kValueList{"vListYAxis", "vListYRefs", "vDelList"};
constexpr TargetList kXList{"vXAxisLst", "vXAxisRefs", "vDelListX"};
constexpr TargetList kYList{"vYAxisLst", "vYAxisRefs", "vDelListY"};
constexpr TargetList kTargetLists[] = {kValueList, kXList, kYList};

// A field, or a column of the clipboard, picked from "vListF".
struct PickedField {
    int16_t table = 0;  // -1 for the clipboard
    int16_t field = 0;
    std::string text;
};

class Creation {
public:
    Creation(ChartDialog& dialog, int16_t table)
        : dialog_(dialog), table_(table), virtual_(ChartEpHasVirtualStructure()) {
        ReadClipboard();
    }

    void Fill();
    void AfterOpening();
    void React(std::string_view object);
    bool Filter(std::string_view object, int32_t formEvent);
    ResultCode Read(GraphCreationChoice& choice);
    int16_t Table() const { return table_; }

private:
    void ReadClipboard();
    // A clipboard without a table is never the source, whatever the box shows.
    bool FromClipboard() const { return clipboardUsable_ && dialog_.GetLong("vClip") != 0; }
    const OfferedType& Offered() const { return kOfferedTypes[offered_]; }
    DataPage Page() const { return Offered().page; }

    void FillTables();
    void FillFields();
    void ClearDataTargets();
    void SetTypePictures();
    void ShowStylePictures();
    void GoToPage(DataPage page);
    void ChooseType(size_t offered);
    void ChooseStyle(int style);
    void ReactToTab(DataPage from);
    void ReactToData(std::string_view object);
    void CheckReady();

    PickedField Picked();
    bool Accepts(std::string_view target, const PickedField& picked);
    void Assign(std::string_view target, const PickedField& picked);
    std::string_view NextTarget();
    void EditSingleFormula();
    void EditListFormula(const TargetList& list);
    void DeleteListEntries(std::string_view object);

    int32_t Size(std::string_view list) const {
        return ChartEpDialogArraySize(dialog_.Number(), list);
    }
    int32_t Selected(std::string_view list) const { return dialog_.GetLong(list); }
    void Append(const TargetList& list, const std::string& text, int32_t number);
    std::vector<SeriesEntry> EntriesOf(const TargetList& list) const;
    int16_t RealTable() const;
    int16_t RealField(int16_t field) const;
    ResultCode ReadFlat(GraphCreationChoice& choice);
    ResultCode Read3D(GraphCreationChoice& choice);
    CellReading Reading() const;

    ChartDialog& dialog_;
    int16_t table_;
    bool virtual_;
    size_t offered_ = kFirstOffered;
    int style_ = 1;
    std::array<int16_t, 3> fields_{};  // X, Y, Z
    OwnedHandle clipboard_;
    bool clipboardUsable_ = false;
};

Creation* RunningCreation = nullptr;

std::string HandleText(Handle handle) {
    if (handle == nullptr) return {};
    const std::span<const uint8_t> bytes = HandleBytes(handle);
    return {bytes.begin(), bytes.end()};
}

void Creation::ReadClipboard() {
    clipboard_.reset(TbNewHandle(0));
    if (clipboard_ == nullptr || TbGetScrap(clipboard_.get(), kTextScrap) <= 0) return;
    const TableShapeInfo shape = TableShape(ReadTextTable(HandleText(clipboard_.get())));
    clipboardUsable_ = shape.columns >= 1 && shape.columns <= kMostClipboardLines &&
                       shape.rows >= kFewestClipboardLines && shape.rows <= kMostClipboardLines;
}

// The place of the table in the list of the tables shown; 0 when it is not shown.
int16_t TableListPosition(int16_t table) {
    for (int16_t nth = 1;; ++nth) {
        const int16_t shown = ShownTableNumber(nth);
        if (shown == 0) return 0;
        if (shown == table) return nth;
    }
}

void Creation::FillTables() {
    const StructureKind structure = virtual_ ? StructureKind::Virtual : StructureKind::Real;
    ChartEpDialogFillArrayWithTables(dialog_.Number(), "vListT", 0, structure);
    int16_t position = virtual_ ? table_ : TableListPosition(table_);
    if (table_ < 1 || position < 1) {
        position = 1;
        table_ = virtual_ ? int16_t{1} : ShownTableNumber(1);
    }
    dialog_.SetLong("vListT", position);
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
        dialog_.SetPicture("vPict" + std::to_string(index + 1), kOfferedTypes[index].picture);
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
        dialog_.Enable("vOK", false);
        dialog_.Enable("vClip", clipboardUsable_);
        dialog_.SetLong("typeA", 1);
        dialog_.SetLong("styl1", 1);
        dialog_.SetLong("vGCat", 1);
        dialog_.SetLong("vGSer", 1);
        for (const TargetList& list : kTargetLists) dialog_.Enable(list.deleteButton, false);
    });
}

void Creation::ShowStylePictures() {
    const auto found = std::ranges::find(kStylePictures, Offered().type, &StylePictures::type);
    const int count = found != std::end(kStylePictures) ? found->count : 1;
    for (int style = 1; style <= kMostStyles; ++style) {
        const std::string number = std::to_string(style);
        if (style <= count) {
            dialog_.SetPicture("vPics" + number, found->pictures[static_cast<size_t>(style - 1)]);
        }
        if (style == kFirstStyle) continue;
        ChartEpDialogEnableButton(dialog_.Number(), "styl" + number, style <= count);
        ChartEpDialogShowByVariable(dialog_.Number(), "styl" + number, style <= count);
        ChartEpDialogShowByVariable(dialog_.Number(), "vPics" + number, style <= count);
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

// The letter after a pattern's stem ("typeC" after "type" is 2, counting from 0); -1 for none.
int LetterAfter(std::string_view object, std::string_view stem, int letters) {
    if (object.size() != stem.size() + 1 || !object.starts_with(stem)) return -1;
    const int letter = object.back() - 'A';
    return letter >= 0 && letter < letters ? letter : -1;
}

// A style button is named "stylA" to "stylH"; the engine may report it by its variable, "styl1"
// to "styl8". The style from 1, or 0 for another object.
int StyleOfObject(std::string_view object) {
    if (const int letter = LetterAfter(object, "styl", kMostStyles); letter >= 0) return letter + 1;
    const int digit = DigitAfter(object, "styl");
    return object.size() == std::string_view("styl").size() + 1 && digit >= 1 &&
                   digit <= kMostStyles
               ? digit
               : 0;
}

void Creation::React(std::string_view object) {
    const auto page = static_cast<DataPage>(ChartEpDialogGetPage(dialog_.Number()));
    if (object == "vTab") return ReactToTab(page);
    if (const int type = LetterAfter(object, "type", static_cast<int>(std::size(kOfferedTypes)));
        type >= 0) {
        return dialog_.Change([&] { ChooseType(static_cast<size_t>(type)); });
    }
    if (const int style = StyleOfObject(object); style >= 1) {
        return dialog_.Change([&] { ChooseStyle(style); });
    }
    if (page >= DataPage::Single) ReactToData(object);
}

void Creation::ReactToData(std::string_view object) {
    if (object == "vClip") {
        dialog_.Change([&] {
            dialog_.Enable("vListT", !FromClipboard());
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

void Creation::Append(const TargetList& list, const std::string& text, int32_t number) {
    constexpr int32_t kAppend = 1000;
    ChartEpDialogSetArrayText(dialog_.Number(), list.texts, kAppend, text);
    ChartEpDialogSetArrayNumber(dialog_.Number(), list.numbers, Size(list.numbers) + 1, number);
}

void Creation::EditSingleFormula() {
    std::string formula = dialog_.GetText("vYAxis");
    if (!ChartEpFormulaEditor(formula)) return;
    dialog_.Change([&] {
        dialog_.SetText("vYAxis", formula);
        fields_[1] = kFormulaNumber;
        CheckReady();
    });
}

void Creation::EditListFormula(const TargetList& list) {
    const int32_t selected = Selected(list.texts);
    const bool inside = IsEntryOf(selected, Size(list.texts));
    std::string formula = inside ? dialog_.GetListText(list.texts, selected) : std::string();
    if (!ChartEpFormulaEditor(formula) || formula.empty()) return;
    dialog_.Change([&] {
        if (inside) {
            dialog_.SetListText(list.texts, selected, formula);
            ChartEpDialogSetArrayNumber(dialog_.Number(), list.numbers, selected, kFormulaNumber);
        } else {
            Append(list, formula, kFormulaNumber);
        }
        CheckReady();
    });
}

void Creation::DeleteListEntries(std::string_view object) {
    for (const TargetList& list : kTargetLists) {
        const int32_t selected = Selected(list.texts);
        const bool inside = IsEntryOf(selected, Size(list.texts));
        if (object == list.deleteButton && inside) {
            dialog_.Change([&] {
                ChartEpDialogArrayDelete(dialog_.Number(), list.texts,
                                         static_cast<int16_t>(selected), 1);
                ChartEpDialogArrayDelete(dialog_.Number(), list.numbers,
                                         static_cast<int16_t>(selected), 1);
                CheckReady();
            });
        }
        const int32_t now = Selected(list.texts);
        const bool enable = IsEntryOf(now, Size(list.texts));
        dialog_.Change([&] { dialog_.Enable(list.deleteButton, enable); });
    }
}

void Creation::CheckReady() {
    const int32_t values = Size(kValueList.texts);
    const int32_t selected = Selected(kValueList.texts);
    dialog_.Enable(kValueList.deleteButton, IsEntryOf(selected, values));
    const auto filled = [&](std::string_view target) { return !dialog_.GetText(target).empty(); };
    const int32_t xs = Size(kXList.texts);
    const int32_t ys = Size(kYList.texts);
    bool complete = true;
    switch (Page()) {
        case DataPage::Single: complete = filled("vYAxis"); break;
        case DataPage::Series: complete = values >= 1; break;
        case DataPage::Fields3D: complete = filled("vYAxis") && filled("vZAxis"); break;
        case DataPage::Pairs: complete = xs >= 1 && ys == xs; break;
        default: break;
    }
    const bool ready = filled("vXAxis") && complete;
    dialog_.Enable("vOK", ready);
    const bool pairsDiffer = Page() == DataPage::Pairs && xs != ys;
    dialog_.SetText("vMessage", ready
                                    ? std::string()
                                    : DialogText(pairsDiffer ? kPairsIncomplete : kDataIncomplete));
}

PickedField Creation::Picked() {
    PickedField picked;
    const int32_t position = Selected("vListF");
    if (!IsEntryOf(position, Size("vListF"))) return picked;
    picked.text = dialog_.GetListText("vListF", position);
    if (FromClipboard()) {
        picked.table = -1;
        picked.field = static_cast<int16_t>(position);
        return picked;
    }
    picked.table = table_;
    const std::string leftOut = LeftOutTypes();
    picked.field = virtual_ ? static_cast<int16_t>(position)
                            : ShownFieldNumber(table_, static_cast<int16_t>(position), &leftOut);
    if (picked.field < 1) return {};
    std::string bracketed;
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
    if (target == "vYAxis" && Page() == DataPage::Single) return kind == ValueFieldKind::Number;
    if (target == "vYAxis") return true;
    return kind != ValueFieldKind::None;
}

void Creation::Assign(std::string_view target, const PickedField& picked) {
    if (picked.field < 1) return;
    if (!Accepts(target, picked)) {
        TbSysBeep(0);
        return;
    }
    dialog_.Change([&] {
        const std::string_view singles[] = {"vXAxis", "vYAxis", "vZAxis"};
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

std::string_view Creation::NextTarget() {
    if (dialog_.GetText("vXAxis").empty()) return "vXAxis";
    switch (Page()) {
        case DataPage::Series: return kValueList.texts;
        case DataPage::Pairs:
            return Size(kYList.texts) < Size(kXList.texts) ? kYList.texts : kXList.texts;
        case DataPage::Single: return "vYAxis";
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
    if (drop.objectName != "vListF") return false;
    const std::string target = drop.secondName.empty() ? std::string(object) : drop.secondName;
    const std::string_view targets[] = {"vXAxis",         "vYAxis",     "vZAxis",
                                        kValueList.texts, kXList.texts, kYList.texts};
    if (std::ranges::find(targets, target) == std::end(targets)) return false;
    Assign(target, Picked());
    return true;
}

int32_t KZ_CALL GraphCreationFilter(int32_t, KZEventRecord*, const uint8_t* object,
                                    int32_t formEvent) {
    if (RunningCreation == nullptr || object == nullptr) return 0;
    const std::string_view name(reinterpret_cast<const char*>(object) + 1, object[0]);
    return RunningCreation->Filter(name, formEvent) ? 1 : 0;
}

// ---- Reading the data ----

int16_t Creation::RealTable() const {
    return virtual_ ? ChartEpVirtualToRealTable(table_) : table_;
}

int16_t Creation::RealField(int16_t field) const {
    if (!virtual_ || field == kFormulaNumber) return field;
    return ChartEpVirtualToRealField(table_, field);
}

// The entries of a value list: a field, or number 0 with the formula's text.
std::vector<SeriesEntry> Creation::EntriesOf(const TargetList& list) const {
    std::vector<SeriesEntry> entries;
    const int32_t count = Size(list.texts);
    for (int32_t index = 1; index <= count; ++index) {
        const auto number =
            static_cast<int16_t>(ChartEpDialogGetArrayLong(dialog_.Number(), list.numbers, index));
        SeriesEntry entry;
        if (number == kFormulaNumber) {
            entry.formula = HandleOfText(dialog_.GetListText(list.texts, index));
        } else {
            entry.number = number;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

CellReading Creation::Reading() const {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return {};
    return {globals->dateOrder, static_cast<char>(globals->decimalPoint)};
}

ResultCode Creation::ReadFlat(GraphCreationChoice& choice) {
    SeriesList& series = choice.data.series;
    if (Page() == DataPage::Single) {
        SeriesEntry entry;
        if (fields_[1] == kFormulaNumber)
            entry.formula = HandleOfText(dialog_.GetText("vYAxis"));
        else
            entry.number = fields_[1];
        series.push_back(std::move(entry));
    } else if (Page() == DataPage::Pairs) {
        const std::vector<SeriesEntry> xs = EntriesOf(kXList);
        const std::vector<SeriesEntry> ys = EntriesOf(kYList);
        for (size_t pair = 0; pair < xs.size() && pair < ys.size(); ++pair) {
            series.push_back(xs[pair]);
            series.push_back(ys[pair]);
        }
    } else {
        series = EntriesOf(kValueList);
    }
    if (choice.fromClipboard) {
        std::vector<int32_t> columns;
        for (const SeriesEntry& entry : series) columns.push_back(entry.number);
        ResultOr<TableSeries> table =
            SeriesOfColumns(HandleText(clipboard_.get()), fields_[0], columns, Reading());
        if (!table.Ok()) return table.code;
        GraphData read = GraphDataFromTable(std::move(table.value));
        choice.data.series = std::move(read.seriesList);
        choice.data.categories = std::move(read.categories);
        choice.data.seriesNames = std::move(read.seriesNames);
        return kNoError;
    }
    for (SeriesEntry& entry : series) {
        if (entry.number >= 1) entry.number = RealField(entry.number);
    }
    return LoadSeriesOfSelection(choice.table, choice.fields[0], choice.data);
}

ResultCode Creation::Read3D(GraphCreationChoice& choice) {
    if (!choice.fromClipboard)
        return CountAndLoadFields(choice.table, choice.fields, choice.source);
    const int32_t columns[3] = {fields_[0], fields_[1], fields_[2]};
    ResultOr<ColumnSeries> read =
        SeriesFromColumns(HandleText(clipboard_.get()), columns, Reading());
    if (!read.Ok()) return read.code;
    choice.source = {std::move(read.value.first), std::move(read.value.second),
                     std::move(read.value.values)};
    return kNoError;
}

ResultCode Creation::Read(GraphCreationChoice& choice) {
    choice.chartType = static_cast<int>(Offered().type);
    choice.style = style_;
    choice.option1 = dialog_.GetLong("vGCat") != 0 ? 1 : 0;
    choice.option2 = dialog_.GetLong("vGSer") != 0 ? 1 : 0;
    choice.fromClipboard = FromClipboard();
    choice.table = choice.fromClipboard ? int16_t{-1} : RealTable();
    for (size_t index = 0; index < fields_.size(); ++index) {
        choice.fields[index] = choice.fromClipboard ? fields_[index] : RealField(fields_[index]);
    }
    const ResultCode code = IsFlatChartType(choice.chartType) ? ReadFlat(choice) : Read3D(choice);
    if (code != kNoError) {
        choice.data = {};
        choice.source = {};
    }
    return code;
}

// The dialog's state is the package's while it runs.
class RunningScope {
public:
    explicit RunningScope(Creation& creation) : outer_(RunningCreation) {
        RunningCreation = &creation;
    }
    ~RunningScope() { RunningCreation = outer_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Creation* outer_;
};

DialogFilter FilterAddress() {
    return static_cast<DialogFilter>(
        Ref32<void>(reinterpret_cast<void*>(&GraphCreationFilter)).Value());
}

// ---- Making the graph ----

bool HoldsDates(const DataSeries& series) {
    return series.Type() == SeriesValueType::Date;
}

ResultCode GatherGraphData(GraphCreationChoice& choice) {
    GraphFromData& data = choice.data;
    data.chartType = choice.chartType;
    data.placement = GraphPlacement::FitView;
    const int16_t table = choice.fromClipboard ? int16_t{-1} : choice.table;
    if (IsFlatChartType(choice.chartType)) {
        data.option1 = choice.option1;
        data.option2 = choice.option2;
        data.sourceArgs = {table, choice.fields[0], 0, 0};
        return SumCategoriesOfArrays(choice.option1 != 0, data);
    }
    if (HoldsDates(choice.source[0])) choice.option1 = choice.option2 = 0;
    data.option1 = choice.option1;
    data.option2 = choice.option2;
    data.sourceArgs = {table, choice.fields[0], choice.fields[1], choice.fields[2]};
    return CrossTabulateSource({choice.fields[2], choice.option1, choice.option2}, choice.source,
                               data);
}

}  // namespace

ResultCode RunGraphCreationDialog(ChartDocument&, int16_t& table, GraphCreationChoice& choice) {
    ChartDialog dialog;
    Creation creation(dialog, table);
    const RunningScope running(creation);
    creation.Fill();
    if (!dialog.Open("ct_GraphCreation", DialogTitle::GraphCreation)) return kCancelled;
    creation.AfterOpening();
    const bool accepted =
        dialog.Run([&](std::string_view object) { creation.React(object); }, FilterAddress());
    table = creation.Table();
    if (!accepted) return kCancelled;
    return creation.Read(choice);
}

ResultCode NewGraphFromDialog(ChartDocument& document, int16_t firstTable) {
    int16_t table = firstTable;
    GraphCreationChoice choice;
    if (const ResultCode code = RunGraphCreationDialog(document, table, choice); code != kNoError) {
        return code;
    }
    if (const ResultCode code = GatherGraphData(choice); code != kNoError) return code;
    ResultOr<ChartObject*> object = MakeGraphObject(document, choice.data);
    if (!object.Ok()) return object.code;
    if (const ResultCode code = AddGraphObject(document, GraphPlacement::FitView, object.value);
        code != kNoError) {
        return code;
    }
    return ApplyNewGraphStyle(document, choice.style, *object.value);
}

}  // namespace kz::chart
