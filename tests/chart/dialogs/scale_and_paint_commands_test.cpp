// The value scale and paint commands of methods, through the package entry, beside the dialogs
// that show the same fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/pattern_codes.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/dialogs/two_series_graph.h"
#include "chart/document/selection.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {
namespace {

constexpr int32_t kSetValueScaleCommand = 41;
constexpr int32_t kSetXScaleCommand = 113;
constexpr int32_t kGetPenCommand = 71;
constexpr int32_t kSetPenCommand = 72;
constexpr int32_t kGetFillCommand = 73;
constexpr int32_t kSetFillCommand = 74;
constexpr int32_t kSelectedObject = 0;
constexpr int32_t kDefaultsOfNewObjects = -2;
// The value axis of a flat graph, and an XY graph's horizontal one, in the Axes submenu.
constexpr int16_t kValueAxisItem = 2;
constexpr int16_t kXAxisItem = 1;

class ScaleAndPaintCommands : public FakeFormDialogs {
protected:
    void SetUp() override {
        FakeFormDialogs::SetUp();
        ShowPage(400, 600);
    }
    void TearDown() override {
        RemoveObject();
        ChartPackage::TearDown();
    }
    // The document's only object, selected.
    void SelectNew(ChartObject* object) {
        ASSERT_NE(object, nullptr);
        object_ = object;
        document->objectList.entries.push_back(object_);
        object_->Set(ObjectFlag::Selected, true);
        RebuildSelection(*document);
    }
    Graph& SelectNewGraph(ChartType type) {
        GraphFromData data = kz::test::TwoSeriesGraphData(type);
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        EXPECT_TRUE(made.Ok()) << made.code;
        SelectNew(made.value);
        return *object_->As<GraphContent>().graph;
    }
    void RemoveObject() {
        if (object_ == nullptr) return;
        DeselectAll(*document);
        std::erase(document->objectList.entries, object_);
        DisposeObject(object_);
        object_ = nullptr;
    }

    // Flags, bounds and steps as a method passes them to the set-scale commands.
    struct NumberScale {
        int16_t autoMin, autoMax, autoMajor, autoMinor;
        double minimum, maximum, majorStep, minorStep;
    };
    int32_t SetScale(int32_t command, NumberScale scale) {
        Arguments arguments;
        int32_t object = kSelectedObject;
        arguments.slots[1] = Ref32<void>(&object);
        int16_t* flags[] = {&scale.autoMin, &scale.autoMax, &scale.autoMajor, &scale.autoMinor};
        double* values[] = {&scale.minimum, &scale.maximum, &scale.majorStep, &scale.minorStep};
        for (size_t index = 0; index < 4; ++index) {
            arguments.slots[2 + index] = Ref32<void>(flags[index]);
            arguments.slots[6 + index] = Ref32<void>(values[index]);
        }
        Run(command, arguments);
        return globals->commandResult;
    }

    // A paint as methods give and read it: a pattern code, a colour and, for pens, a width.
    struct Paint {
        int16_t code;
        int32_t colour;
        double width;
    };
    int32_t CallPaint(int32_t command, int32_t objects, Paint& paint) {
        Arguments arguments;
        arguments.slots[1] = Ref32<void>(&objects);
        arguments.slots[2] = Ref32<void>(&paint.code);
        arguments.slots[3] = Ref32<void>(&paint.colour);
        arguments.slots[4] = Ref32<void>(&paint.width);
        Run(command, arguments);
        return globals->commandResult;
    }

    ChartObject* object_ = nullptr;
};

TEST_F(ScaleAndPaintCommands, WhatTheScaleCommandsSetTheAxisDialogShows) {
    // Bounds and the major step fixed, the minor step left automatic.
    const NumberScale fixed{0, 0, 0, 1, 2, 40, 10, 0.5};
    const struct {
        ChartType type;
        int32_t command;
        int16_t axisItem;
    } cases[] = {
        {ChartType::Column, kSetValueScaleCommand, kValueAxisItem},
        {ChartType::XY, kSetXScaleCommand, kXAxisItem},
    };
    for (const auto& [type, command, axisItem] : cases) {
        Graph& graph = SelectNewGraph(type);
        const double ownMajorStep = graph.stepB;
        ASSERT_EQ(SetScale(command, fixed), kNoError) << command;
        form = {};
        form.Accept();
        ASSERT_EQ(AxesMenuCommand(*document, axisItem), kNoError) << command;
        EXPECT_EQ(form.opened, "ct_2DAxisValues");
        EXPECT_DOUBLE_EQ(form.reals["vEdMin"], 2) << command;
        EXPECT_DOUBLE_EQ(form.reals["vEdMax"], 40) << command;
        EXPECT_DOUBLE_EQ(form.reals["vEdMajor"], 10) << command;
        EXPECT_EQ(form.longs["vChMajor"], 0) << command;
        EXPECT_EQ(form.longs["vChMinor"], 1) << command;
        if (type == ChartType::XY) {
            EXPECT_DOUBLE_EQ(TypeDataAs<XYChartData>(graph)->x.stepB, 10);
            EXPECT_DOUBLE_EQ(graph.stepB, ownMajorStep) << "the graph's own scale is another";
        } else {
            EXPECT_DOUBLE_EQ(graph.stepB, 10);
        }
        // A fixed step that is no step is refused whole.
        EXPECT_EQ(SetScale(command, {0, 0, 0, 0, 5, 6, 0, 1}), kBadStep) << command;
        RemoveObject();
    }
}

TEST_F(ScaleAndPaintCommands, PensAndFillsGoToTheDefaultsOrToTheObjects) {
    // A rectangle has both, and starts with neither.
    SelectNew(NewRectangleObject(*document, {10240, -5120, -2048, 30000}, 0));
    const int32_t kRed = 0xFF;  // red + 256 x green + 65536 x blue
    for (const int32_t objects : {kDefaultsOfNewObjects, kSelectedObject}) {
        Paint fill{kSolidShadeCode, kRed, 0};
        ASSERT_EQ(CallPaint(kSetFillCommand, objects, fill), kNoError) << objects;
        Paint readFill{};
        ASSERT_EQ(CallPaint(kGetFillCommand, objects, readFill), kNoError) << objects;
        EXPECT_EQ(readFill.code, kSolidShadeCode) << objects;
        EXPECT_EQ(readFill.colour, kRed) << objects;

        Paint pen{kSolidShadeCode, kRed, 2};
        ASSERT_EQ(CallPaint(kSetPenCommand, objects, pen), kNoError) << objects;
        Paint readPen{};
        ASSERT_EQ(CallPaint(kGetPenCommand, objects, readPen), kNoError) << objects;
        EXPECT_EQ(readPen.colour, kRed) << objects;
        EXPECT_DOUBLE_EQ(readPen.width, 2) << objects;
    }
    // A change that gives nothing is said to change nothing.
    Paint nothing{0, -1, -1};
    EXPECT_EQ(CallPaint(kSetFillCommand, kDefaultsOfNewObjects, nothing), kNothingToChange);
    EXPECT_EQ(CallPaint(kSetPenCommand, kSelectedObject, nothing), kNothingToChange);
}

}  // namespace
}  // namespace kz::chart
