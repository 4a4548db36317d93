// The commands on a graph's type, its options list, its value labels and its legend texts. What
// a part accepts and what the options mean is the chart type's handler's to decide: these go
// through the graph messages.
#include <cmath>
#include <limits>
#include <vector>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/commands/data_charts.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

// The array kinds that carry an options list: reals, integers and long integers.
constexpr uint8_t kFirstOptionsKind = 14;
constexpr uint8_t kLastOptionsKind = 16;

bool IsOptionsArray(const KZValueCell& array) {
    return array.type >= kFirstOptionsKind && array.type <= kLastOptionsKind;
}

struct GraphTarget {
    ChartObject* object = nullptr;
    Graph* graph = nullptr;
};

// The graph object that argument 2 names.
ResultOr<GraphTarget> CommandGraph(CommandContext& command) {
    const auto [code, object] =
        FindCommandObject(command.document, ChartObjectKind::Graph, command.Argument<int32_t>(2));
    if (code != kNoError) return Failure{code};
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr) return Failure{kWrongObjectKind};
    return GraphTarget{object, graph};
}

// An element that fits 16 bits, truncated; none for one that does not.
std::optional<int16_t> OptionElement(int32_t index, const KZValueCell& array) {
    const double number = std::trunc(ArrayElementAsNumber(index, array));
    if (number < std::numeric_limits<int16_t>::min() ||
        number > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(number);
}

}  // namespace

void RecalcGraph(ChartDocument& document, ChartObject& graphObject) {
    MarkModified(document);
    InvalObject(&document, graphObject);
    TouchObject(document, graphObject);
    if (Graph* graph = graphObject.As<GraphContent>().graph.get()) RelayoutGraph(&document, *graph);
    InvalObject(&document, graphObject);
}

}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode GetChartOptions(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    auto& array = const_cast<KZValueCell&>(command.ArrayArgument(3));
    if (!IsOptionsArray(array)) return kBadArrayKind;
    GraphOptions options;
    // A type without options answers an empty list.
    GetGraphOptions(&command.document, options, *target.graph);
    return StoreNumbersInArray(options, array);
}

ResultCode SetChartOptions(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const KZValueCell& array = command.ArrayArgument(3);
    if (!IsOptionsArray(array)) return kBadArrayKind;
    ChartDocument& document = command.document;
    GraphOptions options;
    // A type without options has none to change.
    GetGraphOptions(&document, options, *target.graph);
    const int32_t given = array.value.array.count;
    const auto count = std::min<int32_t>(given, static_cast<int32_t>(options.size()));
    for (int32_t index = 1; index <= count; ++index) {
        if (const auto option = OptionElement(index, array)) {
            options[static_cast<size_t>(index - 1)] = *option;
        }
    }
    MarkModified(document);
    InvalObject(&document, *target.object);
    const ResultCode set = SetGraphOptions(&document, options, *target.graph);
    RecalcGraph(document, *target.object);
    return set;
}

ResultCode GetChartType(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    *command.result = target.graph->chartType;
    return kNoError;
}

ResultCode SetChartType(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const int16_t chartType = command.Argument<int16_t>(3);
    const bool flatType = IsFlatChartType(chartType) ||
                          chartType == static_cast<int16_t>(ChartType::XYAgainstCategories);
    const bool allowed = target.graph->is2D == 1
                             ? flatType
                             : !IsFlatChartType(chartType) && IsCreatableChartType(chartType);
    if (!allowed) return kBadChartType;
    return ChangeChartTypeOfObject(command.document, chartType, *target.object);
}

ResultCode GetLegendItemText(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    command.SetStringArgument(4, {});
    if (code != kNoError) return code;
    const LegendItemList& items = target.graph->legend.items;
    const int16_t index = command.Argument<int16_t>(3);
    if (index < 1 || index > std::ssize(items)) return kNoError;
    const StoredHandle& text = items[static_cast<size_t>(index - 1)].text;
    if (text) {
        command.SetStringArgument(
            4, std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    }
    return kNoError;
}

ResultCode SetLegendItemText(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    LegendItemList& items = target.graph->legend.items;
    const int16_t index = command.Argument<int16_t>(3);
    if (index < 1 || index > std::ssize(items)) return kNoError;
    const std::string text = command.TextArgument(4);
    items[static_cast<size_t>(index - 1)].text = ByteVector(text.begin(), text.end());
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

ResultCode GetValueLabels(CommandContext& command) {
    const bool wantsFormat = command.HasArgument(6);
    if (wantsFormat) command.SetStringArgument(6, GetTemplateString());
    for (int index = 3; index <= 5; ++index) command.SetArgument<int16_t>(index, kNoAnswer);
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ValueLabelsBlock block;
    if (wantsFormat) block.format.emplace();
    const ResultCode got = GetGraphValueLabels(&command.document, block, *target.graph);
    if (got != kNoError) return got;
    command.SetArgument(3, block.placement);
    command.SetArgument(4, block.content);
    command.SetArgument(5, block.option);
    if (wantsFormat && block.format) command.SetStringArgument(6, *block.format);
    return kNoError;
}

ResultCode SetValueLabels(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ValueLabelsBlock block{.placement = command.Argument<int16_t>(3),
                           .content = command.Argument<int16_t>(4),
                           .option = command.Argument<int16_t>(5),
                           .format = std::nullopt};
    if (command.HasArgument(6)) block.format = command.StringArgument(6);
    ChartDocument& document = command.document;
    InvalObject(&document, *target.object);
    const ResultCode set = SetGraphValueLabels(&document, block, *target.graph);
    if (set != kNoError) return set;
    RecalcGraph(document, *target.object);
    return kNoError;
}

}  // namespace kz::chart::commands
