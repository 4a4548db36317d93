// The commands that make a graph object from data: from fields over the records of a table's
// current selection, from the language's arrays, and as a cross table of three fields. Each
// checks its arguments in a fixed order, so that the first failing check decides the code, and
// leaves the document as it was when anything fails: the result is then kNoGraphObject.
#include "chart/commands/data_charts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// The result of a command that made no graph object.
constexpr int32_t kNoGraphObject = -32000;
// What the commands need of the stack: the graph's layout runs deep.
constexpr int32_t kGraphStackNeed = 18000;
// The most categories, series and value fields a graph takes.
constexpr int32_t kMostGraphItems = 32767;

// The kinds of the language's arrays that the commands read.
enum class ArrayKind : uint8_t {
    // The values are the type byte of the language's value cell: RowOfKind and IsKindOf cast that
    // byte straight to this enum, so a number changed here makes arrays be taken for another kind.
    Real = 14,
    Integer = 15,
    Longint = 16,
    Date = 17,
    Text = 18,
    FixedString = 21,
    Boolean = 22,
};

// Ties an array's kind to the type of series it becomes and to the distance between its elements
// in the array's block.
struct ArrayKindRow {
    ArrayKind kind;
    SeriesValueType valueType;
    int16_t elementSize;  // 0: given by the array itself, or a bit
};
// A kind without a row here cannot be read at all: RowOfKind answers null for it and the callers
// refuse the array. The sizes are used as strides by ElementBytes and StoreNumbersInArray, so they
// must match the block's layout exactly.
constexpr ArrayKindRow kArrayKinds[] = {
    {ArrayKind::Real, SeriesValueType::Real, 8},
    {ArrayKind::Integer, SeriesValueType::Integer, 2},
    {ArrayKind::Longint, SeriesValueType::LongInteger, 4},
    {ArrayKind::Date, SeriesValueType::Date, 6},
    {ArrayKind::Text, SeriesValueType::Text, sizeof(KZTextElement)},
    {ArrayKind::FixedString, SeriesValueType::FixedText, 0},
    {ArrayKind::Boolean, SeriesValueType::Boolean, 0},
};
// The kinds that field numbers and values come in.
constexpr ArrayKind kNumberKinds[] = {ArrayKind::Real, ArrayKind::Integer, ArrayKind::Longint};
// Dates may be plotted as values but cannot number a field. Texts, fixed strings and booleans
// serve as labels only.
constexpr ArrayKind kValueKinds[] = {ArrayKind::Real, ArrayKind::Integer, ArrayKind::Longint,
                                     ArrayKind::Date};
// A fixed string array's elements follow its 16-bit element size.
constexpr size_t kFixedStringHeader = 2;

// Takes the raw type byte of a cell, which may be any value; null means a kind that these commands
// do not read.
const ArrayKindRow* RowOfKind(uint8_t kind) {
    const auto found =
        std::ranges::find(kArrayKinds, static_cast<ArrayKind>(kind), &ArrayKindRow::kind);
    // The search runs over a plain array, so what it finds is already a pointer to the row.
    return found != std::end(kArrayKinds) ? found : nullptr;
}

// Narrower than RowOfKind: a kind may have a row and still be refused for the argument at hand, as
// a text array is for field numbers.
bool IsKindOf(std::span<const ArrayKind> kinds, const KZValueCell& array) {
    return std::ranges::find(kinds, static_cast<ArrayKind>(array.type)) != kinds.end();
}

// Every kind the commands read can label categories and series.
bool IsLabelArray(const KZValueCell& array) {
    return RowOfKind(array.type) != nullptr;
}

// A negative count reads as 0, so loops from 1 to the count simply do not run and the checks for
// an empty array catch it.
int32_t ArrayCount(const KZValueCell& array) {
    // The cell is packed: its count is read by value, never bound to a reference.
    const int32_t count = array.value.array.count;
    return count > 0 ? count : 0;
}

// The span refers to the array's own block and holds no copy, so it must not be kept across a call
// that resizes or moves the block. An array without a block gives an empty span, which the element
// readers treat as having no elements.
std::span<const uint8_t> ArrayBytes(const KZValueCell& array) {
    const auto handle = static_cast<Handle>(array.value.array.elements.Get());
    if (handle == nullptr) return {};
    return HandleBytes(handle);
}

// The size counts the length byte in front of the characters. A block too short for the header
// gives 0, which ElementBytes takes as no element.
size_t FixedElementSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFixedStringHeader) return 0;
    uint16_t size = 0;
    std::memcpy(&size, bytes.data(), sizeof size);
    return size;
}

// Element `index`'s bytes; empty when the block is too short to hold it.
std::span<const uint8_t> ElementBytes(const KZValueCell& array, int32_t index) {
    // The index is not reduced by one: a block keeps a place for element 0, and the elements the
    // language counts from 1 follow it. Callers therefore pass the language's index as it is.
    const std::span<const uint8_t> bytes = ArrayBytes(array);
    const ArrayKindRow* row = RowOfKind(array.type);
    // Booleans are packed as bits and have no bytes of their own; BooleanElement reads them.
    if (row == nullptr || row->kind == ArrayKind::Boolean) return {};
    const bool fixed = row->kind == ArrayKind::FixedString;
    const size_t size = fixed ? FixedElementSize(bytes) : static_cast<size_t>(row->elementSize);
    // Element 3 of a Longint array starts at 3 x 4 = 12. In a fixed string array with elements of
    // 21 bytes, element 2 starts at 2 + 2 x 21 = 44.
    const size_t at = (fixed ? kFixedStringHeader : 0) + static_cast<size_t>(index) * size;
    // The whole element must lie inside the block. Element 3 of a Longint array needs 16 bytes,
    // and with 15 it counts as missing, even if the array's count includes it.
    if (size == 0 || at + size > bytes.size()) return {};
    return bytes.subspan(at, size);
}

// Eight elements share a byte, lowest bit first: element 10 is bit 2 of byte 1. Bit 0 of the first
// byte is the place of element 0. An element past the end of the block is false.
bool BooleanElement(const KZValueCell& array, int32_t index) {
    const std::span<const uint8_t> bytes = ArrayBytes(array);
    const auto at = static_cast<size_t>(index / 8);
    return at < bytes.size() && (bytes[at] & (1 << (index % 8))) != 0;
}

// Copies the element out bytewise, since nothing promises that it is aligned for T in the block. A
// missing element gives the value-initialized T, which is 0 for numbers. T must be the type the
// array's kind stores, for only the size is checked.
template <typename T>
T ElementAs(const KZValueCell& array, int32_t index) {
    const std::span<const uint8_t> bytes = ElementBytes(array, index);
    T value{};
    if (bytes.size() >= sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

// Each number kind fits a double without loss. Other kinds give 0, dates included; dates reach a
// series through CopyElement, which copies their bytes.
double NumberElement(const KZValueCell& array, int32_t index) {
    switch (static_cast<ArrayKind>(array.type)) {
        case ArrayKind::Real: return ElementAs<double>(array, index);
        case ArrayKind::Integer: return ElementAs<int16_t>(array, index);
        case ArrayKind::Longint: return ElementAs<int32_t>(array, index);
        default: return 0;
    }
}

// The array's element is only a length and a handle, so the characters are copied and the series
// keeps its text when the array changes later. No handle, or a length of 0 or less, gives an empty
// text.
StoredHandle TextElement(const KZValueCell& array, int32_t index) {
    const auto element = ElementAs<KZTextElement>(array, index);
    const auto handle = static_cast<Handle>(element.characters.Get());
    if (handle == nullptr || element.length <= 0) return ByteVector{};
    const std::span<const uint8_t> bytes = HandleBytes(handle);
    // The block bounds the length, as in CommandContext::TextArgument: a length of 10 over 6 bytes
    // copies 6.
    const size_t length = std::min(bytes.size(), static_cast<size_t>(element.length));
    return ByteVector(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
}

// Item `item` (from 1) of the series from element `index` of an array of the series' kind.
void CopyElement(const KZValueCell& array, int32_t index, int32_t item, DataSeries& series) {
    // Items are packed without a place for item 0, unlike the array's elements: item 3 of a series
    // with items of 4 bytes starts at byte 8. Reals and texts do not use this offset, as they have
    // vectors of their own.
    const size_t at = static_cast<size_t>(item - 1) * static_cast<size_t>(series.itemSize);
    switch (series.Type()) {
        case SeriesValueType::Real:
            series.reals[static_cast<size_t>(item - 1)] = ElementAs<double>(array, index);
            return;
        case SeriesValueType::Text:
            series.texts[static_cast<size_t>(item - 1)] = TextElement(array, index);
            return;
        // A bit of the array becomes a whole byte of the series.
        case SeriesValueType::Boolean:
            series.items[at] = BooleanElement(array, index) ? 1 : 0;
            return;
        default: break;
    }
    // The remaining types are copied byte for byte. A missing element has no bytes, so the item
    // stays as NewDataSeries made it, and an element longer than the item is cut so that it cannot
    // run into the next one.
    const std::span<const uint8_t> bytes = ElementBytes(array, index);
    const size_t size = std::min(bytes.size(), static_cast<size_t>(series.itemSize));
    std::memcpy(series.items.data() + at, bytes.data(), size);
    // The first byte of a fixed string is its length. It is held to what the item has room for, at
    // most 20 for an item of 21 bytes, so that whoever reads the string stays inside the item.
    if (series.Type() == SeriesValueType::FixedText && size > 0) {
        series.items[at] = std::min(series.items[at], static_cast<uint8_t>(series.itemSize - 1));
    }
}

// The type is checked before the placement, so a call wrong in both answers kBadChartType. Passing
// the range check is what allows the caller to cast the placement to GraphPlacement.
ResultCode CheckChartTypeAndPlacement(int16_t chartType, int16_t placement) {
    if (!IsCreatableChartType(chartType)) return kBadChartType;
    if (placement < static_cast<int16_t>(GraphPlacement::Once) ||
        placement > static_cast<int16_t>(GraphPlacement::FitPage)) {
        return kBadPlacement;
    }
    return kNoError;
}

// The stack check that every one of these commands makes first.
bool StackIsShort() {
    return ChartEpCheckStack(kGraphStackNeed) < kGraphStackNeed;
}

std::string FieldName(int16_t table, int16_t field) {
    int32_t type = 0;
    int32_t attributes = 0;
    std::string name;
    DiscardResult(ChartEpGetFieldInfo(table, field, type, attributes, &name),
                  "a series whose field has no name is shown without one");
    return name;
}

DataSeries NameSeries(const std::vector<std::string>& names) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    return TextSeries(views);
}

// An empty selection is a failure here, kNoRecords, so the loading that follows has at least one
// record. A code from the engine comes back unchanged.
ResultCode CountSelection(int16_t table, int32_t& count) {
    if (const ResultCode code = ChartEpRecordsInSelection(table, count); code != kNoError) {
        return code;
    }
    return count > 0 ? kNoError : kNoRecords;
}

// Makes the graph object and puts it into the document; answers its number.
ResultCode AddGraph(CommandContext& command, GraphFromData& data) {
    // The result is written only after both steps have succeeded. A failure in either one leaves
    // the kNoGraphObject that MakeChartFromData stored there.
    ResultOr<ChartObject*> object = MakeGraphObject(command.document, data);
    if (!object.Ok()) return object.code;
    ChartObject* added = object.value;
    if (const ResultCode code = AddGraphObject(command.document, data.placement, added);
        code != kNoError) {
        return code;
    }
    *command.result = added->id;
    return kNoError;
}

// Holds a reference to the command's array cell, not a copy, so a request must not outlive the
// command's call. The same goes for ArraysRequest.
struct FieldsRequest {
    int16_t table;
    int16_t labelField;
    const KZValueCell& valueFields;
};

// Reads the field numbers and checks each against the table, which the caller must have checked
// already. The first bad field decides the code; `fields` may then hold those before it, and the
// caller drops them.
ResultCode ValueFieldsOf(const FieldsRequest& request, std::vector<int16_t>& fields) {
    if (!IsKindOf(kNumberKinds, request.valueFields)) return kBadArrayKind;
    const int32_t count = ArrayCount(request.valueFields);
    if (count > kMostGraphItems) return kTooManySeries;
    if (count < 1) return kNoSeries;
    for (int32_t index = 1; index <= count; ++index) {
        // Numbers are cut to whole ones and held to 16 bits: 2.7 names field 2, and 40000 becomes
        // 32767, which then has to pass the check against the table's field count like any other.
        const int16_t field = ArrayElementAsShort(index, request.valueFields);
        if (const ResultCode code = CheckChartField(FieldUse::Values, request.table, field);
            code != kNoError) {
            return code;
        }
        fields.push_back(field);
    }
    return kNoError;
}

// Checks the table, then the label field, then the value fields, and reads records only when all
// of them pass. Summing comes last because it merges the categories that the loading has brought
// in.
ResultCode GraphFromFields(const FieldsRequest& request, bool sum, GraphFromData& data) {
    if (const ResultCode code = CheckChartTable(request.table); code != kNoError) return code;
    if (const ResultCode code =
            CheckChartField(FieldUse::Labels, request.table, request.labelField);
        code != kNoError) {
        return code;
    }
    std::vector<int16_t> fields;
    if (const ResultCode code = ValueFieldsOf(request, fields); code != kNoError) return code;
    // The entries carry just their field numbers so far; LoadSeriesOfSelection takes the names and
    // values from them.
    for (const int16_t field : fields) data.series.push_back(SeriesEntry{.number = field});
    if (const ResultCode code = LoadSeriesOfSelection(request.table, request.labelField, data);
        code != kNoError) {
        return code;
    }
    // What a later reload needs: ReloadFromSource finds the table at position 0 and the label
    // field at 1. The value fields are not here, since the graph's series keep their own numbers.
    data.sourceArgs = {request.table, request.labelField, 0, 0};
    data.option1 = sum ? 1 : 0;
    return SumCategoriesOfArrays(sum, data);
}

struct ArraysRequest {
    const KZValueCell& categories;
    const KZValueCell& seriesNames;
    const KZValueCell& values;
};

// Each array's kind is checked before its count, in the order categories, series names, values.
ResultCode CheckArrays(const ArraysRequest& request) {
    if (!IsLabelArray(request.categories)) return kBadArrayKind;
    if (ArrayCount(request.categories) < 1) return kNoCategories;
    if (!IsLabelArray(request.seriesNames)) return kBadArrayKind;
    if (ArrayCount(request.seriesNames) < 1) return kNoSeries;
    if (!IsKindOf(kValueKinds, request.values)) return kBadArrayKind;
    // The values must fill the grid exactly: 4 categories and 3 series need 12. The product is
    // taken in 64 bits because the limits on the counts are tested only later, and 100000 x 100000
    // does not fit 32 bits.
    const int64_t cells = int64_t{ArrayCount(request.categories)} * ArrayCount(request.seriesNames);
    if (ArrayCount(request.values) != cells) return kNoSeries;
    return kNoError;
}

// Records neither source arguments nor options, because no table stands behind the data. The
// categories are converted before the values, whose division into series needs their count.
ResultCode GraphFromArrays(const ArraysRequest& request, GraphFromData& data) {
    if (const ResultCode code = CheckArrays(request); code != kNoError) return code;
    if (ArrayCount(request.categories) > kMostGraphItems) return kTooManyCategories;
    if (ArrayCount(request.seriesNames) > kMostGraphItems) return kTooManySeries;
    if (const ResultCode code = ArrayToDataSeries(request.categories, data.categories);
        code != kNoError) {
        return code;
    }
    if (const ResultCode code = ArrayToDataSeries(request.seriesNames, data.seriesNames);
        code != kNoError) {
        return code;
    }
    return ValuesToSeries(data.categories.count, request.values, data.series);
}

// The order of `fields` is also the order of the loaded series: source[0] has the categories,
// source[1] the series and source[2] the values, one item of each per record.
struct CrossRequest {
    int16_t table;
    std::array<int16_t, 3> fields;  // category, series, value
    uint8_t option1;
    uint8_t option2;
};

// Used by both the making and the reloading of a cross table, so the two tabulate with the same
// settings.
CrossTableSource SourceOf(const CrossRequest& request) {
    return {request.fields[2], request.option1, request.option2};
}

// Category and series both serve as labels and must be fields allowed for that; only the third
// field has to hold values.
ResultCode CheckCrossFields(const CrossRequest& request) {
    if (const ResultCode code = CheckChartTable(request.table); code != kNoError) return code;
    for (const int16_t field : {request.fields[0], request.fields[1]}) {
        if (const ResultCode code = CheckChartField(FieldUse::Labels, request.table, field);
            code != kNoError) {
            return code;
        }
    }
    return CheckChartField(FieldUse::Values, request.table, request.fields[2]);
}

// Merges equal items when asked; answers each item's class, or each its own.
std::vector<int32_t> ClassesOf(bool merge, DataSeries& series) {
    // Merging changes the series itself, so its count must be read after this call. When merging
    // is not asked for, or UniqueValues gives no classes, each item is a class by itself: three
    // items give 1, 2, 3.
    if (merge) {
        if (auto classes = UniqueValues(series)) return std::move(*classes);
    }
    std::vector<int32_t> own(static_cast<size_t>(series.count));
    for (size_t index = 0; index < own.size(); ++index)
        own[index] = static_cast<int32_t>(index + 1);
    return own;
}

ResultCode GraphFromCrossTable(const CrossRequest& request, GraphFromData& data) {
    if (const ResultCode code = CheckCrossFields(request); code != kNoError) return code;
    std::array<DataSeries, 3> source;
    if (const ResultCode code = CountAndLoadFields(request.table, request.fields, source);
        code != kNoError) {
        return code;
    }
    // The options and all four source arguments go into the data so that ReloadFromSource can
    // build the same request from the graph.
    data.option1 = request.option1;
    data.option2 = request.option2;
    data.sourceArgs = {request.table, request.fields[0], request.fields[1], request.fields[2]};
    return CrossTabulateSource(SourceOf(request), source, data);
}

// The question before a graph's data is read again: an item of the package's notes.
constexpr int16_t kPackageNotes = 14510;
constexpr int16_t kConfirmReloadItem = 7;
// Names of series made from formulas are cut to this.
constexpr size_t kLongestSeriesName = 255;

// A positive number names a field of the table. Otherwise the formula's text serves as the name,
// and a series with neither gets an empty one.
std::string SeriesName(int16_t table, const SeriesEntry& entry) {
    if (entry.number > 0) return FieldName(table, entry.number);
    if (!entry.formula.has_value()) return {};
    const std::string text(entry.formula->begin(), entry.formula->end());
    return text.substr(0, kLongestSeriesName);
}

// The graph's fields loaded again as at its making.
ResultCode ReloadFromSource(const Graph& graph, GraphFromData& data) {
    const int16_t table = graph.sourceArgs[0];
    // A graph with a series column was made as a cross table, and its source arguments are the
    // table and the category, series and value fields. Without one, just the table and the label
    // field are there, and the value fields come from the series list.
    if (graph.hasSeriesColumn != 0) {
        const CrossRequest request{table,
                                   {graph.sourceArgs[1], graph.sourceArgs[2], graph.sourceArgs[3]},
                                   graph.createOption1,
                                   graph.createOption2};
        std::array<DataSeries, 3> source;
        if (const ResultCode code = CountAndLoadFields(table, request.fields, source);
            code != kNoError) {
            return code;
        }
        return CrossTabulateSource(SourceOf(request), source, data);
    }
    for (const SeriesEntry& entry : graph.seriesList) {
        // Only the number and the formula are taken over; the old values stay behind, because
        // LoadSeriesOfSelection reads new ones from the current selection.
        data.series.push_back(SeriesEntry{.number = entry.number, .formula = entry.formula});
    }
    if (const ResultCode code = LoadSeriesOfSelection(table, graph.sourceArgs[1], data);
        code != kNoError) {
        return code;
    }
    // For a graph made from fields, the first option is the choice to sum equal categories, as
    // GraphFromFields stored it.
    return SumCategoriesOfArrays(graph.createOption1 != 0, data);
}

// The positions after the area: the type and placement, then the data.
struct ChartDataParameter {
    // Position 2 is the chart type here, not an object as in DocumentParameter: these commands
    // make an object and so have none to name.
    enum : int { kChartType = 2, kPlacement = 3 };
};
struct FieldsParameter {
    enum : int { kSum = 4, kTable = 5, kLabelField = 6, kValueFields = 7 };
};
struct ArraysParameter {
    enum : int { kCategories = 4, kSeriesNames = 5, kValues = 6 };
};
// Two options stand before the table, which is therefore at 6 and not at 5 as in FieldsParameter.
struct CrossParameter {
    enum : int {
        kFirstOption = 4,
        kSecondOption = 5,
        kTable = 6,
        kCategoryField = 7,
        kSeriesField = 8,
        kValueField = 9
    };
};

// The common start and end of the three commands: the stack, the type and placement, then the
// data, the graph and its object. The result is the object's number or kNoGraphObject.
template <typename Gather>
ResultCode MakeChartFromData(CommandContext& command, Gather gather) {
    *command.result = kNoGraphObject;
    // The result already says that no object was made, so the returns from here on need not set it
    // again.
    if (StackIsShort()) return kStackTooShort;
    const int16_t chartType = command.Argument<int16_t>(ChartDataParameter::kChartType);
    const int16_t placement = command.Argument<int16_t>(ChartDataParameter::kPlacement);
    if (const ResultCode code = CheckChartTypeAndPlacement(chartType, placement);
        code != kNoError) {
        return code;
    }
    // The cast relies on the check just passed; a placement out of range must not get this far.
    GraphFromData data{.chartType = chartType, .placement = static_cast<GraphPlacement>(placement)};
    // The gathering step fills only this local data and has no access to the document through it.
    // The document first changes in AddGraph, after every check of the arguments.
    if (const ResultCode code = gather(data); code != kNoError) return code;
    return AddGraph(command, data);
}

}  // namespace

// Tables count from 1. A number out of range, a failing engine call and a table that is not shown
// all give kBadTable, so the caller cannot tell a hidden table from one that does not exist.
ResultCode CheckChartTable(int16_t table) {
    int16_t tables = 0;
    // The order of the tests matters: `tables` means something only after the engine's call has
    // succeeded.
    if (table < 1 || ChartEpCountTables(tables) != kNoError || table > tables) return kBadTable;
    uint8_t shown = 0;
    if (ChartEpGetTableName(table, shown, nullptr) != kNoError || shown == 0) return kBadTable;
    return kNoError;
}

// Expects a table that has passed CheckChartTable. A hidden field answers kBadField just like a
// number out of range; kBadLabelField and kBadValueField are kept for visible fields whose type
// does not suit the use.
ResultCode CheckChartField(FieldUse use, int16_t table, int16_t field) {
    int32_t fields = 0;
    if (field < 1 || ChartEpCountFields(table, fields) != kNoError || field > fields) {
        return kBadField;
    }
    int32_t type = 0;
    int32_t attributes = 0;
    if (ChartEpGetFieldInfo(table, field, type, attributes, nullptr) != kNoError ||
        (attributes & kHiddenFieldAttribute) != 0) {
        return kBadField;
    }
    if (use == FieldUse::Labels) return CategoryFieldAllowed(type) ? kNoError : kBadLabelField;
    return ValueFieldClass(type) != ValueFieldKind::None ? kNoError : kBadValueField;
}

// On entry data.series must list the series by field number or formula; the values and categories
// are loaded into `data`, and the names are set once that has worked. Names and series correspond
// by position.
ResultCode LoadSeriesOfSelection(int16_t table, int16_t categoryField, GraphFromData& data) {
    int32_t count = 0;
    if (const ResultCode code = CountSelection(table, count); code != kNoError) return code;
    std::vector<std::string> names;
    for (const SeriesEntry& entry : data.series) names.push_back(SeriesName(table, entry));
    if (const ResultCode code =
            LoadSeriesFromRecords(count, table, categoryField, data.series, data.categories);
        code != kNoError) {
        return code;
    }
    data.seriesNames = NameSeries(names);
    return kNoError;
}

// Merges equal categories, when asked, and adds up the values of each in every series.
// UniqueValues shortens data.categories first, so the count passed to SumByCategory is the merged
// one.
ResultCode SumCategoriesOfArrays(bool sum, GraphFromData& data) {
    if (sum) {
        if (const auto classes = UniqueValues(data.categories)) {
            SumByCategory(*classes, data.categories.count, data.series);
        }
    }
    // The limit applies to what is left after merging: 40000 records that fall into 12 categories
    // pass when summed, but fail with kTooManyCategories when not.
    return data.categories.count > kMostGraphItems ? kTooManyCategories : kNoError;
}

// Fills `source` in the order of `fields`, and fails with kNoRecords on an empty selection before
// anything is loaded.
ResultCode CountAndLoadFields(int16_t table, const std::array<int16_t, 3>& fields,
                              std::array<DataSeries, 3>& source) {
    int32_t count = 0;
    if (const ResultCode code = CountSelection(table, count); code != kNoError) return code;
    return LoadFieldsFromRecords(count, table, fields, source);
}

ResultCode CrossTabulateSource(const CrossTableSource& cross, std::array<DataSeries, 3>& source,
                               GraphFromData& data) {
    // For each record, `rows` gives its category and `columns` its series, both counted from 1.
    // Each limit is tested after its own merge, so it is the number of distinct items that counts
    // when merging was asked for.
    const std::vector<int32_t> rows = ClassesOf(cross.mergeCategories != 0, source[0]);
    if (source[0].count > kMostGraphItems) return kTooManyCategories;
    const std::vector<int32_t> columns = ClassesOf(cross.mergeSeries != 0, source[1]);
    if (source[1].count > kMostGraphItems) return kTooManySeries;
    data.series = CrossTabulate(source[0].count, source[1].count, rows, columns, source[2]);
    // All series of a cross table hold values of the one value field, so they share its number.
    for (SeriesEntry& entry : data.series) entry.number = cross.valueField;
    // The labels are moved out only now, because the tabulation still needed their counts. Callers
    // must not use source[0] and source[1] afterwards.
    data.categories = std::move(source[0]);
    data.seriesNames = std::move(source[1]);
    return kNoError;
}

// Reads the graph's data again from its recorded source and puts it in place of the old. The
// question comes before anything is changed, so kCancelled leaves both document and object as they
// were.
ResultCode ReloadGraphData(ChartDocument& document, AskFirst ask, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr) return kWrongObjectKind;
    // With any value of `ask` but Yes the question is skipped, since the second test then does not
    // run.
    if (ask == AskFirst::Yes &&
        !ChartEpConfirm(toolbox::GetIndexedString(kPackageNotes, kConfirmReloadItem).View())) {
        return kCancelled;
    }
    MarkModified(document);
    TouchObject(document, object);
    // A table number below 1 means that the graph has no source to read again. That is no error,
    // and its data stays.
    if (graph->sourceArgs[0] < 1) return kNoError;
    // The new data is collected apart from the graph, so a failed read leaves the graph with the
    // data it had.
    GraphFromData data;
    if (const ResultCode code = ReloadFromSource(*graph, data); code != kNoError) return code;
    GraphData replacing{std::move(data.series), std::move(data.categories),
                        std::move(data.seriesNames)};
    // The object's area is invalidated before the new data goes in and again after it, so that the
    // next update covers the area as it was and as it has become.
    InvalObject(&document, object);
    if (const ResultCode code = SetGraphData(&document, replacing, *graph); code != kNoError) {
        return code;
    }
    TouchObject(document, object);
    InvalObject(&document, object);
    return kNoError;
}

// Indexes count from 1. Outside the array the answer is 0, which a caller cannot tell from a
// stored 0.
double ArrayElementAsNumber(int32_t index, const KZValueCell& array) {
    if (index < 1 || index > ArrayCount(array)) return 0;
    return NumberElement(array, index);
}

// Replaces the whole content of a Real, Integer or Longint array, making its block if it has none.
// The numbers are widened to the array's own kind, which holds any 16-bit value exactly.
ResultCode StoreNumbersInArray(std::span<const int16_t> numbers, KZValueCell& array) {
    const ArrayKindRow* row = RowOfKind(array.type);
    if (row == nullptr || !IsKindOf(kNumberKinds, array)) return kBadArrayKind;
    auto handle = static_cast<Handle>(array.value.array.elements.Get());
    // One element more than there are numbers, for the place of element 0: three numbers in a
    // Longint array take 4 x 4 = 16 bytes.
    const auto size = static_cast<int32_t>((numbers.size() + 1) * row->elementSize);
    if (handle == nullptr) {
        handle = toolbox::NewHandle(size);
        if (handle == nullptr) return kMemoryFull;
        array.value.array.elements = handle;
    } else if (const ResultCode code = toolbox::SetHandleSize(handle, size); code != kNoError) {
        return code;
    }
    // The bytes are fetched only after the block has its final size, because resizing may move it.
    // Clearing them all zeroes element 0 too and removes what the array held before.
    std::span<uint8_t> bytes = HandleBytes(handle);
    std::ranges::fill(bytes, uint8_t{0});
    for (size_t index = 1; index <= numbers.size(); ++index) {
        uint8_t* at = bytes.data() + index * static_cast<size_t>(row->elementSize);
        const int16_t number = numbers[index - 1];
        if (row->kind == ArrayKind::Real) {
            const double real = number;
            std::memcpy(at, &real, sizeof real);
        } else if (row->kind == ArrayKind::Longint) {
            const int32_t longint = number;
            std::memcpy(at, &longint, sizeof longint);
        } else {
            std::memcpy(at, &number, sizeof number);
        }
    }
    // The count is set last, when the block holds that many elements. If getting the memory fails,
    // the array keeps its old count.
    array.value.array.count = static_cast<int32_t>(numbers.size());
    return kNoError;
}

int16_t ArrayElementAsShort(int32_t index, const KZValueCell& array) {
    if (index < 1 || index > ArrayCount(array)) return 0;
    constexpr double kLowest = std::numeric_limits<int16_t>::min();
    constexpr double kHighest = std::numeric_limits<int16_t>::max();
    const double number = NumberElement(array, index);
    // Clamping comes before the cast, since converting a double outside the range of int16_t is
    // undefined. 40000 gives 32767, and -2.7 gives -2.
    return static_cast<int16_t>(std::trunc(std::clamp(number, kLowest, kHighest)));
}

// Copies an array of any readable kind into a new series of the matching type. An empty array
// gives a series without items, so callers that need some check the count first.
ResultCode ArrayToDataSeries(const KZValueCell& array, DataSeries& series) {
    const ArrayKindRow* row = RowOfKind(array.type);
    if (row == nullptr) return kBadArrayKind;
    const int32_t count = ArrayCount(array);
    // The element size includes the length byte, so 21 bytes mean 20 characters. The lower bound
    // of 0 covers an array whose size is missing or 0, which would otherwise give -1.
    const int fixedLength =
        row->kind == ArrayKind::FixedString
            ? std::max(static_cast<int>(FixedElementSize(ArrayBytes(array))) - 1, 0)
            : 0;
    series = NewDataSeries(row->valueType, count, fixedLength);
    for (int32_t index = 1; index <= count; ++index) CopyElement(array, index, index, series);
    return kNoError;
}

// Splits one flat array into series of `categories` values each. Refusing fewer than one category
// also protects the division below.
ResultCode ValuesToSeries(int32_t categories, const KZValueCell& values, SeriesList& list) {
    const ArrayKindRow* row = RowOfKind(values.type);
    if (row == nullptr || !IsKindOf(kValueKinds, values) || categories < 1) return kBadArrayKind;
    // Twelve values over 4 categories make 3 series. A remainder would be dropped, but CheckArrays
    // has already required an exact product.
    const int32_t seriesCount = ArrayCount(values) / categories;
    list.assign(static_cast<size_t>(seriesCount), SeriesEntry{});
    // Runs on across the series, so each series' values lie together in the array: with 4
    // categories, the first series takes elements 1 to 4 and the second 5 to 8.
    int32_t index = 1;
    for (SeriesEntry& entry : list) {
        entry.values = NewDataSeries(row->valueType, categories);
        for (int32_t item = 1; item <= categories; ++item) {
            CopyElement(values, index++, item, entry.values);
        }
    }
    return kNoError;
}

}  // namespace kz::chart

namespace kz::chart::commands {

// The arguments are read here, but judged only inside MakeChartFromData, after the stack, type and
// placement. The lambda borrows the request, which is sound because it runs before this function
// returns.
ResultCode ChartFromFields(CommandContext& command) {
    const FieldsRequest request{command.Argument<int16_t>(FieldsParameter::kTable),
                                command.Argument<int16_t>(FieldsParameter::kLabelField),
                                command.ArrayArgument(FieldsParameter::kValueFields)};
    const bool sum = command.Argument<int16_t>(FieldsParameter::kSum) != 0;
    return MakeChartFromData(
        command, [&](GraphFromData& data) { return GraphFromFields(request, sum, data); });
}

// The arrays are passed on as references to the engine's cells; their elements are copied only
// when the series are built.
ResultCode ChartFromArrays(CommandContext& command) {
    const ArraysRequest request{command.ArrayArgument(ArraysParameter::kCategories),
                                command.ArrayArgument(ArraysParameter::kSeriesNames),
                                command.ArrayArgument(ArraysParameter::kValues)};
    return MakeChartFromData(command,
                             [&](GraphFromData& data) { return GraphFromArrays(request, data); });
}

ResultCode ChartFromCrossTable(CommandContext& command) {
    // The request's order differs from the command's, where the options come before the table.
    // Comparing with 0 before the cast matters: 256 cut to a uint8_t would be 0 and turn the
    // option off.
    const CrossRequest request{
        command.Argument<int16_t>(CrossParameter::kTable),
        {command.Argument<int16_t>(CrossParameter::kCategoryField),
         command.Argument<int16_t>(CrossParameter::kSeriesField),
         command.Argument<int16_t>(CrossParameter::kValueField)},
        static_cast<uint8_t>(command.Argument<int16_t>(CrossParameter::kFirstOption) != 0),
        static_cast<uint8_t>(command.Argument<int16_t>(CrossParameter::kSecondOption) != 0)};
    return MakeChartFromData(
        command, [&](GraphFromData& data) { return GraphFromCrossTable(request, data); });
}

}  // namespace kz::chart::commands
