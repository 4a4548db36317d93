// A chart that the engine made through the chart's commands, shown in a window of its own.
#include "chart/array_chart.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/document/documents.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/page_setup.h"
#include "platform/toolbox/drawing/guards.h"

namespace kz::chart {

ResultCode ShowChartInWindow(int32_t reference, const std::function<void()>& makeChart) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kNotAvailable;
    ChartDocument* document = DocumentFromReference(*globals, reference);
    if (document == nullptr || document == globals->templateDocument) return kNoSuchDocument;
    SetCurrentDocument(*globals, *document);
    // A chart made off screen prints, in its window, on the engine's paper.
    if (document->printRecord == nullptr) {
        TakeEnginePrintRecord(*document);
        ReadPage(*document);
    }
    if (const ResultCode code = OpenInChartWindow(*document); code != kNoError) return code;
    TitleEngineChartWindow(*document);
    if (makeChart) {
        const ScopedPort port(document->window);
        makeChart();
        document->modified = 0;
    }
    RunChartWindowUntilClosed(*document);
    CloseChartWindow(*document);
    return kNoError;
}

}  // namespace kz::chart
