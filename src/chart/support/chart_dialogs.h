// The chart's own dialogs, pop-up menu items and messages. Its dialogs come from 'DLOG' and 'DITL'
// resources and are placed on the screen of the document; their pictures show the system's button
// face where they are magenta. Its messages and questions go to the engine's alert and confirm
// windows, with texts from the package's string lists. Every call that shows something waits for
// the user and may yield.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/document/chart_document.h"
#include "platform/four_char_code.h"
#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/menu_format.h"

namespace kz::chart {

// The two windows of the engine that messages go to.
constexpr int16_t kConfirmAlert = 14531;
constexpr int16_t kNoteAlert = 14532;
// The answers of ChartAlert.
constexpr int16_t kAlertOk = 1;
constexpr int16_t kAlertOther = 2;

// The package's string lists: its messages, pop-up texts and the texts of the Toolbox's errors.
constexpr int16_t kPackageMessages = 14510;
constexpr int16_t kPopUpTexts = 14512;
constexpr int16_t kSystemErrorTexts = 14520;

// What the chart keeps beside the Toolbox's record of each of its dialogs.
struct ChartDialogFields {
    int16_t lastKey = 0;
    int16_t tabItem = 0;                      // the edit item that tab and backspace report
    std::array<uint8_t, 32> acceptedChars{};  // a bit for each character
    uint32_t timeoutStart = 0;
    uint32_t timeoutTicks = 0;
    int16_t icon = -1;
};
struct ChartDialogStorage {
    DialogRecord dialog;
    ChartDialogFields fields;
};

// Opens dialog `number` in the storage, in front of all windows, placed on the device (the main
// screen when none); none when its resources are missing or it cannot be made.
DialogPtr OpenChartDialog(const ChartDocument* document, const ScreenDevice* device, int16_t number,
                          ChartDialogStorage& storage);
// Disposes of the dialog and flushes the mouse and key events it left.
void CloseChartDialog(DialogPtr dialog);
// Places the window of a 'DLOG' or 'ALRT' resource on the screen, writing the place back into the
// resource so that the window opens there; the placed rectangle, when it was placed.
std::optional<Rect> PlaceDialogResource(const ChartDocument* document, const ScreenDevice* device,
                                        FourCharCode type, int16_t number);
// Centred across the screen, a third of the free height above: the top left of a window of the
// rectangle's size.
Rect PlaceOnScreen(const ChartDocument* document, const ScreenDevice* device, const Rect& rect);
// Turns the magenta of a dialog's pictures into the system's button face, then draws them.
void DialogBitsProc(const BitsTransfer& transfer);

void SetItemEnabled(DialogPtr dialog, int item, bool enabled);
void SetItemValue(DialogPtr dialog, int item, int value);

// A menu drawn as a box with an arrow, its current item shown, that pops up when clicked.
struct PopUpItem {
    MenuHandle menu = nullptr;
    int16_t currentItem = 0;
    Rect bounds;
    Rect box;
    Rect text;
    Rect arrow;
    uint8_t leftToRight = 1;
    uint8_t arrowOnly = 0;
    uint8_t enabled = 1;
    uint8_t disabledLook = 0;
    int16_t labelWidth = 0;
};
enum class PopUpBox : uint8_t { Box, NoBox };
enum class PopUpShape : uint8_t { WithText, ArrowOnly };
std::optional<PopUpItem> NewPopUpItem(const ChartDocument* document, MenuHandle menu,
                                      int16_t currentItem, const Rect& bounds, int16_t labelWidth,
                                      PopUpBox box, PopUpShape shape);
void DrawPopUpItem(const ChartDocument* document, const PopUpItem& item);
// The chosen item, which becomes the current one, or 0.
int16_t TrackPopUpItem(const ChartDocument* document, PopUpItem& item);

// Shows the text in the confirm window (kConfirmAlert: kAlertOk for OK) or the alert window
// (kNoteAlert); any other number shows nothing. The current port is kept.
int16_t ChartAlert(const ChartDocument* document, int16_t alert, std::string_view text);
int16_t ChartAlertString(const ChartDocument* document, int16_t alert, int16_t index);
// The message of a chart code (1 to 66) or of a Toolbox error, in the alert window.
void ShowChartError(const ChartDocument* document, int32_t code);
// The text of ShowChartError for a code.
std::string ChartErrorText(int32_t code);
// A document that could not be read: the package's message with the code in it.
void ShowReadError(const ChartDocument* document, int32_t code);
// Asks in the confirm window whether the file of that name, which exists, may be replaced.
bool ConfirmReplaceFile(const ChartDocument* document, std::string_view name);

}  // namespace kz::chart
