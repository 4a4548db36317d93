// Records printed through a table's output form. The form's markers cut it into areas, from the
// top: the page header, the break headers of the levels, the detail, the break areas, the footer.
// The header begins every page and the footer ends it at the same distance from the bottom; each
// record prints its detail; when the value of a sort level changes, the break areas of the levels
// that closed print their subtotals, deepest first.
//
// Every area runs the object methods and the form method with its event before its objects are
// drawn, so methods compute what the area shows. Methods can yield, and so does everything here.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/form_event.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "language/call_frames.h"
#include "language/errors.h"
#include "language/runtime/break_totals.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/values/operators.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/text_edit.h"
#include "print/break_printing.h"
#include "print/form_printing.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

// The right edge of every printed area: the whole width of any page.
constexpr int16_t kAreaRight = 30000;
// Texts of sort levels are told apart by this many characters, as the sort does.
constexpr size_t kComparedTextLength = 80;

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

    explicit FormAreas(const FormMarkers& markers) {
        header = {0, markers.headerBottom};
        int16_t top = markers.headerBottom;
        for (const int16_t bottom : markers.breakHeaders) {
            breakHeaders.push_back({top, bottom});
            top = bottom;
        }
        detail = {top, markers.detailBottom};
        top = markers.detailBottom;
        std::vector<int16_t> breakMarkers = markers.breaks;
        if (breakMarkers.empty() && markers.breakBottom > markers.detailBottom) {
            breakMarkers.push_back(markers.breakBottom);
        }
        for (const int16_t bottom : breakMarkers) {
            breaks.push_back({top, bottom});
            top = bottom;
        }
        footer = {top, std::max(top, markers.footerBottom)};
    }

    // The break area of a level: A(n - level), the first for the levels n - 1 and deeper, and the
    // last (just above the footer) for the grand totals of level 0.
    std::optional<Area> BreakArea(int level) const {
        if (breaks.empty()) return std::nullopt;
        const int index = std::max(1, static_cast<int>(breaks.size()) - level);
        return breaks[index - 1];
    }
};

// A picture taller than its field prints in rows of this height.
constexpr int kPictureRowHeight = 16;
// The display format that draws a picture at its own size from its field's top left corner, and
// the one that draws it as it is, which slices keep.
constexpr int kPictureAtItsSize = 4;
constexpr int kPictureAsItIs = 3;

// A text or picture field of the detail and the heights of the rows of its content: the lines of
// a text, slices of a picture.
struct GrowingText {
    Handle object = nullptr;
    std::vector<int> lineHeights;
    bool picture = false;

    int ContentHeight() const {
        int height = 0;
        for (const int line : lineHeights) height += line;
        return height;
    }
};

// The value of a sort level, kept in its own type to be compared with the next record's.
using LevelValue = std::variant<std::monostate, std::string, double, Date, bool, int32_t, int64_t>;

bool SameLevelValue(const LevelValue& before, const LevelValue& now) {
    if (before.index() != now.index()) return false;
    if (const auto* text = std::get_if<std::string>(&before)) {
        return CompareTextCollated(*text, std::get<std::string>(now), CompareMode::SortOrder) ==
               TextOrder::Equal;
    }
    if (const auto* real = std::get_if<double>(&before)) {
        return std::abs(*real - std::get<double>(now)) <= RealComparisonPrecision;
    }
    // Eight-byte values are no quantities on this platform, so they always differ.
    if (std::holds_alternative<int64_t>(before)) return false;
    return before == now;
}

// One job of records through a form, from its first page to its last.
class RecordsPrinter {
public:
    RecordsPrinter(TableNumber table, const FormListEntry& entry, Handle form)
        : table_(table),
          fields_(TableFields(table)),
          entry_(entry),
          form_(form),
          areas_(entry.markers) {}

    void Print(RecordsToPrint records);
    // Prints the detail with the current record where the last one ended on the job's page, on a
    // new page when none is open or the rest of this one is too short. The job stays open.
    [[nodiscard]] ResultCode PrintDetailAlone();

private:
    PrintJobState& Job() const { return PrintJob(); }
    bool Aborted() const { return Job().aborted; }
    int UsableHeight() const { return usableHeight_; }
    int ReservedBottom() const {
        const std::optional<Area> first = areas_.BreakArea(kDeepestLevel);
        return areas_.footer.Height() + (accumulating_ || !first ? 0 : first->Height());
    }
    bool Fits(const Area& area) const {
        return position_ + area.Height() <= UsableHeight() - ReservedBottom();
    }

    void RunAreaMethods(const Area& area, FormEvent event);
    // Runs the area's methods and gives its objects their values.
    void PrepareArea(const Area& area, FormEvent event);
    // Draws the objects that meet the band of the form with its top at `at` on the page.
    // Drawing paints the form's background too, so a band drawn over part of another is limited
    // to the columns between `left` and `right`.
    void DrawBand(const Area& band, int at, int left = 0, int right = kAreaRight);
    void PrintArea(const Area& area, FormEvent event);
    std::vector<GrowingText> GrowingTexts() const;
    void PrintDetailBand(const Area& band);
    void DrawWithOnly(Handle shown, bool alone, const Area& band, int at);
    void PrintGrowingText(const GrowingText& grown);
    void PrintPageBreak();
    void PrintBreakAreas(int16_t fromLevel, int16_t toLevel);
    void PrintBreakHeaders(int16_t fromLevel);
    void PrintFooter();
    void PrintDetail();
    bool Load(RecordNumber record);
    bool LoadSelected(int32_t position);
    int16_t ChangedLevel() const;
    LevelValue CurrentLevelValue(int16_t level) const;

    static constexpr int kDeepestLevel = 1 << 14;

    TableNumber table_;
    FieldArray& fields_;
    const FormListEntry& entry_;
    Handle form_;
    FormAreas areas_;
    Port* port_ = nullptr;
    int usableHeight_ = 0;
    int position_ = 0;
    int16_t levels_ = 0;
    bool accumulating_ = false;
    std::vector<LevelValue> previousValues_;
    RecordNumber previousRecord_ = kNoRecord;
};

void RecordsPrinter::RunAreaMethods(const Area& area, FormEvent event) {
    TableState& state = TableStateOf(table_);
    RunObjectListMethods(fields_, state.record, form_, ObjectListSource::Form, table_, event,
                         area.top, area.bottom, 0);
    if (entry_.codeId != 0 && IsFormEventEnabled(form_, event)) {
        PushFormMethodFrameByForm(&fields_, reinterpret_cast<const FormRecord*>(*form_));
        MethodSetting setting;
        setting.fields = &fields_;
        setting.record = state.record;
        setting.table = table_;
        setting.event = FormEventNumber(event);
        static_cast<void>(ExecuteStoredMethod(entry_.codeId, setting));
        PopCallFrame();
    }
    HideDebuggerWindow();
}

void RecordsPrinter::PrepareArea(const Area& area, FormEvent event) {
    TableState& state = TableStateOf(table_);
    CurrentPrintState().printArea = Rect(position_, 0, position_ + area.Height(), kAreaRight);
    ErrorVariable = 0;
    RunAreaMethods(area, event);
    if (ErrorVariable != 0) return AbortPrintJob();
    InitFormObjectValues(&fields_, state.record.get(), form_, NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
}

void RecordsPrinter::DrawBand(const Area& band, int at, int left, int right) {
    if (Aborted() || port_ == nullptr) return;
    const Rect drawn(at, left, at + band.Height(), right);
    const ScopedPort page(port_);
    const ScopedClip clip(drawn);
    const ScopedDrawOffset offset(0, static_cast<int16_t>(at - band.top));
    const ScopedValue drawRect(CurrentFormState().drawRect, drawn);
    DrawFormObjects(&fields_, TableStateOf(table_).record.get(), GetPageObjects(form_, 1),
                    FormValues::Shown, ListPlaceholders::Shown, nullptr, ExternalAreas::Skipped);
    static_cast<void>(GetPageObjects(form_, 0));
}

void RecordsPrinter::PrintArea(const Area& area, FormEvent event) {
    if (Aborted() || port_ == nullptr) return;
    PrintProcessState& print = CurrentPrintState();
    PrepareArea(area, event);
    if (Aborted()) return;
    {
        const ScopedValue footer(print.printingFooter, event == FormEvent::PrintedFooter);
        DrawBand(area, position_);
    }
    position_ =
        event == FormEvent::HeaderDisplay ? position_ + area.Height() : print.printArea.bottom;
    Job().progress = static_cast<int16_t>(std::clamp(position_, 0, UsableHeight()));
    PrintIdle();
}

void RecordsPrinter::PrintFooter() {
    if (areas_.footer.Height() == 0 || Aborted()) return;
    position_ = UsableHeight() - areas_.footer.Height();
    PrintArea(areas_.footer, FormEvent::PrintedFooter);
}

void RecordsPrinter::PrintPageBreak() {
    if (Aborted()) return;
    if (!accumulating_) {
        if (const std::optional<Area> first = areas_.BreakArea(kDeepestLevel)) {
            PrintArea(*first, FormEvent::PrintedBreak);
        }
    }
    PrintFooter();
    EndPrintJob(port_);
    BeginPrintJob(port_);
    if (port_ == nullptr) return AbortPrintJob();
    position_ = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
}

void RecordsPrinter::PrintBreakAreas(int16_t fromLevel, int16_t toLevel) {
    for (int16_t level = fromLevel; level >= toLevel && !Aborted(); --level) {
        SetCurrentBreakLevel(level);
        const std::optional<Area> area = areas_.BreakArea(level);
        if (!area) continue;
        if (!Fits(*area)) PrintPageBreak();
        PrintArea(*area, FormEvent::PrintedBreak);
        CloseBreakGroup(level);
    }
}

void RecordsPrinter::PrintBreakHeaders(int16_t fromLevel) {
    const auto headers = static_cast<int16_t>(areas_.breakHeaders.size());
    for (int16_t level = fromLevel; level <= std::min(levels_, headers) && !Aborted(); ++level) {
        SetCurrentBreakLevel(level);
        const Area& area = areas_.breakHeaders[level - 1];
        if (!Fits(area)) PrintPageBreak();
        PrintArea(area, FormEvent::HeaderDisplay);
    }
}

// A picture field in rows, the last one as high as what is left.
GrowingText GrowingPicture(Handle object, const RecordBuffer& record) {
    const FieldObject& field = ObjectAs<FieldObject>(object);
    GrowingText grown{.object = object, .picture = true};
    const int height = PictureFrame(GetRecordFieldHandle(record, field.field)).Height();
    for (int done = 0; done < height; done += kPictureRowHeight) {
        grown.lineHeights.push_back(std::min(kPictureRowHeight, height - done));
    }
    return grown;
}

// The text and picture fields of the detail whose content is taller than they are, with the
// heights of their rows: a text's measured as the field draws it.
std::vector<GrowingText> RecordsPrinter::GrowingTexts() const {
    std::vector<GrowingText> growing;
    const TableState& state = TableStateOf(table_);
    if (!state.IsLoaded()) return growing;
    const ScopedPort page(port_);
    for (Handle object = GetPageObjects(form_, 1); object != nullptr;
         object = ObjectOf(object).next) {
        const FormObject& shape = ObjectOf(object);
        if (shape.kind != FormObjectKind::Field || shape.hidden != 0) continue;
        const auto& field = static_cast<const FieldObject&>(shape);
        if (field.table != 0 || !fields_.HasField(field.field)) continue;
        const FieldType type = fields_.Field(field.field).type;
        if (type != FieldType::Text && type != FieldType::Picture) continue;
        if (field.rect.top < areas_.detail.top || field.rect.top >= areas_.detail.bottom) continue;
        if (type == FieldType::Picture) {
            GrowingText grown = GrowingPicture(object, *state.record);
            if (grown.ContentHeight() > field.rect.Height()) growing.push_back(std::move(grown));
            continue;
        }
        const FieldValue value = GetRecordFieldValue(*state.record, field.field);
        const std::string text = FieldValueDisplayText(value, FieldType::Text, field.format);
        const ScopedTextState textState;
        TbTextFont(field.font);
        TbTextSize(field.size);
        TbTextFace(field.style);
        const TextEditHandle edit = TbTEStyleNew(field.rect, field.rect);
        if (edit == nullptr) continue;
        TbTESetText(text, edit);
        GrowingText grown{object, {}};
        for (int line = 1; line <= (*edit)->lineCount; ++line) {
            grown.lineHeights.push_back(TbTEGetHeight(line, line, edit));
        }
        TbTEDispose(edit);
        if (grown.ContentHeight() > field.rect.Height()) growing.push_back(std::move(grown));
    }
    static_cast<void>(GetPageObjects(form_, 0));
    std::ranges::sort(growing, {},
                      [](const GrowingText& g) { return ObjectOf(g.object).rect.top; });
    return growing;
}

// Draws a band of the detail, on a new page when it does not fit on this one.
void RecordsPrinter::PrintDetailBand(const Area& band) {
    if (band.Height() == 0 || Aborted()) return;
    if (!Fits(band) && position_ > areas_.header.Height()) PrintPageBreak();
    DrawBand(band, position_);
    position_ += band.Height();
}

// Draws only `shown`, or everything but it, by hiding the rest meanwhile.
void RecordsPrinter::DrawWithOnly(Handle shown, bool alone, const Area& band, int at) {
    const Rect& columns = ObjectOf(shown).rect;
    std::vector<std::pair<Handle, uint8_t>> hidden;
    for (Handle object = GetPageObjects(form_, 1); object != nullptr;
         object = ObjectOf(object).next) {
        if ((object == shown) == alone) continue;
        hidden.emplace_back(object, ObjectOf(object).hidden);
        ObjectOf(object).hidden = 1;
    }
    static_cast<void>(GetPageObjects(form_, 0));
    if (alone) {
        DrawBand(band, at, columns.left, columns.right);
    } else {
        DrawBand(band, at);
    }
    for (const auto& [object, was] : hidden) ObjectOf(object).hidden = was;
}

// A text or picture taller than its field prints in slices of whole rows, as many as fit above
// the bottom of the page, and goes on below the header of the next.
void RecordsPrinter::PrintGrowingText(const GrowingText& grown) {
    FieldObject& field = ObjectAs<FieldObject>(grown.object);
    const Rect stored = field.rect;
    const int16_t scroll = field.textScroll;
    const PString255 format = field.format;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && position_ > areas_.header.Height()) PrintPageBreak();
    DrawWithOnly(grown.object, false, beside, position_);
    size_t line = 0;
    int printed = 0;
    while (line < grown.lineHeights.size() && !Aborted()) {
        int slice = 0;
        size_t next = line;
        while (next < grown.lineHeights.size() &&
               position_ + slice + grown.lineHeights[next] <= UsableHeight() - ReservedBottom()) {
            slice += grown.lineHeights[next++];
        }
        if (next == line) {
            if (position_ <= areas_.header.Height()) break;  // not even one line fits a page
            PrintPageBreak();
            continue;
        }
        // The field shows the slice's rows only while it is drawn: a page break draws the
        // footer and the header with the same objects.
        const auto sliceBottom = static_cast<int16_t>(stored.top + slice);
        if (grown.picture) {
            // The whole picture, moved up by what is printed already; the band cuts the slice.
            field.rect.top = static_cast<int16_t>(stored.top - printed);
            field.rect.bottom = static_cast<int16_t>(field.rect.top + grown.ContentHeight());
            if (PictureDisplayCode(format) != kPictureAsItIs) {
                field.format = PString255(std::string(1, static_cast<char>(kPictureAtItsSize)));
            }
        } else {
            field.rect.bottom = sliceBottom;
            field.textScroll = static_cast<int16_t>(printed);
        }
        DrawWithOnly(grown.object, true, {stored.top, sliceBottom}, position_);
        field.rect = stored;
        field.textScroll = scroll;
        field.format = format;
        position_ += slice;
        printed += slice;
        line = next;
        if (line < grown.lineHeights.size()) PrintPageBreak();
    }
    position_ += std::max(0, stored.Height() - printed);
}

void RecordsPrinter::PrintDetail() {
    const Area& detail = areas_.detail;
    PrepareArea(detail, FormEvent::PrintedDetail);
    if (Aborted()) return;
    const std::vector<GrowingText> growing = GrowingTexts();
    int height = detail.Height();
    for (const GrowingText& grown : growing) {
        height += grown.ContentHeight() - ObjectOf(grown.object).rect.Height();
    }
    if (!Fits({0, static_cast<int16_t>(std::min(height, 32000))}) &&
        position_ > areas_.header.Height()) {
        PrintPageBreak();
    }
    int16_t from = detail.top;
    for (const GrowingText& grown : growing) {
        const Rect& rect = ObjectOf(grown.object).rect;
        PrintDetailBand({from, rect.top});
        PrintGrowingText(grown);
        from = std::max(from, rect.bottom);
    }
    PrintDetailBand({from, detail.bottom});
    PrintIdle();
}

// With the records that its automatic relations lead to, so that the areas show the related
// records of their own record.
bool RecordsPrinter::Load(RecordNumber record) {
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    return LoadRecord(record, table_, kRelatedOnes) && TableStateOf(table_).IsLoaded();
}

bool RecordsPrinter::LoadSelected(int32_t position) {
    const RecordNumber record = GetSelectedRecordNumber(position, table_);
    if (record == kNoRecord) return false;
    TableStateOf(table_).position = position;
    return Load(record);
}

// A formula's result, by its type, with texts told apart as the sort tells them apart.
LevelValue FormulaLevelValue(const MethodCode& formula, TableNumber table) {
    const OwnedValue result = EvaluateFormulaInTable(formula, FormulaUse::Expression, table);
    const ValueCell& cell = *result;
    if (cell.IsText()) {
        const std::string_view text = GetValueCellText(cell);
        return std::string(text.substr(0, std::min(text.size(), kComparedTextLength)));
    }
    switch (cell.type) {
        case ValueType::Real: return cell.real;
        case ValueType::Date: return cell.date;
        case ValueType::Boolean: return cell.boolean != 0;
        case ValueType::Integer: return int32_t{cell.integer};
        case ValueType::Longint: return cell.longint;
        case ValueType::Time: return cell.time;
        case ValueType::EightByte: return int64_t{0};
        default: return std::monostate{};
    }
}

LevelValue RecordsPrinter::CurrentLevelValue(int16_t level) const {
    const SortCriteria& sort = TableStateOf(table_).sortCriteria;
    const SortCriterion& criterion = sort.criteria[level - 1];
    if (criterion.formula != nullptr) return FormulaLevelValue(*criterion.formula, table_);
    const TableNumber owner = criterion.table == 0 ? table_ : criterion.table;
    if (!IsTableNumber(owner)) return std::monostate{};
    const TableState& state = TableStateOf(owner);
    if (!state.IsLoaded() || !TableFields(owner).HasField(criterion.field)) return {};
    const FieldValue value = GetRecordFieldValue(*state.record, criterion.field);
    return std::visit(
        [](const auto& held) -> LevelValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, PString80>) {
                return std::string(held.View());
            } else if constexpr (std::is_same_v<Held, ByteSpan>) {
                return std::string(AsText(held.first(std::min(held.size(), kComparedTextLength))));
            } else {
                return held;
            }
        },
        value);
}

int16_t RecordsPrinter::ChangedLevel() const {
    for (int16_t level = 1; level <= levels_; ++level) {
        if (!SameLevelValue(previousValues_[level], CurrentLevelValue(level))) return level;
    }
    return static_cast<int16_t>(levels_ + 1);
}

void RecordsPrinter::Print(RecordsToPrint records) {
    PrintProcessState& print = CurrentPrintState();
    TableState& state = TableStateOf(table_);
    BeginPrintJob(port_);
    if (port_ == nullptr) return AbortPrintJob();
    const PrintRecordFields settings = ReadPrintRecord(EnginePrintRecord());
    usableHeight_ = settings.page.Height();
    position_ = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);

    const auto sortLevels = static_cast<int16_t>(state.sortCriteria.criteria.size());
    const bool currentOnly = records == RecordsToPrint::CurrentRecord;
    accumulating_ = CurrentBreakTotals().declared && !currentOnly;
    levels_ = print.explicitBreakLevels ? std::min(print.breakLevelRequest, sortLevels)
                                        : static_cast<int16_t>(std::max(0, sortLevels - 1));
    if (accumulating_) ResetRunningTotals(levels_);
    previousValues_.assign(levels_ + 1, LevelValue{});

    const RecordNumber current = state.IsLoaded() ? state.recordNumber : kNoRecord;
    const int32_t count = currentOnly ? 1 : state.selection.Count();
    bool first = true;
    for (int32_t position = 0; position < count && !Aborted(); ++position) {
        PrintIdle();
        if (!currentOnly && !LoadSelected(position)) continue;
        const RecordNumber record = state.recordNumber;
        if (accumulating_ && !first) {
            const int16_t level = ChangedLevel();
            if (level <= levels_) {
                static_cast<void>(Load(previousRecord_));
                PrintBreakAreas(levels_, level);
                if (print.pageBreakLevel > 0 && print.pageBreakLevel >= level) PrintPageBreak();
                static_cast<void>(Load(record));
                PrintBreakHeaders(level);
            }
        } else if (first) {
            PrintBreakHeaders(1);
        }
        PrintDetail();
        if (accumulating_) AccumulateCurrentValues();
        for (int16_t level = 1; level <= levels_; ++level) {
            previousValues_[level] = CurrentLevelValue(level);
        }
        previousRecord_ = record;
        first = false;
    }
    if (accumulating_ && !Aborted() && previousRecord_ != kNoRecord) {
        static_cast<void>(Load(previousRecord_));
        PrintBreakAreas(levels_, 0);
    }
    if (!currentOnly) UnloadCurrentRecord(table_);
    if (currentOnly && current != kNoRecord) static_cast<void>(Load(current));
    if (!accumulating_ && !currentOnly && !Aborted() && !areas_.breaks.empty()) {
        const Area& last = areas_.breaks.back();
        if (position_ + last.Height() > UsableHeight() - areas_.footer.Height()) PrintPageBreak();
        PrintArea(last, FormEvent::PrintedBreak);
    }
    PrintFooter();
    SetCurrentBreakLevel(0);
    EndPrintJob(port_);
    ClosePrintPort(port_);
    CloseJobWindows();
}

ResultCode RecordsPrinter::PrintDetailAlone() {
    PrintJobState& job = PrintJob();
    const bool joined = job.begun && !job.pageClosed && CurrentProcessOwnsPrinting();
    position_ = joined ? job.detailPosition : 0;
    PrepareArea(areas_.detail, FormEvent::PrintedDetail);
    if (ErrorVariable != 0) return kPrintAborted;
    port_ = job.port;
    usableHeight_ = ReadPrintRecord(EnginePrintRecord()).page.Height();
    if (!joined) {
        BeginPrintJob(port_);
        position_ = 0;
    } else if (position_ + areas_.detail.Height() > UsableHeight()) {
        EndPrintJob(port_);
        BeginPrintJob(port_);
        position_ = 0;
    }
    if (port_ == nullptr || Aborted()) {
        const ResultCode error = PrintError() != kNoError ? PrintError() : kPrintAborted;
        if (!joined) {
            AbortPrintJob();
            ClosePrintSession();
        }
        return error;
    }
    DrawBand(areas_.detail, position_);
    position_ += areas_.detail.Height();
    job.detailPosition = static_cast<int16_t>(std::min(position_, UsableHeight()));
    return kNoError;
}

bool IsAllZero(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// Whether the dialogs were accepted, or were not to be shown.
bool SettingsChosen(PrintDialogs dialogs) {
    if (dialogs == PrintDialogs::Skipped) return true;
    return PageSetupDialog(EnginePrintRecord()) &&
           PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

}  // namespace

const FormListEntry* OutputFormEntry(TableNumber table) {
    const FieldArray& fields = TableFields(table);
    if (fields.formList == nullptr) return nullptr;
    int number = FindSubtableNode(fields).outputForm;
    if (number == 0) number = fields.formList->defaultOutputForm;
    return fields.formList->Find(number);
}

ResultCode PrintFormDetail(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    static_cast<void>(LoadForm(entry->formId));
    Handle objects = std::exchange(LoadedFormObjects, nullptr);
    if (objects == nullptr) return kResourceNotFound;
    PrintProcessState& print = CurrentPrintState();
    ResultCode result = kNoError;
    {
        const ScopedValue printing(print.printingForm, true);
        result = RecordsPrinter(table, *entry, objects).PrintDetailAlone();
    }
    CloseFormObjects(objects);
    DisposeFormObjectList(objects);
    return result;
}

ResultCode UseFormPageSetup(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    // A job of the process's own keeps the printer; otherwise it is taken only for the change.
    const bool held = CurrentProcessOwnsPrinting();
    if (!held) {
        if (const ResultCode error = OpenPrinting(); error != kNoError) {
            ReleasePrinter();
            return error;
        }
    }
    if (!IsAllZero(entry->printSettings) && EnginePrintRecord() != nullptr) {
        StorePrintRecord(entry->printSettings);
    }
    static_cast<void>(TbPrValidate(EnginePrintRecord()));
    if (!held) ReleasePrinter();
    // The next print keeps this set-up instead of its own form's.
    CurrentPrintState().settingsGiven = true;
    return kNoError;
}

PrintProcessState& CurrentPrintState() {
    return *CurrentProcess->print;
}

bool PrintsRecordsWithBreaks() {
    return CurrentPrintState().printingRecords;
}

bool PrintsFormsWithoutButtons() {
    return LeaveButtonsOutOfPrintedForms;
}

void PrintRecordsThroughForm(TableNumber table, PrintDialogs dialogs, RecordsToPrint records) {
    const auto owner = static_cast<TableNumber>(std::abs(table));
    PrintProcessState& print = CurrentPrintState();
    ++PrintNesting;
    if (!print.explicitBreakLevels) print.pageBreakLevel = 0;
    print.printingRecords = true;
    PrintJob().aborted = false;
    bool printed = false;

    if (const FormListEntry* entry = OutputFormEntry(owner)) {
        if (!print.settingsGiven && !IsAllZero(entry->printSettings) && EnginePrintRecord()) {
            StorePrintRecord(entry->printSettings);
        }
        if (PrintJob().begun && PrintJob().owner == CurrentProcessNumber &&
            !PrintJob().pageClosed) {
            Port* port = PrintJob().port;
            EndPrintJob(port);
            ClosePrintPort(port);
            ReleasePrinter();
        }
        if (OpenPrinting() == kNoError) {
            if (dialogs == PrintDialogs::Skipped && table > 0) TbPrValidate(EnginePrintRecord());
            const TableState& state = TableStateOf(owner);
            const bool hasRecords = records == RecordsToPrint::CurrentRecord
                                        ? state.IsLoaded()
                                        : state.selection.Count() > 0;
            if (hasRecords && SettingsChosen(dialogs)) {
                static_cast<void>(LoadForm(entry->formId));
                Handle form = std::exchange(LoadedFormObjects, nullptr);
                if (form != nullptr) {
                    RecordsPrinter(owner, *entry, form).Print(records);
                    CloseFormObjects(form);
                    DisposeFormObjectList(form);
                    printed = !PrintJob().aborted;
                }
            } else if (hasRecords) {
                PrintJob().aborted = true;  // the dialog's error says why
            }
            ReleasePrinter();
        }
    }

    // Nothing printed is no success, whether for want of a form, of records or of a printer.
    CurrentProcess->okFlag = printed ? 1 : 0;
    SyncOKVariable();
    print.printingRecords = false;
    PrintJob().aborted = false;
    if (table > 0) print.settingsGiven = false;
    print.explicitBreakLevels = false;
    --PrintNesting;
}

}  // namespace kz
