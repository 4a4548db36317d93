// The language's chart commands: a chart area filled from variables or arrays, and the settings of
// the chart in such an area. The charting is the chart package's, reached through its commands.
#include <optional>
#include <span>
#include <vector>

#include "commands/charts/chart_package_calls.h"
#include "commands/command_handlers.h"
#include "db/engine/records/record_buffer.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "language/fields/field_access.h"
#include "language/values/arrays.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// A new graph fills the part of the page that the area shows.
constexpr int16_t kPlacementInView = 2;
// Pies label each slice with its category and share.
constexpr int16_t kPieType = 6;
constexpr int16_t kPieLabelPlacement = 1;
constexpr int16_t kPieLabelContent = 2;
constexpr int16_t kPieLabelOption = 0;
// Object references of the package: every object, and the first of a set.
constexpr int32_t kAllObjects = -1;

// Whether the series hold numbers, one value each or one per label, or dates.
enum class SeriesShape : uint8_t { Single, Arrays };
enum class SeriesValues : uint8_t { Numbers, Dates };

bool IsNumberArray(ValueType type) {
    return type == ValueType::RealArray || type == ValueType::IntegerArray ||
           type == ValueType::LongintArray;
}
bool IsLabelArray(ValueType type) {
    return IsNumberArray(type) || type == ValueType::TextArray || type == ValueType::DateArray;
}

// What ChartFromValues gathers: the labels, the series' names, and their values label after
// label, series after series.
struct GatheredSeries {
    SeriesShape shape = SeriesShape::Single;
    SeriesValues values = SeriesValues::Numbers;
    int32_t labelCount = 0;
    OwnedValue ownLabels;               // the label of single values
    const ValueCell* labels = nullptr;  // the labels given, or ownLabels
    std::vector<std::string> names;
    std::vector<OwnedValue> series;  // each a copy of its variable's value
};

std::optional<SyntaxError> StartSeries(Frame frame, GatheredSeries& gathered) {
    if (!IsVariableParam(frame, parameters::ChartFromValues::kLabels))
        return SyntaxError::VariableExpected;
    if (const ArrayValue* array = FindParamArray(frame, parameters::ChartFromValues::kLabels)) {
        if (!IsLabelArray(array->type)) return SyntaxError::WrongSeriesType;
        gathered.shape = SeriesShape::Arrays;
        gathered.labels = reinterpret_cast<const ValueCell*>(array);
        const int32_t count = array->data.count;
        gathered.labelCount = std::max(count, 0);
        return std::nullopt;
    }
    const ValueCell& labels = GetParamValue(frame, parameters::ChartFromValues::kLabels);
    if (!labels.IsNumber()) return SyntaxError::WrongSeriesType;
    if (CreateArrayValue(*gathered.ownLabels, ValueType::RealArray, 1) != kNoError ||
        SetArrayElement(AsArray(*gathered.ownLabels), 1, labels) != ElementResult::Done) {
        return SyntaxError::WrongSeriesType;
    }
    gathered.labels = &*gathered.ownLabels;
    gathered.labelCount = 1;
    return std::nullopt;
}

// Whether a series' value fits the series gathered so far; the first decides on dates.
bool FitsSeries(const ValueCell& value, bool first, GatheredSeries& gathered) {
    const bool arrays = gathered.shape == SeriesShape::Arrays;
    const bool dates = value.type == (arrays ? ValueType::DateArray : ValueType::Date);
    const bool numbers = arrays ? IsNumberArray(value.type) : value.IsNumber();
    if (first) gathered.values = dates ? SeriesValues::Dates : SeriesValues::Numbers;
    return gathered.values == SeriesValues::Dates ? dates : numbers;
}

// A copy of the series' array, or of its single value.
bool SeriesOfParameter(Frame frame, int index, const GatheredSeries& gathered, OwnedValue& value) {
    if (gathered.shape == SeriesShape::Single) {
        value = OwnedValue::CopyOf(GetParamValue(frame, index));
        return true;
    }
    const ArrayValue* array = FindParamArray(frame, index);
    return array != nullptr && DuplicateArray(*array, AsArray(*value));
}

// ---- Series from the subfields of a subtable ----

// The label texts that a subfield gives are cut to this length.
constexpr size_t kLongestSubfieldLabel = 80;

struct SubfieldColumn {
    FieldType type = FieldType::None;
    std::string name;
    std::vector<OwnedValue> values;
};

enum class SubfieldFailure : uint8_t { NotASubfield, NoSubtable };

// The subfield's values over the subselection of its subtable in the current record, the
// current subrecord put back after.
std::optional<SubfieldFailure> ReadSubfield(Frame frame, int index, SubfieldColumn& column) {
    const FieldToken token = GetParamField(frame, index);
    if (!token.IsSubfield()) {
        return token.field != 0 ? SubfieldFailure::NoSubtable : SubfieldFailure::NotASubfield;
    }
    const ResolvedField owner = ResolveFieldTokenInRecord(FieldToken::Of(token.table, token.field));
    if (owner.fields == nullptr || owner.number == 0 ||
        owner.Descriptor().type != FieldType::Subtable || !owner.Descriptor().subtable ||
        token.pathLength != 1) {
        return SubfieldFailure::NoSubtable;
    }
    const FieldArray& subfields = *owner.Descriptor().subtable;
    if (!subfields.HasField(token.path[0])) return SubfieldFailure::NoSubtable;
    const FieldDescriptor& subfield = subfields.Field(token.path[0]);
    column.type = subfield.type;
    column.name = std::string(subfield.name.View());
    Subtable* list = owner.record != nullptr ? GetSubtable(*owner.record, owner.number) : nullptr;
    if (list == nullptr) return std::nullopt;
    const RecordPtr current = list->current;
    for (const RecordPtr& subrecord : list->selection) {
        list->current = subrecord;
        OwnedValue value;
        if (FetchFieldValue(token, *value)) column.values.push_back(std::move(value));
    }
    list->current = current;
    return std::nullopt;
}

bool LabelsSubfield(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text:
        case FieldType::Real:
        case FieldType::Date:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time: return true;
        default: return false;
    }
}

bool IsNumberField(FieldType type) {
    return type == FieldType::Real || type == FieldType::Integer || type == FieldType::Longint;
}

// An array of the column's values: texts cut to the label length, dates, or numbers.
[[nodiscard]] bool ColumnToArray(const SubfieldColumn& column, OwnedValue& array) {
    const bool texts = column.type == FieldType::Alpha || column.type == FieldType::Text;
    const ValueType type = texts                            ? ValueType::TextArray
                           : column.type == FieldType::Date ? ValueType::DateArray
                                                            : ValueType::RealArray;
    const auto count = static_cast<int32_t>(column.values.size());
    if (CreateArrayValue(*array, type, count) != kNoError) return false;
    for (int32_t index = 1; index <= count; ++index) {
        const ValueCell& value = *column.values[static_cast<size_t>(index - 1)];
        const OwnedValue element =
            texts ? OwnedValue::OfText(GetValueCellText(value).substr(0, kLongestSubfieldLabel))
            : type == ValueType::DateArray ? OwnedValue::CopyOf(value)
                                           : OwnedValue::OfReal(GetValueCellQuantity(value));
        if (SetArrayElement(AsArray(*array), index, *element) != ElementResult::Done) return false;
    }
    return true;
}

std::optional<SyntaxError> GatherSubfields(Frame frame, GatheredSeries& gathered) {
    SubfieldColumn labels;
    if (const auto failure = ReadSubfield(frame, parameters::ChartFromValues::kLabels, labels)) {
        return *failure == SubfieldFailure::NoSubtable ? SyntaxError::SubtableExpected
                                                       : SyntaxError::WrongOperands;
    }
    if (!LabelsSubfield(labels.type)) return SyntaxError::WrongOperands;
    gathered.shape = SeriesShape::Arrays;
    if (!ColumnToArray(labels, gathered.ownLabels)) return SyntaxError::WrongSeriesType;
    gathered.labels = &*gathered.ownLabels;
    gathered.labelCount = static_cast<int32_t>(labels.values.size());
    for (int index = parameters::ChartFromValues::kSeries; index <= frame.ParameterCount();
         ++index) {
        SubfieldColumn series;
        if (ReadSubfield(frame, index, series)) return SyntaxError::SubfieldExpected;
        const bool dates = series.type == FieldType::Date;
        if (index == parameters::ChartFromValues::kSeries) {
            gathered.values = dates ? SeriesValues::Dates : SeriesValues::Numbers;
        }
        const bool fits =
            gathered.values == SeriesValues::Dates ? dates : IsNumberField(series.type);
        if (!fits) return SyntaxError::ValueDoesNotSuitField;
        OwnedValue array;
        if (!ColumnToArray(series, array)) return SyntaxError::WrongSeriesType;
        gathered.names.push_back(series.name);
        gathered.series.push_back(std::move(array));
    }
    return std::nullopt;
}

std::optional<SyntaxError> GatherSeries(Frame frame, GatheredSeries& gathered) {
    if (IsFieldParam(frame, parameters::ChartFromValues::kLabels))
        return GatherSubfields(frame, gathered);
    if (const auto error = StartSeries(frame, gathered)) return error;
    for (int index = parameters::ChartFromValues::kSeries; index <= frame.ParameterCount();
         ++index) {
        const std::optional<VariableRef> variable = GetParamVariable(frame, index);
        if (!variable) return SyntaxError::VariableExpected;
        OwnedValue value;
        if (!SeriesOfParameter(frame, index, gathered, value)) return SyntaxError::WrongSeriesType;
        if (!FitsSeries(*value, index == parameters::ChartFromValues::kSeries, gathered)) {
            return SyntaxError::WrongSeriesType;
        }
        gathered.names.emplace_back(variable->name.View());
        gathered.series.push_back(std::move(value));
    }
    return std::nullopt;
}

// Value `label` (from 1) of a series: the variable's own for single values, else its element;
// an element past the array's end is empty.
OwnedValue SeriesValue(const GatheredSeries& gathered, const ValueCell& series, int32_t label) {
    if (gathered.shape == SeriesShape::Single) return OwnedValue::CopyOf(series);
    OwnedValue element;
    if (GetArrayElement(AsArray(series), label, *element) != ElementResult::Done) {
        return gathered.values == SeriesValues::Dates ? OwnedValue::OfDate({})
                                                      : OwnedValue::OfReal(0);
    }
    return element;
}

struct ChartArrays {
    OwnedValue names;
    OwnedValue values;
};

[[nodiscard]] bool MakeChartArrays(const GatheredSeries& gathered, ChartArrays& arrays) {
    const auto seriesCount = static_cast<int32_t>(gathered.series.size());
    const ValueType valueType =
        gathered.values == SeriesValues::Dates ? ValueType::DateArray : ValueType::RealArray;
    if (CreateArrayValue(*arrays.names, ValueType::TextArray, seriesCount) != kNoError ||
        CreateArrayValue(*arrays.values, valueType, seriesCount * gathered.labelCount) !=
            kNoError) {
        return false;
    }
    int32_t at = 1;
    for (int32_t series = 0; series < seriesCount; ++series) {
        const OwnedValue name = OwnedValue::OfText(gathered.names[static_cast<size_t>(series)]);
        if (SetArrayElement(AsArray(*arrays.names), series + 1, *name) != ElementResult::Done) {
            return false;
        }
        const ValueCell& values = *gathered.series[static_cast<size_t>(series)];
        for (int32_t label = 1; label <= gathered.labelCount; ++label) {
            const OwnedValue value = SeriesValue(gathered, values, label);
            if (SetArrayElement(AsArray(*arrays.values), at++, *value) != ElementResult::Done) {
                return false;
            }
        }
    }
    return true;
}

void BuildChart(int32_t area, PackageChartType type, GatheredSeries& gathered) {
    ChartArrays arrays;
    if (!MakeChartArrays(gathered, arrays)) return RaiseRuntimeError(kArrayErrorItem, kMemoryFull);
    // The package only reads the labels.
    auto& labels = const_cast<ValueCell&>(*gathered.labels);
    const int32_t graph = ChartPackageCall(area)
                              .Short(type.type)
                              .Short(kPlacementInView)
                              .Cell(labels)
                              .Cell(*arrays.names)
                              .Cell(*arrays.values)
                              .Run(ChartCommand::ChartFromArrays);
    if (type.variant != 0) SetColumnStacking(area, graph, type.variant);
    if (type.type == kPieType) {
        ChartPackageCall(area)
            .Long(graph)
            .Short(kPieLabelPlacement)
            .Short(kPieLabelContent)
            .Short(kPieLabelOption)
            .NoString()
            .Run(ChartCommand::SetValueLabels);
    }
    DeselectAll(area);
}

// ChartFromValues(area; type; labels; series; series...): labels and series are variables of
// numbers (or dates), one value each, or arrays, one value per label, or subfields of one
// subtable, one value per subrecord of the current record's subselection.
void ChartFromValues(Frame frame) {
    const int32_t area =
        GetParamVariableNumber(frame, parameters::ChartFromValues::kArea).value_or(0);
    if (area == 0) return RaiseSyntaxError(SyntaxError::NoChartArea);
    ResetChartArea(area);
    const std::optional<PackageChartType> type =
        TranslateChartType(GetParamShort(frame, parameters::ChartFromValues::kType));
    GatheredSeries gathered;
    if (const auto error = GatherSeries(frame, gathered)) return RaiseSyntaxError(*error);
    if (!type || gathered.labelCount == 0 || gathered.series.empty()) return;
    BuildChart(area, *type, gathered);
}

// ---- SetChartOptions ----

// The package's chart types that plot values along the horizontal axis too.
constexpr int16_t kLineType = 4;
constexpr int16_t kPointsType = 5;
constexpr int16_t kXYType = 8;
constexpr int16_t kXYAgainstCategories = 80;
// The XY options that draw lines between round markers, without regression lines, and where
// the options list keeps the lines.
constexpr int16_t kXYLineOptions[] = {1, 1, 0};
constexpr int32_t kXYLinesOption = 2;
// Axis arguments and the grid at the major step.
constexpr int16_t kCategoryAxis = 0;
constexpr int16_t kValueAxis = 2;
constexpr int16_t kMajorGrid = 1;
// The flags of a scale that leave a flag as it is, and the flags of a scale set by hand or
// chosen from the values.
constexpr int16_t kUnchanged = -1;
constexpr int16_t kAutomatic = 1;
constexpr int16_t kByHand = 0;
constexpr int32_t kFirstObject = 1;

struct Bounds {
    double minimum = 0;
    double maximum = 0;
};

// Sets a scale from its bounds, or from the values when both are 0. The steps stay as they are:
// the package takes a step only where the scale's own flag says it is set by hand.
void SetScale(int32_t area, int32_t graph, ChartCommand get, ChartCommand set, Bounds bounds) {
    ChartPackageCall current(area);
    current.Long(graph).Short(0).Short(0).Short(0).Short(0).Real(0).Real(0).Real(0).Real(0).Run(
        get);
    const auto step = [](double value) { return value > 0 ? value : 1.0; };
    const bool automatic = bounds.minimum == 0 && bounds.maximum == 0;
    const int16_t flag = automatic ? kAutomatic : kByHand;
    ChartPackageCall(area)
        .Long(graph)
        .Short(flag)
        .Short(flag)
        .Short(kUnchanged)
        .Short(kUnchanged)
        .Real(bounds.minimum)
        .Real(bounds.maximum)
        .Real(step(current.RealAt(9)))
        .Real(step(current.RealAt(10)))
        .Run(set);
}

int16_t ChartTypeOf(int32_t area, int32_t graph) {
    return static_cast<int16_t>(ChartPackageCall(area).Long(graph).Run(ChartCommand::GetChartType));
}

void SetChartType(int32_t area, int32_t graph, int16_t type) {
    ChartPackageCall(area).Long(graph).Short(type).Run(ChartCommand::SetChartType);
}

// Lines and points become an XY chart when the horizontal axis is to hold values, and an XY
// chart goes back to lines or points, as its options draw it, when it is not.
void MatchHorizontalValues(int32_t area, int32_t graph, bool xValues) {
    const int16_t type = ChartTypeOf(area, graph);
    if ((type == kLineType || type == kPointsType) && xValues) {
        SetChartType(area, graph, kXYAgainstCategories);
        if (type == kLineType && ChartTypeOf(area, graph) == kXYType) {
            OwnedValue options = IntegerArrayOf(kXYLineOptions);
            ChartPackageCall(area).Long(graph).Cell(*options).Run(ChartCommand::SetChartOptions);
        }
    } else if (type == kXYType && !xValues) {
        OwnedValue options;
        if (CreateArrayValue(*options, ValueType::IntegerArray, 0) != kNoError) return;
        ChartPackageCall(area).Long(graph).Cell(*options).Run(ChartCommand::GetChartOptions);
        OwnedValue lines;
        const bool drawsLines =
            GetArrayElement(AsArray(*options), kXYLinesOption, *lines) == ElementResult::Done &&
            GetValueCellReal(*lines) != 0;
        SetChartType(area, graph, drawsLines ? kLineType : kPointsType);
    }
}

void ShowMajorGrid(int32_t area, int32_t graph, int16_t axis, bool show) {
    ChartPackageCall(area)
        .Long(graph)
        .Short(axis)
        .Short(kMajorGrid)
        .Short(show ? 1 : 0)
        .Run(ChartCommand::ShowGrid);
}

void SetChartOptions(Frame frame) {
    const int32_t area =
        GetParamVariableNumber(frame, parameters::SetChartOptions::kArea).value_or(0);
    if (area == 0) return;
    const int32_t graph = ChartPackageCall(area)
                              .Long(kAllObjects)
                              .Short(kFirstObject)
                              .Run(ChartCommand::GroupMemberNumber);
    if (graph <= 0) return;
    const Bounds x{GetParamReal(frame, parameters::SetChartOptions::kXMinimum),
                   GetParamReal(frame, parameters::SetChartOptions::kXMaximum)};
    const Bounds y{GetParamReal(frame, parameters::SetChartOptions::kYMinimum),
                   GetParamReal(frame, parameters::SetChartOptions::kYMaximum)};
    const bool xValues = GetParamBoolean(frame, parameters::SetChartOptions::kXValues);
    MatchHorizontalValues(area, graph, xValues);
    SetScale(area, graph, ChartCommand::GetValueScale, ChartCommand::SetValueScale, y);
    if (xValues) SetScale(area, graph, ChartCommand::GetXYScale, ChartCommand::SetXYScale, x);
    ShowMajorGrid(area, graph, kCategoryAxis,
                  xValues && GetParamBoolean(frame, parameters::SetChartOptions::kXGrid));
    ShowMajorGrid(area, graph, kValueAxis,
                  GetParamBoolean(frame, parameters::SetChartOptions::kYGrid));
    for (int index = parameters::SetChartOptions::kLegend; index <= frame.ParameterCount();
         ++index) {
        OwnedValue text = OwnedValue::OfText(GetParamText(frame, index));
        ChartPackageCall(area)
            .Long(graph)
            .Short(static_cast<int16_t>(index - parameters::SetChartOptions::kLegend + 1))
            .Cell(*text)
            .Run(ChartCommand::SetLegendItemText);
    }
}

// ---- ChartSelection ----

// The field types that label categories, and those that give values.
bool CanLabel(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time: return true;
        default: return false;
    }
}
bool GivesValues(FieldType type) {
    return type == FieldType::Real || type == FieldType::Integer || type == FieldType::Longint;
}

// The field of the parameter when it is one of the table's, itself no subfield.
const FieldDescriptor* TableField(Frame frame, int index, int16_t table) {
    const FieldToken field = GetParamField(frame, index);
    if (field.IsTable() || field.IsSubfield() || field.table != table) return nullptr;
    return FindField(table, field.field);
}

// ChartSelection([table;] type; label field; value field; value field...)
void ChartSelection(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return RaiseSyntaxError(SyntaxError::NoDefaultTable);
    const int typeIndex = table.next + parameters::ChartSelection::kType;
    const int labelIndex = table.next + parameters::ChartSelection::kLabel;
    if (!HasParam(frame, table.next + parameters::ChartSelection::kValue))
        return RaiseSyntaxError(SyntaxError::ChartFieldsMissing);
    const FieldDescriptor* label = TableField(frame, labelIndex, table.table);
    if (label == nullptr || !CanLabel(label->type)) {
        return RaiseSyntaxError(SyntaxError::BadLabelField);
    }
    std::vector<int16_t> values;
    for (int index = table.next + parameters::ChartSelection::kValue;
         index <= frame.ParameterCount(); ++index) {
        const FieldDescriptor* field = TableField(frame, index, table.table);
        if (field == nullptr) return RaiseSyntaxError(SyntaxError::SubfieldExpected);
        if (!GivesValues(field->type)) return RaiseSyntaxError(SyntaxError::NumericFieldMissing);
        values.push_back(GetParamField(frame, index).field);
    }
    if (ErrorVariable != 0) return;
    const std::optional<PackageChartType> type =
        TranslateChartType(GetParamShort(frame, typeIndex));
    if (!type) return;
    HideDebuggerWindow();
    OpenSelectionChartWindow(table.table, *type, GetParamField(frame, labelIndex).field, values);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ChartSelection, ChartSelection},
    {Command::ChartFromValues, ChartFromValues},
    {Command::SetChartOptions, SetChartOptions},
};

}  // namespace

std::span<const CommandHandlerEntry> ChartCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
