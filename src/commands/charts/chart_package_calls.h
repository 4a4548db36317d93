// The language's chart commands reach the built-in chart package the way a method does: through
// the package's routines, by command number, each argument passed as the address of its value in
// the form that the routine declares.
//
//   ChartPackageCall(area).Long(object).Short(80).Run(ChartCommand::SetChartType);
//
// A call whose routine the package does not declare does nothing and answers 0.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "language/values/value_cell.h"
#include "platform/ref32.h"

namespace kz {

// The chart package's commands that the language's chart commands use.
enum class ChartCommand : int16_t {
    NewDocument = 4,
    NewOffscreenDocument = 10,
    DisposeOffscreenDocument = 11,
    SetViewOption = 24,
    SetEventFlags = 25,
    ChartFromFields = 26,
    ChartFromArrays = 27,
    ShowGrid = 32,
    GetValueScale = 40,
    SetValueScale = 41,
    GroupMemberNumber = 64,
    SelectObjects = 75,
    GetChartOptions = 86,
    SetChartOptions = 87,
    GetChartType = 92,
    SetChartType = 93,
    SetLegendItemText = 95,
    SetValueLabels = 109,
    GetXYScale = 112,
    SetXYScale = 113,
};

class ChartPackageCall {
public:
    // A document command acts on an area first; a plain command has none.
    ChartPackageCall() = default;
    explicit ChartPackageCall(int32_t area) { Long(area); }

    ChartPackageCall& Long(int32_t number);
    ChartPackageCall& Short(int16_t number);
    ChartPackageCall& Real(double number);
    // A string of up to 255 characters, and a string argument passed as none.
    ChartPackageCall& String(std::string_view text);
    ChartPackageCall& NoString();
    // An array or a text of the language, passed as the cell itself, which the command may change.
    ChartPackageCall& Cell(ValueCell& cell);

    // The command's result word. Can yield.
    int32_t Run(ChartCommand command);

    // What the command wrote into argument `index` (from 1).
    int16_t ShortAt(int index) const;
    double RealAt(int index) const;

private:
    void* Store(const void* bytes, size_t size);

    std::deque<std::vector<uint8_t>> storage_;
    std::vector<Ref32<void>> slots_;
};

// Clears the chart area as a method's chart starts: the area starts again from the template and
// shows no tool strip, view buttons, scroll bars or rulers. Can yield.
void ResetChartArea(int32_t area);

// The chart types of the language, 1 to 8, as the package's type and the variant of its options;
// none for a number outside them.
struct PackageChartType {
    int16_t type = 0;
    int16_t variant = 0;
};
std::optional<PackageChartType> TranslateChartType(int languageType);

// An integer array of the numbers, as the package's options lists take them; undefined without
// memory.
OwnedValue IntegerArrayOf(std::span<const int16_t> numbers);

// Deselects every object of the area, as a chart that a method made is shown. Can yield.
void DeselectAll(int32_t area);

// Sets the stacking of a column graph from the variant of its chart type. Can yield.
void SetColumnStacking(int32_t area, int32_t graph, int16_t variant);

// Opens a chart window, until the user closes it, on a chart of the table's current selection:
// the label field's values along the categories, a series for each value field, the values of
// equal labels summed. Can yield.
void OpenSelectionChartWindow(int16_t table, PackageChartType type, int16_t labelField,
                              std::span<const int16_t> valueFields);

}  // namespace kz
