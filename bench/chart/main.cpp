// chart.columns: a column chart of 10,000 values (1,000 categories of 10 series) drawn into an
// off-screen port, axes, grid and labels included, against cairo filling and framing the same
// bar rectangles on an image surface of the same size. Both sides answer a digest of the bars.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/benchmark.h"
#include "chart/document/chart_document.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"
#include "chart/types/column_chart.h"
#include "platform/check.h"
#include "platform/toolbox/drawing/offscreen.h"

namespace kz::bench {
namespace {

using namespace kz::chart;

constexpr int kCategories = 1000;
constexpr int kSeries = 10;
// At 12,000 across 1,000 categories, a category has at most 12 units for its ten bars.
constexpr int kPlotWidth = 12000;
constexpr int kPlotHeight = 600;
constexpr int kMargin = 10;
constexpr int kRounds = 5;

// Red, green and blue from the top byte down, as SetSource() unpacks them. The casts are needed
// where the top bit is set, since braces refuse a constant that does not fit an int32_t.
constexpr int32_t kColours[] = {static_cast<int32_t>(0xE0200000), 0x2040E000, 0x20A04000,
                                static_cast<int32_t>(0xF0A00000)};

// Runs from -30 to 70, so some values are negative. Category 3 of series 2 gives 133, which leaves
// 32 modulo 101 and answers 2.
double ValueOf(int category, int series) {
    return ((category * 37 + series * 11) % 101) - 30;
}

// Both sides build their chart here, from the same values and at the same size, so their digests
// can agree. The layout is done before the return, as the callers go on to read the frame and the
// bars.
GraphPointer MakeChart(ChartDocument& document) {
    for (const int32_t colour : kColours) {
        document.defaultSeriesFills.push_back(ShadePaint(kFullShade, colour));
    }
    SeriesList list;
    for (int series = 0; series < kSeries; ++series) {
        std::vector<double> values;
        for (int category = 0; category < kCategories; ++category) {
            values.push_back(ValueOf(category, series));
        }
        list.push_back({1, std::nullopt, RealSeries(values)});
    }
    std::vector<int16_t> numbers;
    for (int category = 1; category <= kCategories; ++category) {
        // The numbers are 16 bits wide, so kCategories must not pass 32,767.
        numbers.push_back(static_cast<int16_t>(category));
    }
    DataSeries categories = IntegerSeries(numbers);
    // Parentheses, not braces: ten elements of 1 rather than the two elements 10 and 1.
    DataSeries names = IntegerSeries(std::vector<int16_t>(kSeries, 1));
    ResultOr<GraphPointer> made = NewGraph(&document, {.chartType = 2}, list, categories, names);
    if (!made.Ok()) Fatal("the chart could not be made");
    made.value->autoLabelStep[0] = 1;
    LayoutColumnChart(&document, kPlotWidth, kPlotHeight, *made.value);
    return std::move(made.value);
}

// Depends on the order of the bars as well as their edges. A bar with top 1, left 2, bottom 3 and
// right 4 adds 30; a second one like it makes 30 * 31 + 30 = 960. Overflow and negative sums wrap
// as unsigned arithmetic does.
uint64_t DigestOf(const std::vector<Rect>& bars) {
    uint64_t digest = 0;
    for (const Rect& bar : bars) {
        digest = digest * 31 +
                 static_cast<uint64_t>(bar.top * 7 + bar.left * 5 + bar.bottom * 3 + bar.right);
    }
    return digest;
}

// The chart and the port are made before the clock starts; drawing and taking the digest are
// timed.
Run Ours() {
    ChartDocument document;
    GraphPointer graph = MakeChart(document);
    const Rect frame = graph->frame;
    std::unique_ptr<GraphicsWorld> world(toolbox::NewGraphicsWorld(
        32, {0, 0, frame.Height() + 2 * kMargin, frame.Width() + 2 * kMargin}));
    if (world == nullptr) Fatal("the off-screen port could not be made");
    toolbox::SetGraphicsWorld(world.get());
    return Timed([&] {
        // The offsets bring the frame's corner to the margin: with a left edge of 40 the shift is
        // -30, and the edge lands at 10.
        DrawGraph(document, false, kMargin - frame.left, kMargin - frame.top, *graph);
        return DigestOf(ColumnBars(*graph));
    });
}

void SetSource(cairo_t* cairo, int32_t colour) {
    const auto channel = [&](int shift) {
        // For 0xE0200000 the shift by 24 yields 224, or about 0.88 of full red. The lowest byte is
        // not used.
        return ((static_cast<uint32_t>(colour) >> shift) & 0xFF) / 255.0;
    };
    cairo_set_source_rgb(cairo, channel(24), channel(16), channel(8));
}

Run Cairo() {
    ChartDocument document;
    GraphPointer graph = MakeChart(document);
    const Rect frame = graph->frame;
    const std::vector<Rect> bars = ColumnBars(*graph);
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, frame.Width() + 2 * kMargin, frame.Height() + 2 * kMargin);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cairo, 1);
    const double dh = kMargin - frame.left;
    const double dv = kMargin - frame.top;
    const Run run = Timed([&] {
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        for (size_t entry = 0; entry < bars.size(); ++entry) {
            const Rect& bar = bars[entry];
            // Takes the bars as lying category by category, ten series in a row, and repeats the
            // four colours: entry 17 is series 7, which gets colour 3.
            SetSource(cairo, kColours[(entry % kSeries) % std::size(kColours)]);
            cairo_rectangle(cairo, bar.left + dh, bar.top + dv, bar.Width(), bar.Height());
            cairo_fill(cairo);
            cairo_set_source_rgb(cairo, 0, 0, 0);
            // A line one unit wide is centred on its path, so the half unit inwards keeps the
            // frame inside the bar: for a width of 3 the path runs from 0.5 to 2.5 and covers 0 to
            // 3.
            cairo_rectangle(cairo, bar.left + dh + 0.5, bar.top + dv + 0.5, bar.Width() - 1,
                            bar.Height() - 1);
            cairo_stroke(cairo);
        }
        cairo_surface_flush(surface);
        return DigestOf(bars);
    });
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return run;
}

}  // namespace
}  // namespace kz::bench

int main() {
    using namespace kz::bench;
    // Called for its effect on the environment, which has to be in place before either side runs.
    ScratchFolder();
    Compare("chart.columns", {"kz", Ours}, {"cairo", Cairo}, kRounds);
    return 0;
}
