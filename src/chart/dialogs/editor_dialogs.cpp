// The editor's own dialogs: font size, line width, corner radius, alignment and the document's
// preferences (chart_services.h declares them for the menus). Lengths are shown in whole points
// and kept in document units, 1024 to a point.
#include <algorithm>
#include <cmath>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/pattern_codes.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/document/selection.h"
#include "chart/edit/arrange.h"

namespace kz::chart {
namespace {

// Points shown for a length, rounded half away from zero as the fixed-point conversion does.
int32_t PointsOf(DocumentUnit length) {
    return static_cast<int32_t>(std::lround(static_cast<double>(length) / kUnitsPerPoint));
}

// A page side of the preferences: 72 to 3500 points.
constexpr int32_t kSmallestPagePoints = 72;
constexpr int32_t kLargestPagePoints = 3500;

// The default chart type's list: types 1 to 8, then 100 to 105.
constexpr int16_t kChartTypeMenu = 14555;
constexpr int kFlatTypeCount = 8;
constexpr int kFirst3DType = 100;
constexpr int kLast3DType = 105;

int16_t ItemOfChartType(int type) {
    if (type >= 1 && type <= kFlatTypeCount) return static_cast<int16_t>(type);
    if (type >= kFirst3DType && type <= kLast3DType) {
        return static_cast<int16_t>(type - kFirst3DType + kFlatTypeCount + 1);
    }
    return 0;
}

int ChartTypeOfItem(int32_t item) {
    if (item >= 1 && item <= kFlatTypeCount) return item;
    if (item > kFlatTypeCount && item <= kFlatTypeCount + 1 + kLast3DType - kFirst3DType) {
        return item - kFlatTypeCount - 1 + kFirst3DType;
    }
    return 0;
}

// Asks for one whole number in a form of one field.
ResultOr<int32_t> AskNumber(std::string_view form, DialogTitle title, std::string_view name,
                            int32_t value) {
    ChartDialog dialog;
    dialog.SetLong(name, value);
    if (!dialog.Open(form, title) || !dialog.Run()) return {Failure{kCancelled}};
    return dialog.GetLong(name);
}

// The three buttons of one direction of the alignment dialog: the one the user clicked last.
int AlignChoice(std::string_view object, std::string_view stem, int current) {
    const int digit = DigitAfter(object, stem);
    return digit >= 1 && digit <= 3 && object.size() == stem.size() + 1 ? digit : current;
}

}  // namespace

ResultOr<int16_t> RunFontSizeDialog(ChartDocument&, int16_t size) {
    const ResultOr<int32_t> chosen = AskNumber("ct_FontSize", DialogTitle::FontSize, "vSize", size);
    if (!chosen.Ok()) return {Failure{chosen.code}};
    return static_cast<int16_t>(std::clamp<int32_t>(chosen.value, 1, INT16_MAX));
}

// A width from 16 points up would pass the 16 bits it is kept in: it stops at the widest pen that
// the commands set.
ResultOr<int16_t> RunLineWidthDialog(ChartDocument&, int16_t width) {
    const ResultOr<int32_t> chosen =
        AskNumber("ct_LineWidth", DialogTitle::LineWidth, "vWidth", PointsOf(width));
    if (!chosen.Ok()) return {Failure{chosen.code}};
    const auto points = std::clamp<int32_t>(chosen.value, 0, static_cast<int32_t>(kWidestPen));
    return static_cast<int16_t>(std::min<int32_t>(points * kUnitsPerPoint, INT16_MAX));
}

ResultOr<DocumentUnit> RunRoundCornersDialog(ChartDocument&, DocumentUnit radius) {
    const ResultOr<int32_t> chosen =
        AskNumber("ct_RoundCorners", DialogTitle::RoundCorners, "vRound", PointsOf(radius));
    if (!chosen.Ok()) return {Failure{chosen.code}};
    return static_cast<DocumentUnit>(std::clamp<int32_t>(chosen.value, 0, kLargestPagePoints)) *
           kUnitsPerPoint;
}

ResultOr<AlignModes> RunAlignObjectsDialog(ChartDocument&) {
    ChartDialog dialog;
    for (const char* name : {"h1", "h2", "h3", "v1", "v2", "v3"}) dialog.SetLong(name, 0);
    if (!dialog.Open("ct_AlignObjects", DialogTitle::AlignObjects)) return {Failure{kCancelled}};
    int horizontal = 0;
    int vertical = 0;
    const bool accepted = dialog.Run([&](std::string_view object) {
        horizontal = AlignChoice(object, "h", horizontal);
        vertical = AlignChoice(object, "v", vertical);
    });
    if (!accepted) return {Failure{kCancelled}};
    return AlignModes{static_cast<AlignH>(horizontal), static_cast<AlignV>(vertical)};
}

ResultCode RunPreferencesDialog(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    const DocumentRect& page = settings.pageBounds;
    ChartDialog dialog;
    dialog.SetLong("vAlert", settings.confirmTypeChange);
    dialog.SetLong("vWidth", PointsOf(page.right - page.left));
    dialog.SetLong("vHeight", PointsOf(page.top - page.bottom));
    dialog.SetChoice("vList", kChartTypeMenu, ItemOfChartType(settings.newGraphType));
    if (!dialog.Open("ct_Preferences", DialogTitle::Preferences)) return kCancelled;
    dialog.Change([&] {
        dialog.SetLong("vPrintV", settings.printOrder == 0 ? 1 : 0);
        dialog.SetLong("vPrintH", settings.printOrder == 1 ? 1 : 0);
    });
    // A side typed outside the page's range is shown at the nearest bound.
    const auto clampSide = [&](std::string_view name) {
        const int32_t typed = dialog.GetLong(name);
        const int32_t side = std::clamp(typed, kSmallestPagePoints, kLargestPagePoints);
        if (side != typed) dialog.Change([&] { dialog.SetLong(name, side); });
        return side;
    };
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (object == "vWidth" || object == "vHeight") clampSide(object);
    });
    if (!accepted) return kCancelled;
    MarkModified(document);
    settings.printOrder = dialog.GetLong("vPrintH") != 0 ? 1 : 0;
    settings.confirmTypeChange = dialog.GetLong("vAlert") != 0 ? 1 : 0;
    settings.pageBounds.right = page.left + clampSide("vWidth") * kUnitsPerPoint;
    settings.pageBounds.top = page.bottom + clampSide("vHeight") * kUnitsPerPoint;
    settings.newGraphType = static_cast<int16_t>(ChartTypeOfItem(dialog.GetLong("vList")));
    return kNoError;
}

}  // namespace kz::chart
