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
#include <string_view>
#include <vector>

#include "platform/ref32.h"

namespace kz {

struct ValueCell;

// The chart package's commands that the language's chart commands use.
enum class ChartCommand : int16_t {
    NewDocument = 4,
    SetViewOption = 24,
    SetEventFlags = 25,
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
    // Every chart command acts on an area first.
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

}  // namespace kz
