// A chart made from arrays: what the engine's own outputs (a quick report's subtotals) hand the
// chart package to show. Light on purpose, so that callers outside the chart need not see graphs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/result_code.h"

namespace kz::chart {

// One group per label, one series per name; the values run group after group, one per series,
// so that there are as many values as labels times names.
struct ArrayChartData {
    std::vector<std::string> groupLabels;
    std::vector<std::string> seriesNames;
    std::vector<double> values;

    bool IsComplete() const { return values.size() == groupLabels.size() * seriesNames.size(); }
};

// Opens a new window, placed from the process's window settings or inset from the frame, that
// shows the chart the package makes from the arrays. Fails, showing nothing, with the package's
// code. Yields.
[[nodiscard]] ResultCode OpenArrayChartWindow(const ArrayChartData& data);

// Shows the chart document that the reference names in a chart window of its own, titled as the
// engine's chart windows are, until the user closes it; the document is left as the user left it.
// `makeChart` runs once the window is open, before the user sees it, so that what it places in view
// is placed in the window's view. kNoSuchDocument for a reference that names no open document, or
// the window's code. Yields.
[[nodiscard]] ResultCode ShowChartInWindow(int32_t reference,
                                           const std::function<void()>& makeChart);

}  // namespace kz::chart
