// The chart's dialogs are forms of the engine run by name ("ct_..." in the program's resources).
// The chart sets a form's variables by name, lets the engine run it, and reads them back. Every
// dialog follows one sequence, which ChartDialog keeps:
//
//   ChartDialog dialog;                             // a context, entered: variables are made
//   dialog.SetLong("vMajor", 1);
//   dialog.Open("ct_GridLines", DialogTitle::ValueAxis, ChartDialog::TitleVariable::Set);
//   const bool accepted = dialog.Run([&](std::string_view object) { ...react... });
//   if (accepted) Apply(dialog.GetLong("vMajor"));
//   // the form closes and the caller's port comes back when `dialog` goes
//
// States: Filling (context entered, not open) -> Open -> Closed. Variables set while Filling are
// made in the context; changes while Open go through Change, which redraws before and validates
// the entry after, as the engine wants. The form closes, and the caller's port comes back, on
// Close or when the dialog goes; what is drawn for the caller afterwards reaches its own window.
// Running yields; so do Open, Change and Close.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chart/document/chart_document.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_record.h"
#include "platform/toolbox/drawing/guards.h"

namespace kz::chart {

// The items of the dialogs' window titles ('STR#' 14507).
enum class DialogTitle : int16_t {
    None = 0,
    CategoryAxis = 5,
    ValueAxis = 6,
    ValueAxis3D = 7,
    SeriesAxis = 8,
    Area3DOptions = 9,
    Column3DOptions = 10,
    Line3DOptions = 11,
    Spike3DOptions = 12,
    Surface3DOptions = 13,
    Triangle3DOptions = 14,
    View3D = 15,
    AlignObjects = 16,
    AreaOptions = 17,
    ChartType = 18,
    ColumnOptions = 19,
    Depth = 20,
    FieldFormat = 21,
    FontSize = 22,
    GraphCreation = 24,
    Publish = 25,
    Legend = 26,
    LineOptions = 27,
    LineWidth = 28,
    MergeSelection = 29,
    PictureOptions = 31,
    PieOptions = 32,
    Preferences = 33,
    RoundCorners = 34,
    Values = 35,
    ChooseField = 36,
    Rotate = 37,
    XAxis = 40,
    XYOptions = 41,
    Tips = 42,
};
constexpr int16_t kDialogTitles = 14507;
// The list of the dialogs' own texts, and its entry that heads every format list.
constexpr int16_t kDialogTexts = 14512;
constexpr int16_t kNoFormatItem = 16;

// A stored code and the item of a choice list that shows it.
struct CodeItem {
    int16_t code;
    int16_t item;
};
using ChoiceTable = std::span<const CodeItem>;
// The item that shows the code; 0 (no item) for a code outside the table.
int16_t ItemOfCode(ChoiceTable table, int code);
// The code an item stands for; `current` for an item outside the table.
int CodeOfItem(ChoiceTable table, int16_t item, int current);

// The fixed tables of the choice lists that several dialogs share, with their 'MENU' numbers.
extern const ChoiceTable kTickMarkChoices;    // 14543
extern const ChoiceTable kDateUnitChoices;    // 14545
extern const ChoiceTable kLabelOrientations;  // 14546, six choices
extern const ChoiceTable kTextOrientations;   // 14549, four choices
extern const ChoiceTable kPositionChoices;    // 14556-14560: 0, 1, 2 as items 1, 2, 3
constexpr int16_t kTickMarkMenu = 14543;
constexpr int16_t kDateUnitMenu = 14545;
constexpr int16_t kLabelOrientationMenu = 14546;
constexpr int16_t kTextOrientationMenu = 14549;

// The format as its text: the format's own text, empty for none.
std::string FormatText(const NumberFormat& format);
// A text handle's text, and the handle of a text (none for an empty one).
std::string TextOfHandle(const StoredHandle& handle);
StoredHandle HandleOfText(std::string_view text);

class ChartDialog;

// Whether a dialog's button can be pressed.
enum class Availability : uint8_t { Disabled, Enabled };

constexpr Availability AvailableIf(bool condition) {
    return condition ? Availability::Enabled : Availability::Disabled;
}

// An accepted change of a graph: the document is marked changed, the pending undo made final
// (a change made in a dialog cannot be undone) and the object marked changed; after writing, the
// dialog is closed, so that its caller's port (the chart's window) is current again, and the
// old extent and the new one are drawn again there with the graph fitted to its data.
void BeginGraphChange(ChartDocument& document, ChartObject& object);
void RedrawChangedGraph(ChartDialog& dialog, ChartDocument& document, ChartObject& object);

class ChartDialog {
public:
    ChartDialog();
    ~ChartDialog();
    ChartDialog(const ChartDialog&) = delete;
    ChartDialog& operator=(const ChartDialog&) = delete;

    // Leaves the context and opens the form. With a title, "vTitle" shows it too when
    // `TitleVariable::Set` says so. False when the form could not be opened.
    enum class TitleVariable : uint8_t { Leave, Set };
    bool Open(std::string_view form, DialogTitle title,
              TitleVariable titleVariable = TitleVariable::Leave);
    // Runs rounds until the form ends, handing each object that acted to `react` (which may call
    // Change); a filter procedure sees the form's events first. True when accepted. Yields.
    using Reaction = std::function<void(std::string_view object)>;
    bool Run(const Reaction& react = {}, DialogFilter filter = 0);
    // Changes made to the open form. Yields.
    void Change(const std::function<void()>& change);
    // Closes the form and makes the caller's port current again; no variable can be read after.
    // A second call does nothing. Yields.
    void Close();

    // Variables, by name: of the context while filling, of the form once open.
    void SetLong(std::string_view name, int32_t value);
    int32_t GetLong(std::string_view name) const;
    // A check box or radio button, on or off; and a percentage as typed, kept to 0 ... 100.
    bool IsChecked(std::string_view name) const;
    int16_t GetPercent(std::string_view name) const;
    void SetReal(std::string_view name, double value);
    double GetReal(std::string_view name) const;
    // Dates as day numbers.
    void SetDate(std::string_view name, int32_t dayNumber);
    int32_t GetDate(std::string_view name) const;
    void SetText(std::string_view name, std::string_view text);
    std::string GetText(std::string_view name) const;
    void SetPicture(std::string_view name, int16_t pictureId);
    // Whether the buttons showing the variable can be pressed.
    void SetAvailability(std::string_view name, Availability availability);
    // The title of the buttons showing the variable, while the form is open.
    void SetTitle(std::string_view name, std::string_view title);
    void SetEnterable(std::string_view name, bool enterable);
    // A choice list filled from its 'MENU', showing the item.
    void SetChoice(std::string_view name, int16_t menu, int16_t item);
    // A list of texts.
    void SetTextList(std::string_view name, std::span<const std::string> texts);
    std::string GetListText(std::string_view name, int32_t index) const;
    void SetListText(std::string_view name, int32_t index, std::string_view text);
    // The number-format list `list` with the format's own text in `textName`: entry 1 is "no
    // format", entries 2 to 30 the predefined formats; the entry of the format's text is chosen.
    void SetFormatList(std::string_view list, std::string_view textName,
                       const NumberFormat& format);
    // A pick in a format list: entry 1 empties the text, another copies its text. Call from the
    // reaction to `list`.
    void PickFormat(std::string_view list, std::string_view textName);

    int32_t Number() const { return open_ != 0 ? open_ : context_; }

private:
    std::optional<ScopedPort> port_{std::in_place};
    int32_t context_ = 0;
    int32_t entered_ = 0;
    bool inContext_ = false;
    int32_t open_ = 0;
};

// The digit after a pattern's stem ("vrb3" after "vrb" is 3); -1 when there is none.
int DigitAfter(std::string_view object, std::string_view stem);
// The whole number after the stem ("vPict12" after "vPict" is 12); -1 when anything but one to
// four digits follows it.
int NumberAfter(std::string_view object, std::string_view stem);

}  // namespace kz::chart
