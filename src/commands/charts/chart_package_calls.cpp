#include "commands/charts/chart_package_calls.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "chart/array_chart.h"
#include "chart/package/package_entry.h"
#include "language/runtime/package_routines.h"
#include "language/values/arrays.h"
#include "language/values/value_cell.h"
#include "platform/pstring.h"
#include "shell/menus/process_menus.h"

namespace kz {
namespace {

// The language's chart types: columns side by side, stacked and as percentages, lines, areas,
// points, pie and picture columns. The variant is the stacking of the column options.
struct ChartTypeRow {
    int languageType;
    PackageChartType package;
};
constexpr ChartTypeRow kChartTypes[] = {
    {1, {2, 0}}, {2, {2, 1}}, {3, {2, 2}}, {4, {4, 0}},
    {5, {1, 0}}, {6, {5, 0}}, {7, {6, 0}}, {8, {3, 0}},
};

// The view options that a method's chart hides: the tool strip, the two view buttons, both
// scroll bars and both rulers.
constexpr int16_t kHiddenViewOptions[] = {1, 2, 3, 6, 9};
constexpr int16_t kHide = 0;

// The column options that stack the series: not lying, the stacking, bars overlapping wholly,
// half a bar's width between categories.
constexpr int16_t kStackedOverlap = 100;
constexpr int16_t kStackedGap = 50;

// A chart of a selection fills the part of its page in view, and sums the values of equal labels.
constexpr int16_t kPlacementInView = 2;
constexpr int16_t kSumEqualLabels = 1;

}  // namespace

OwnedValue IntegerArrayOf(std::span<const int16_t> numbers) {
    OwnedValue array;
    const auto count = static_cast<int32_t>(numbers.size());
    if (CreateArrayValue(*array, ValueType::IntegerArray, count, ErrorReport::Quiet) != kNoError) {
        return array;
    }
    for (int32_t index = 1; index <= count; ++index) {
        static_cast<void>(SetArrayElement(AsArray(*array), index,
                                          *OwnedValue::OfReal(numbers[size_t(index - 1)])));
    }
    return array;
}

void* ChartPackageCall::Store(const void* bytes, size_t size) {
    std::vector<uint8_t>& slot = storage_.emplace_back(std::max<size_t>(size, 1));
    std::memcpy(slot.data(), bytes, size);
    slots_.emplace_back(slot.data());
    return slot.data();
}

ChartPackageCall& ChartPackageCall::Long(int32_t number) {
    Store(&number, sizeof number);
    return *this;
}

ChartPackageCall& ChartPackageCall::Short(int16_t number) {
    Store(&number, sizeof number);
    return *this;
}

ChartPackageCall& ChartPackageCall::Real(double number) {
    Store(&number, sizeof number);
    return *this;
}

ChartPackageCall& ChartPackageCall::String(std::string_view text) {
    std::array<uint8_t, kMaxPStringLength + 1> bytes{};
    PStringRef(bytes.data(), kMaxPStringLength).Assign(text);
    Store(bytes.data(), bytes.size());
    return *this;
}

ChartPackageCall& ChartPackageCall::NoString() {
    slots_.emplace_back(nullptr);
    return *this;
}

ChartPackageCall& ChartPackageCall::Cell(ValueCell& cell) {
    // A text goes as its length and handle, an array as its whole cell.
    slots_.emplace_back(cell.type == ValueType::Text ? static_cast<void*>(&cell.text)
                                                     : static_cast<void*>(&cell));
    return *this;
}

int32_t ChartPackageCall::Run(ChartCommand command) {
    const int routine = FindRoutineInPackage(chart::kChartPackageId, static_cast<int16_t>(command));
    int32_t result = 0;
    if (routine != 0) CallPackageRoutine(routine, slots_, &result);
    return result;
}

int16_t ChartPackageCall::ShortAt(int index) const {
    int16_t number = 0;
    std::memcpy(&number, slots_[static_cast<size_t>(index - 1)].Get(), sizeof number);
    return number;
}

double ChartPackageCall::RealAt(int index) const {
    double number = 0;
    std::memcpy(&number, slots_[static_cast<size_t>(index - 1)].Get(), sizeof number);
    return number;
}

void ResetChartArea(int32_t area) {
    ChartPackageCall(area).Run(ChartCommand::NewDocument);
    ChartPackageCall(area).Short(0).Short(0).Run(ChartCommand::SetEventFlags);
    for (const int16_t option : kHiddenViewOptions) {
        ChartPackageCall(area).Short(option).Short(kHide).Run(ChartCommand::SetViewOption);
    }
}

void DeselectAll(int32_t area) {
    constexpr int32_t kAllObjects = -1;
    constexpr int16_t kDeselect = 0;
    ChartPackageCall(area).Long(kAllObjects).Short(kDeselect).Run(ChartCommand::SelectObjects);
}

void SetColumnStacking(int32_t area, int32_t graph, int16_t variant) {
    const int16_t options[] = {0, variant, kStackedOverlap, kStackedGap};
    OwnedValue list = IntegerArrayOf(options);
    ChartPackageCall(area).Long(graph).Cell(*list).Run(ChartCommand::SetChartOptions);
}

void OpenSelectionChartWindow(int16_t table, PackageChartType type, int16_t labelField,
                              std::span<const int16_t> valueFields) {
    int32_t area = ChartPackageCall().Run(ChartCommand::NewOffscreenDocument);
    if (area == 0) return;
    // The graph is made once the window is open, so that it fits the window's view.
    const auto makeChart = [&] {
        OwnedValue fields = IntegerArrayOf(valueFields);
        const int32_t graph = ChartPackageCall(area)
                                  .Short(type.type)
                                  .Short(kPlacementInView)
                                  .Short(kSumEqualLabels)
                                  .Short(table)
                                  .Short(labelField)
                                  .Cell(*fields)
                                  .Run(ChartCommand::ChartFromFields);
        if (graph > 0 && type.variant != 0) SetColumnStacking(area, graph, type.variant);
        DeselectAll(area);
    };
    // The window's editor menus stay in the bar while it is in front, in a process of its own too.
    const MenuBarDeferral editorMenus;
    DiscardResult(chart::ShowChartInWindow(area, makeChart),
                  "a chart that cannot be shown shows nothing");
    ChartPackageCall call;
    call.Long(area).Run(ChartCommand::DisposeOffscreenDocument);
}

std::optional<PackageChartType> TranslateChartType(int languageType) {
    const auto row = std::ranges::find(kChartTypes, languageType, &ChartTypeRow::languageType);
    if (row == std::end(kChartTypes)) return std::nullopt;
    return row->package;
}

}  // namespace kz
