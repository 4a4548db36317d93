// The options dialogs of the six 3D chart types. Each type's form shows the fields of its stored
// block: a percentage as a number, a flag as a check box, and a choice of two (the gap mode, the
// spike's shape) as a pair of radio buttons. The numbers are made in the dialog's context before
// the form opens; the buttons are set once it is open. What was accepted goes back into the
// graph's type data; the handler lays the graph out again.
#include <algorithm>
#include <span>
#include <string_view>

#include "chart/dialogs/chart_dialog.h"
#include "chart/types/three_d/type_blocks_3d.h"

namespace kz::chart {
namespace {

constexpr int16_t kFewestPercent = 0;
constexpr int16_t kMostPercent = 100;

enum class Control : uint8_t { Percent, Check, Pair };
// Which button of a pair is read back: the one shown for 1, or the one shown for 0 (the field is
// then 1 while that one is off).
enum class PairRead : uint8_t { ButtonForOne, ButtonForZero };

struct OptionControl {
    Control kind;
    std::string_view name;  // for a pair, the button shown when the field is 1
    size_t field;
    std::string_view other = {};  // for a pair, the button shown when the field is 0
    PairRead read = PairRead::ButtonForOne;
};

struct OptionsForm {
    ChartType type;
    std::string_view form;
    DialogTitle title;
    std::span<const OptionControl> controls;
};

constexpr OptionControl kColumnControls[] = {
    {Control::Percent, "vCatVal", BlockIndex(Column3DOptions::CategoryPercent)},
    {Control::Percent, "vSerVal", BlockIndex(Column3DOptions::SeriesPercent)},
    {Control::Pair, "CatGap", BlockIndex(Column3DOptions::CategoryGapMode), "CatWidth"},
    {Control::Pair, "SerGap", BlockIndex(Column3DOptions::SeriesGapMode), "SerWidth"},
    {Control::Check, "vTops", BlockIndex(Column3DOptions::TopsOnly)},
};
constexpr OptionControl kLineControls[] = {
    {Control::Percent, "vSerVal", BlockIndex(Line3DOptions::SeriesPercent)},
    {Control::Pair, "vSerGap", BlockIndex(Line3DOptions::SeriesGapMode), "vSerWidth"},
};
constexpr OptionControl kAreaControls[] = {
    {Control::Percent, "vSerVal", BlockIndex(Area3DOptions::SeriesPercent)},
    {Control::Pair, "vSerGap", BlockIndex(Area3DOptions::SeriesGapMode), "vSerWidth"},
};
constexpr OptionControl kSurfaceControls[] = {
    {Control::Check, "vTops", BlockIndex(Surface3DOptions::TopOnly)},
};
constexpr OptionControl kTriangleControls[] = {
    {Control::Percent, "vSerVal", BlockIndex(Triangle3DOptions::SeriesPercent)},
    {Control::Pair, "vSerGap", BlockIndex(Triangle3DOptions::SeriesGapMode), "vSerWidth"},
    {Control::Check, "vFlip", BlockIndex(Triangle3DOptions::Flipped)},
    {Control::Check, "vPlot", BlockIndex(Triangle3DOptions::PlotZero)},
};
// The shape is square (1) unless the oval is chosen.
constexpr OptionControl kSpikeControls[] = {
    {Control::Pair, "vSquare", BlockIndex(Spike3DOptions::Shape), "vOval", PairRead::ButtonForZero},
};

constexpr OptionsForm kOptionsForms[] = {
    {ChartType::Column3D, "ct_3DColumnOptions", DialogTitle::Column3DOptions, kColumnControls},
    {ChartType::Line3D, "ct_3DLineOptions", DialogTitle::Line3DOptions, kLineControls},
    {ChartType::Area3D, "ct_3DAreaOptions", DialogTitle::Area3DOptions, kAreaControls},
    {ChartType::Surface3D, "ct_3DSurfaceOptions", DialogTitle::Surface3DOptions, kSurfaceControls},
    {ChartType::Triangle3D, "ct_3DTriangleOptions", DialogTitle::Triangle3DOptions,
     kTriangleControls},
    {ChartType::Spike3D, "ct_3DSpikeOptions", DialogTitle::Spike3DOptions, kSpikeControls},
};

const OptionsForm* FormOfType(ChartType type) {
    const auto found = std::ranges::find(kOptionsForms, type, &OptionsForm::type);
    return found != std::end(kOptionsForms) ? &*found : nullptr;
}

int32_t Bit(bool set) {
    return set ? 1 : 0;
}

// The percentages, made in the context before the form opens.
void FillNumbers(ChartDialog& dialog, const OptionsForm& form, const Chart3DData& data) {
    for (const OptionControl& control : form.controls) {
        if (control.kind == Control::Percent)
            dialog.SetLong(control.name, data.fields[control.field]);
    }
}

// The check boxes and radio buttons, set on the open form.
void SetButtons(ChartDialog& dialog, const OptionsForm& form, const Chart3DData& data) {
    dialog.Change([&] {
        for (const OptionControl& control : form.controls) {
            const bool set = data.fields[control.field] != 0;
            if (control.kind == Control::Check) dialog.SetLong(control.name, Bit(set));
            if (control.kind != Control::Pair) continue;
            dialog.SetLong(control.name, Bit(set));
            dialog.SetLong(control.other, Bit(!set));
        }
    });
}

// What the form holds for the field. A percentage is kept to the block's range, whatever the
// form let through.
int16_t ReadControl(const ChartDialog& dialog, const OptionControl& control) {
    switch (control.kind) {
        case Control::Percent:
            return static_cast<int16_t>(
                std::clamp<int32_t>(dialog.GetLong(control.name), kFewestPercent, kMostPercent));
        case Control::Check: return static_cast<int16_t>(Bit(dialog.GetLong(control.name) != 0));
        case Control::Pair:
            if (control.read == PairRead::ButtonForZero) {
                return static_cast<int16_t>(Bit(dialog.GetLong(control.other) == 0));
            }
            return static_cast<int16_t>(Bit(dialog.GetLong(control.name) != 0));
    }
    return 0;
}

}  // namespace

ResultCode Run3DOptionsDialog(ChartDocument&, const Chart3DType& type, Graph& graph,
                              bool& accepted) {
    accepted = false;
    const OptionsForm* form = FormOfType(type.type);
    if (form == nullptr) return kNotAvailable;
    Chart3DData& data = Data3D(type, graph);
    ChartDialog dialog;
    FillNumbers(dialog, *form, data);
    if (!dialog.Open(form->form, form->title)) return kNotAvailable;
    SetButtons(dialog, *form, data);
    if (!dialog.Run()) return kNoError;
    for (const OptionControl& control : form->controls) {
        data.fields[control.field] = ReadControl(dialog, control);
    }
    accepted = true;
    return kNoError;
}

}  // namespace kz::chart
