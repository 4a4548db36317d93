// The chart's dialogs as the engine shows them, worked by a scripted user: a fixture with the
// program's resources, and one with a chart editor whose document holds one selected graph.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/dialogs/two_series_graph.h"
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {

class ChartForms : public EngineTest {
protected:
    ChartForms() { UseProgramResources(); }
};

// A chart editor with a document whose one graph is selected; the chart reaches the engine's
// dialogs through its entry points, as a package does.
class ChartFormsOfAGraph : public ChartForms {
protected:
    explicit ChartFormsOfAGraph(int chartType = static_cast<int>(chart::ChartType::Column)) {
        using namespace chart;
        globals.interfaceVersion = 1624;
        // The package's menus are the current globals', as while the package runs.
        chart::SetCurrentGlobals(&globals);
        EXPECT_EQ(StartEditor(globals, kMinimumFreeHeap), kNoError);
        document = NewOffscreenDocument(globals).value;
        document->settings.pageBounds = {0, 0, -300 * kUnitsPerPoint, 400 * kUnitsPerPoint};
        document->drawRect = {0, 0, 300, 400};
        GraphFromData data = TwoSeriesGraphData();
        data.chartType = chartType;
        object = MakeGraphObject(*document, data).value;
        EXPECT_EQ(AddObject(*document, object), kNoError);
        object->Set(ObjectFlag::Selected, true);
        RebuildSelection(*document);
    }
    ~ChartFormsOfAGraph() override {
        StopEditor(globals);
        chart::SetCurrentGlobals(nullptr);
    }
    chart::Graph& Graph() { return *object->As<chart::GraphContent>().graph; }

    // The user acts once the chart has filled the open form: `filled` tells when.
    void WhenFilled(std::function<bool(DialogContext&)> filled, std::function<void()> act) {
        step_ = [this, filled = std::move(filled), act = std::move(act)] {
            DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
            if (!filled(dialog) && ++polls_ < 10000) return user::Then(step_);
            act();
        };
        user::Then(step_);
    }

    chart::ChartGlobals globals;
    chart::ChartDocument* document = nullptr;
    chart::ChartObject* object = nullptr;

private:
    std::function<void()> step_;
    int polls_ = 0;
};

}  // namespace kz::test
