// The state of the new-chart dialog while it runs, shared by the files of its steps: the pages
// and the choice of type and style (graph_creation_pages.cpp), the targets that fields are
// dragged into (graph_creation_targets.cpp), the reading of the data on accept
// (graph_creation_reading.cpp) and the running of the dialog with the making of the graph
// (graph_creation_dialog.cpp). Only those files include it.
//
// Pages: 1 the types, 2 the styles of the current type, 3 to 6 the data of a kind of type (3 a
// pie's one value, 4 the series of flat charts, 5 the three fields of a 3D chart, 6 the X and Y
// lists of an XY chart). The tab strip "vTab" has three tabs; its third shows the current type's
// data page. Targets hold texts ("[table]field", a clipboard column's name, a formula) and field
// numbers (-1 for a formula); changing to a type of another data page empties them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_results.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/graph_creation_dialog.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_record.h"
#include "chart/graph/text_tables.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz::chart::creation {

enum class DataPage : int16_t {
    Types = 1,
    Styles = 2,
    Single = 3,
    Series = 4,
    Fields3D = 5,
    Pairs = 6
};

// The twelve types offered, in the order of their buttons "typeA" to "typeL".
// `styles` is the highest style that a change to the type keeps; the style page offers every
// style that has a picture (type_pictures.h), which for areas is more.
struct OfferedType {
    ChartType type;
    int styles;
    DataPage page;
};
inline constexpr OfferedType kOfferedTypes[] = {
    {ChartType::Column, 8, DataPage::Series},
    {ChartType::Line, 3, DataPage::Series},
    {ChartType::Pie, 1, DataPage::Single},
    {ChartType::Area, 1, DataPage::Series},
    {ChartType::XY, 2, DataPage::Pairs},
    {ChartType::Picture, 1, DataPage::Series},
    {ChartType::Column3D, 2, DataPage::Fields3D},
    {ChartType::Line3D, 1, DataPage::Fields3D},
    {ChartType::Area3D, 1, DataPage::Fields3D},
    {ChartType::Surface3D, 2, DataPage::Fields3D},
    {ChartType::Triangle3D, 2, DataPage::Fields3D},
    {ChartType::Spike3D, 2, DataPage::Fields3D},
};
inline constexpr size_t kFirstOffered = 0;  // column

// The texts of the dialog, items of the chart's dialog texts.
inline constexpr int16_t kDataIncomplete = 19;
inline constexpr int16_t kPairsIncomplete = 21;
inline constexpr int16_t kPageNames = 14525;

// Fields of these types are not listed: pictures, booleans, BLOBs and subtables, one byte each.
inline constexpr uint8_t kLeftOutTypes[] = {3, 6, 30, 7};
// A text table on the clipboard: its first line names 1 to 32766 columns over 1 to 32765 rows.
inline constexpr int32_t kFewestClipboardLines = 2;
inline constexpr int32_t kMostClipboardLines = 32766;
inline constexpr FourCharCode kTextScrap = "TEXT"_code;
// The engine splits the clipboard's first line into the column names.
inline constexpr int32_t kFirstLineFields = 3;
inline constexpr int32_t kFormulaNumber = -1;
// The form events that the filter takes.
inline constexpr int32_t kDoubleClickEvent = 13;
inline constexpr int32_t kDropEvent = 16;

inline std::string DialogText(int16_t item) {
    return std::string(toolbox::GetIndexedString(kDialogTexts, item).View());
}

inline std::string LeftOutTypes() {
    return std::string(std::begin(kLeftOutTypes), std::end(kLeftOutTypes));
}

inline int32_t LeftOutTypesValue() {
    int32_t value = 0;
    for (size_t index = 0; index < std::size(kLeftOutTypes); ++index) {
        value |= static_cast<int32_t>(kLeftOutTypes[index]) << (8 * index);
    }
    return value;
}

// Whether an index (from 1) names an entry of a list of `size`.
inline bool IsEntryOf(int32_t index, int32_t size) {
    return index >= 1 && index <= size;
}

// A list of texts with the list of their field numbers beside it.
struct TargetList {
    std::string_view texts;
    std::string_view numbers;
    std::string_view deleteButton;
};
inline constexpr TargetList kValueList{"vListYAxis", "vListYRefs", "vDelList"};
inline constexpr TargetList kXList{"vXAxisLst", "vXAxisRefs", "vDelListX"};
inline constexpr TargetList kYList{"vYAxisLst", "vYAxisRefs", "vDelListY"};
inline constexpr TargetList kTargetLists[] = {kValueList, kXList, kYList};

// A field, or a column of the clipboard, picked from "vListF".
struct PickedField {
    int16_t table = 0;  // -1 for the clipboard
    int16_t field = 0;
    std::string text;
};

// The dialog's state from before it opens until its data are read. `table` proposes the table
// shown first; the clipboard is looked at once, when the state is made.
class Creation {
public:
    Creation(ChartDialog& dialog, int16_t table)
        : dialog_(dialog), table_(table), virtual_(ChartEpHasVirtualStructure()) {
        ReadClipboard();
    }

    // Fills the variables before the form opens: the lists, the texts, the empty targets.
    void Fill();
    // What only an open form takes: the enabled buttons and the first choices.
    void AfterOpening();
    // Answers the object that acted in the last round of the dialog.
    void React(std::string_view object);
    // The double clicks and drops on the field list; true when the event was taken.
    bool Filter(std::string_view object, int32_t formEvent);
    // Reads the data that the targets name into `choice`: kNoRecords, kNotATable or
    // kColumnNotNumeric (and nothing read) when they cannot be read.
    [[nodiscard]] ResultCode Read(GraphCreationChoice& choice);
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
    [[nodiscard]] ResultCode ReadFlat(GraphCreationChoice& choice);
    [[nodiscard]] ResultCode Read3D(GraphCreationChoice& choice);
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

inline std::string HandleText(Handle handle) {
    if (handle == nullptr) return {};
    const std::span<const uint8_t> bytes = HandleBytes(handle);
    return {bytes.begin(), bytes.end()};
}

}  // namespace kz::chart::creation
