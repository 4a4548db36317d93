// The tip settings of graphs and the tip text of one element.
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_messages.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

namespace {

constexpr uint8_t kAllTipContents = kTipCategory | kTipSeriesName | kTipValue;
constexpr uint8_t kLastValueMode = 2;
constexpr uint8_t kLastTipMode = 2;
constexpr size_t kLongestMethodName = 15;
constexpr size_t kLongestFormatText = 31;
constexpr int kFewestSeriesToName = 2;

// Empty text becomes an absent handle, so an unset format stays distinct from a stored one. The
// cut to 31 counts bytes, not characters.
StoredHandle FormatText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::string cut = text.substr(0, kLongestFormatText);
    return ByteVector(cut.begin(), cut.end());
}

std::string TextOf(const StoredHandle& handle) {
    if (!handle.has_value()) return {};
    return std::string(handle->begin(), handle->end());
}

}  // namespace

TipSettings InitTipSettings() {
    return TipSettings{};
}

// Resets each number that is out of range on its own and leaves the others alone. A nonzero value
// mode survives only in a 2D graph that is neither Polar nor XY, so mode 2 on an XY graph becomes
// 0. Contents of 0 would leave nothing to show, so they fall back to the value.
void NormalizeTipSettings(Graph& graph) {
    TipSettings& tips = graph.tipSettings;
    const bool percentages =
        graph.is2D == 1 && graph.Type() != ChartType::Polar && graph.Type() != ChartType::XY;
    if (tips.valueMode > kLastValueMode || (tips.valueMode != 0 && !percentages)) {
        tips.valueMode = 0;
    }
    if (tips.mode > kLastTipMode) tips.mode = 0;
    if (tips.contents == 0 || tips.contents > kAllTipContents) tips.contents = kTipValue;
}

void FitTipsToSeriesCount(int plottedSeries, Graph& graph) {
    if (plottedSeries < kFewestSeriesToName) {
        // Clears this one bit and keeps the others. It is not put back here when the graph gains
        // series again.
        graph.tipSettings.contents &= static_cast<uint8_t>(~kTipSeriesName);
    }
}

void GetTipSettingsOut(const TipSettings& settings, TipSettingsBlock& block) {
    block.contents = settings.contents;
    block.inTB = settings.inTB;
    block.mode = settings.mode;
    block.valueMode = settings.valueMode;
    block.valueFormat = TextOf(settings.valueFormat.text);
    block.secondFormat = TextOf(settings.secondFormat.text);
    block.methodName = settings.methodName.substr(0, kLongestMethodName);
}

void SetTipSettingsIn(const TipSettingsBlock& block, Graph& graph) {
    TipSettings& tips = graph.tipSettings;
    tips.contents = block.contents;
    tips.inTB = block.inTB;
    tips.mode = block.mode;
    tips.valueMode = block.valueMode;
    // Runs after the four numbers are copied, because it checks them in place against this graph's
    // type. The texts below need no such check, only their length limits.
    NormalizeTipSettings(graph);
    tips.valueFormat.text = FormatText(block.valueFormat);
    tips.secondFormat.text = FormatText(block.secondFormat);
    tips.methodName = block.methodName.substr(0, kLongestMethodName);
}

void CallTipMethod(ChartDocument& document, const Graph& graph, int32_t objectId, int element,
                   int series) {
    constexpr int32_t kTipParameters = 4;
    const std::string& name = graph.tipSettings.methodName;
    const ChartGlobals* globals = CurrentGlobals();
    // These early returns all come before the cell array exists, so they have nothing to release.
    if (name.empty() || globals == nullptr) return;
    int32_t method = 0;
    if (ChartEpGetMethodNumber(name, method) != kNoError || method < 1) return;
    Handle cells = nullptr;
    if (NewValueCellArray(kTipParameters, cells) != kNoError) return;
    const int32_t values[kTipParameters] = {ReferenceOfDocument(*globals, document), objectId,
                                            element, series};
    // The value cells are numbered from 1 while the C++ array starts at 0. The method receives the
    // document reference, object, element and series in that order.
    for (int32_t at = 0; at < kTipParameters; ++at) {
        SetLongintCell(*ValueCellArrayAt(at + 1, cells), values[at]);
    }
    DiscardResult(ChartEpCallMethod(method, cells, kTipParameters),
                  "the method reports its own errors");
    // The array belongs to this function and is released whether or not the method call succeeded.
    toolbox::DisposeHandle(cells);
}

}  // namespace kz::chart
