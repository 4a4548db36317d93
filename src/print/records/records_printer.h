// The printer of records through a table's output form, shared by the files that hold its steps:
// the page's areas and breaks, the objects of the detail that grow, the detail itself, subforms
// and the values of the sort levels. The public entry points are in print/form_printing.h.
//
// The form's markers cut it into areas, from the top: the page header, the break headers of the
// levels, the detail, the break areas, the footer. The header begins every page and the footer
// ends it at the same distance from the bottom; each record prints its detail; when the value of a
// sort level changes, the break areas of the levels that closed print their subtotals, deepest
// first.
//
// Every area runs the object methods and the form method with its event before its objects are
// drawn, so methods compute what the area shows. Methods can yield, and so does everything here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/runtime/events/form_event.h"
#include "foundation/date.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "print/form_printing.h"
#include "print/print_job.h"

namespace kz {

struct FieldArray;
struct Port;

namespace record_printing {

// The right edge of every printed area: the whole width of any page.
constexpr int16_t kAreaRight = 30000;

// A band of the form, from one marker to the next.
struct Area {
    int16_t top = 0;
    int16_t bottom = 0;

    int16_t Height() const { return static_cast<int16_t>(std::max(0, bottom - top)); }
};

// The areas of an output form, by its markers.
struct FormAreas {
    Area header;
    std::vector<Area> breakHeaders;  // [k - 1] for level k
    Area detail;
    std::vector<Area> breaks;  // A1 .. An from the top
    Area footer;

    explicit FormAreas(const FormMarkers& markers);

    // The break area of a level: A(n - level), the first for the levels n - 1 and deeper, and the
    // last (just above the footer) for the grand totals of level 0.
    std::optional<Area> BreakArea(int level) const;
};

// An object of the detail whose content can be taller than it is: a text or picture field, with
// the heights of the rows of its content (the lines of a text, slices of a picture), a subform,
// which prints the records of a subtable or a related table through a form of their own, or a
// plug-in area that asked to grow, with the rows that it said it would print.
enum class Growth : uint8_t { Text, Picture, Subform, PluginArea };

struct GrowingObject {
    Handle object = nullptr;
    std::vector<int> lineHeights;
    Growth growth = Growth::Text;

    int ContentHeight() const {
        int height = 0;
        for (const int line : lineHeights) height += line;
        return height;
    }
};

// Where the printing has got to on the page, shared by a form and the subforms printed inside it.
struct PageCursor {
    Port* port = nullptr;
    int position = 0;
    int usableHeight = 0;
};

// The value of a sort level, kept in its own type to be compared with the next record's.
using LevelValue = std::variant<std::monostate, std::string, double, Date, bool, int32_t, int64_t>;

// The form of a subform's rows, with the fields of its records: those of the subtable field, or
// of the related table when the object names a table.
struct SubformSource {
    FieldArray* fields = nullptr;
    TableNumber relatedTable = 0;  // 0 for a subtable
    FieldNumber subtableField = 0;
    const FormListEntry* entry = nullptr;
};

// The source of an included list's rows; its entry is null when the list names no form that
// its table has.
SubformSource FindSubformSource(const FieldArray& fields, Handle object);

// One job of records through a form, from its first page to its last.
class RecordsPrinter {
public:
    RecordsPrinter(TableNumber table, const FormListEntry& entry, Handle form)
        : table_(table),
          fields_(TableFields(table)),
          entry_(entry),
          form_(form),
          areas_(entry.markers),
          page_(ownPage_) {}
    // A subform inside `outer`'s detail, in the columns of its object on the page: it shares the
    // page, and a page break inside it repeats the outer forms' headers before its own.
    RecordsPrinter(RecordsPrinter& outer, TableNumber table, FieldArray& fields,
                   const FormListEntry& entry, Handle form, int16_t left, int16_t right)
        : table_(table),
          fields_(fields),
          entry_(entry),
          form_(form),
          areas_(entry.markers),
          page_(outer.page_),
          outer_(&outer),
          left_(left),
          right_(right) {}

    void Print(RecordsToPrint records);
    // Prints the detail with the current record where the last one ended on the job's page, on a
    // new page when none is open or the rest of this one is too short. The job stays open.
    [[nodiscard]] ResultCode PrintDetailAlone();

private:
    PrintJobState& Job() const { return PrintJob(); }
    bool Aborted() const { return Job().aborted; }
    int UsableHeight() const { return page_.usableHeight; }
    // What the bottom of a page keeps free: the footer, and the first break area when it prints
    // at every page break; inside a subform, its own first break area below the outer forms'.
    int ReservedBottom() const {
        const std::optional<Area> first = areas_.BreakArea(kDeepestLevel);
        const int own = first && (outer_ != nullptr || !accumulating_) ? first->Height() : 0;
        if (outer_ != nullptr) return outer_->ReservedBottom() + own;
        return areas_.footer.Height() + own;
    }
    // Where the first band goes on a page: below the headers of this form and the outer ones.
    int TopOfPage() const {
        return (outer_ != nullptr ? outer_->TopOfPage() : 0) + areas_.header.Height();
    }
    // The record that the form shows: the table's current one, or the subrecord being printed.
    RecordPtr Record() const {
        return subtableField_ != 0 ? subrecord_ : TableStateOf(table_).record;
    }
    bool Fits(const Area& area) const {
        return page_.position + area.Height() <= UsableHeight() - ReservedBottom();
    }

    void RunAreaMethods(const Area& area, FormEvent event);
    // Runs the area's methods and gives its objects their values.
    void PrepareArea(const Area& area, FormEvent event);
    // Draws the objects that meet the band of the form with its top at `at` on the page.
    // Drawing paints the form's background too, so a band drawn over part of another is limited
    // to the columns between `left` and `right`.
    // `left` and `right` are in the form's coordinates; the printer's own columns bound them.
    void DrawBandObjects(const Area& band, int at, int left = 0, int right = kAreaRight);
    void PrintArea(const Area& area, FormEvent event);
    std::vector<GrowingObject> GrowingObjects();
    // Whether the plug-in area asked to grow; it is asked once for the job.
    bool AreaGrows(Handle area);
    // A plug-in area's rectangle in the page's coordinates, from `top` to `bottom`.
    Rect AreaOnPage(Handle area, int top, int bottom) const;
    GrowingObject MeasurePluginArea(Handle area);
    void PrintDetailBand(const Area& band);
    // Which objects of the band DrawBandPart draws: `shown` alone, within its columns, or all the
    // others.
    enum class BandPart : uint8_t { ObjectAlone, AllButObject };
    void DrawBandPart(Handle shown, BandPart part, const Area& band, int at);
    void PrintGrowingObject(const GrowingObject& grown);
    void PrintSubform(const GrowingObject& grown);
    void PrintGrowingPluginArea(const GrowingObject& grown);
    // The subform's header, each of its records' detail, then its first break area.
    void PrintSubformRecords();
    void PrintPageBreak();
    void PrintBreakAreas(int16_t fromLevel, int16_t toLevel);
    void PrintBreakHeaders(int16_t fromLevel);
    void PrintFooter();
    // Whether the record's detail was taller than an empty page, and so printed across pages.
    enum class DetailFit : bool { OnOnePage, AcrossPages };
    DetailFit PrintRecordDetail();
    int MeasureRecordDetail(const std::vector<GrowingObject>& growing) const;
    bool Load(RecordNumber record);
    bool LoadSelected(int32_t position);
    // The records in order, each after the group change it brings.
    void PrintRecords(RecordsToPrint records);
    // Before a record: the first prints the headers of every level; with totals, a later one
    // prints the break areas of the levels whose value changed, with the previous record loaded,
    // then the headers of the levels that open.
    enum class GroupChange : bool { First, Next };
    void PrintGroupChange(RecordNumber record, GroupChange change);
    // Without totals, the last break area prints once after the records, on a page of its own when
    // it does not fit above the footer.
    void PrintLastBreakArea();
    // The sort levels that break, and whether totals accumulate: not for the current record alone.
    void ChooseLevels(RecordsToPrint records);
    // The record's values become the previous ones, which the next record is compared with.
    void KeepLevelValues(RecordNumber record);
    int16_t ChangedLevel() const;
    LevelValue CurrentLevelValue(int16_t level) const;

    static constexpr int kDeepestLevel = 1 << 14;

    TableNumber table_;
    FieldArray& fields_;
    const FormListEntry& entry_;
    Handle form_;
    FormAreas areas_;
    PageCursor ownPage_;
    PageCursor& page_;
    RecordsPrinter* outer_ = nullptr;
    // The columns of the page that a subform prints in, and the subtable field whose subrecords
    // it prints (0 for the records of a table).
    int16_t left_ = 0;
    int16_t right_ = kAreaRight;
    FieldNumber subtableField_ = 0;
    RecordPtr subrecord_;
    int16_t levels_ = 0;
    bool accumulating_ = false;
    std::vector<LevelValue> previousValues_;
    RecordNumber previousRecord_ = kNoRecord;
    // The plug-in areas of the detail that were asked whether they grow, with their answers.
    std::vector<std::pair<Handle, bool>> areaGrowth_;
};

}  // namespace record_printing
}  // namespace kz
