// The editor's own dialogs: font size, line width, corner radius, an angle to turn by, alignment
// and the document's preferences (chart_services.h declares them for the menus). Lengths are
// shown in whole points and kept in document units, 1024 to a point. The corners, alignment and
// preferences show what is chosen in a preview as it changes.
#include <algorithm>
#include <cmath>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/pattern_codes.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/dialog_previews.h"
#include "chart/document/selection.h"
#include "chart/edit/arrange.h"
#include "chart/editor/page_setup.h"

namespace kz::chart {
namespace {

// Points shown for a length, rounded half away from zero as the fixed-point conversion does.
int32_t PointsOf(DocumentUnit length) {
    return static_cast<int32_t>(std::lround(static_cast<double>(length) / kUnitsPerPoint));
}

// A page side of the preferences: from 72 points to the largest page of the document's zoom.
constexpr int32_t kSmallestPagePoints = 72;
// A corner's radius as the form takes it.
constexpr int32_t kLargestRadiusPoints = 500;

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
    int32_t shown = PointsOf(radius);
    ChartDialog dialog;
    const PreviewArea preview(dialog,
                              [&](const Rect& area) { DrawRoundCornersPreview(area, shown); });
    dialog.SetLong("vRound", shown);
    if (!dialog.Open("ct_RoundCorners", DialogTitle::RoundCorners)) return {Failure{kCancelled}};
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (object != "vRound") return;
        shown = dialog.GetLong("vRound");
        preview.Redraw();
    });
    if (!accepted) return {Failure{kCancelled}};
    shown = std::clamp<int32_t>(dialog.GetLong("vRound"), 0, kLargestRadiusPoints);
    return static_cast<DocumentUnit>(shown) * kUnitsPerPoint;
}

ResultOr<int> RunRotateDialog(ChartDocument&) {
    constexpr int kFullTurn = 360;
    const ResultOr<int32_t> chosen = AskNumber("ct_Rotate", DialogTitle::Rotate, "vAngle", 0);
    if (!chosen.Ok()) return {Failure{chosen.code}};
    return static_cast<int>(chosen.value % kFullTurn);
}

// Every event shows the choices again.
ResultOr<AlignModes> RunAlignObjectsDialog(ChartDocument&) {
    AlignChoices choices;
    ChartDialog dialog;
    const PreviewArea preview(dialog, [&](const Rect& area) { DrawAlignPreview(area, choices); });
    for (const char* name : {"h1", "h2", "h3", "v1", "v2", "v3"}) dialog.SetLong(name, 0);
    if (!dialog.Open("ct_AlignObjects", DialogTitle::AlignObjects)) return {Failure{kCancelled}};
    const bool accepted = dialog.Run([&](std::string_view object) {
        choices.horizontal = AlignChoice(object, "h", choices.horizontal);
        choices.vertical = AlignChoice(object, "v", choices.vertical);
        preview.Redraw();
    });
    if (!accepted) return {Failure{kCancelled}};
    return AlignModes{static_cast<AlignH>(choices.horizontal),
                      static_cast<AlignV>(choices.vertical)};
}

namespace {

// The sides of the drawing shown in the preferences, the fields in whole points.
struct PreferencesSides {
    ChartDialog& dialog;
    PageGrid& grid;
    int32_t largestPoints;

    // A side typed outside 72 points to the largest is shown at the nearest bound and taken so.
    void TakeTyped(std::string_view name) {
        const int32_t typed = dialog.GetLong(name);
        const int32_t side = std::clamp(typed, kSmallestPagePoints, largestPoints);
        if (side != typed) dialog.Change([&] { dialog.SetLong(name, side); });
        (name == "vWidth" ? grid.drawingWidth : grid.drawingHeight) = side * kUnitsPerPoint;
    }
    void ShowGrid() {
        dialog.Change([&] {
            dialog.SetLong("vWidth", PointsOf(grid.drawingWidth));
            dialog.SetLong("vHeight", PointsOf(grid.drawingHeight));
        });
    }
};

void PreferencesFilter(PreferencesSides& sides, std::string_view object,
                       const PreviewArea& preview) {
    if (object != "vWidth" && object != "vHeight") return;
    sides.TakeTyped(object);
    preview.Redraw();
}

PageGrid PageGridOf(const ChartDocument& document) {
    const ChartSettings& settings = document.settings;
    const DocumentUnit largest = MaxPageSize(document);
    return {.pageWidth = settings.pageSize.width,
            .pageHeight = settings.pageSize.height,
            .drawingWidth = settings.pageBounds.right - settings.pageBounds.left,
            .drawingHeight = settings.pageBounds.top - settings.pageBounds.bottom,
            .maxWidth = largest,
            .maxHeight = largest};
}

}  // namespace

ResultCode RunPreferencesDialog(ChartDocument& document) {
    ChartSettings& settings = document.settings;
    const DocumentRect& page = settings.pageBounds;
    PageGrid grid = PageGridOf(document);
    ChartDialog dialog;
    PreferencesSides sides{dialog, grid, static_cast<int32_t>(grid.maxWidth / kUnitsPerPoint)};
    const PreviewArea preview(
        dialog, [&](const Rect& area) { DrawPageGridPreview(area, grid); },
        [&](const Rect& area) {
            TrackPageGrid(area, grid);
            sides.ShowGrid();
        });
    dialog.SetLong("vWidth", PointsOf(grid.drawingWidth));
    dialog.SetLong("vHeight", PointsOf(grid.drawingHeight));
    dialog.SetChoice("vList", kChartTypeMenu, ItemOfChartType(settings.newGraphType));
    if (!dialog.Open("ct_Preferences", DialogTitle::Preferences)) return kCancelled;
    // Opening the form clears its check boxes and radio buttons.
    dialog.Change([&] {
        dialog.SetLong("vAlert", settings.confirmTypeChange != 0 ? 1 : 0);
        dialog.SetLong("vPrintV", settings.printOrder == 0 ? 1 : 0);
        dialog.SetLong("vPrintH", settings.printOrder == 1 ? 1 : 0);
    });
    const bool accepted =
        dialog.Run([&](std::string_view object) { PreferencesFilter(sides, object, preview); });
    if (!accepted) return kCancelled;
    sides.TakeTyped("vWidth");
    sides.TakeTyped("vHeight");
    MarkModified(document);
    settings.printOrder = dialog.GetLong("vPrintH") != 0 ? 1 : 0;
    settings.confirmTypeChange = dialog.GetLong("vAlert") != 0 ? 1 : 0;
    settings.pageBounds.right = page.left + dialog.GetLong("vWidth") * kUnitsPerPoint;
    settings.pageBounds.top = page.bottom + dialog.GetLong("vHeight") * kUnitsPerPoint;
    settings.newGraphType = static_cast<int16_t>(ChartTypeOfItem(dialog.GetLong("vList")));
    return kNoError;
}

}  // namespace kz::chart
