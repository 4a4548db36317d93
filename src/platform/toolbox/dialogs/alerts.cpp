// Alerts: a dialog from an 'ALRT', an icon that says what kind of news it brings, and a wait for a
// button. Without anybody to answer, the text goes to standard error instead.
#include "platform/desktop/theme.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

// The fields run top, left, bottom, right, so this is 42 - 10 = 32 high and 52 - 20 = 32 wide.
constexpr Rect kIconArea{10, 20, 42, 52};
constexpr Color kStopColor = 0xD9453C;
constexpr Color kCautionColor = 0xF0A81C;
constexpr Color kWhite = 0xFFFFFF;

// Centers the sign by its measured width, and sets the baseline so that ascent and descent
// together sit in the middle. With a height of 32, an ascent of 18 and a descent of 4 the baseline
// is (32 + 18 - 4) / 2 = 23 below the top, which leaves 5 pixels above and 5 below.
void DrawSign(const Rect& area, std::string_view sign, Color color) {
    TbTextFont(0);
    TbTextSize(22);
    TbTextFace(kBoldFace);
    TbRGBForeColor(RGBColor::From(color));
    const FontInfo font = TbGetFontInfo();
    TbMoveTo(area.left + (area.Width() - TbTextWidth(sign)) / 2,
             area.top + (area.Height() + font.ascent - font.descent) / 2);
    TbDrawText(sign);
}

void DrawCautionTriangle(const Rect& area) {
    TbRGBForeColor(RGBColor::From(kCautionColor));
    // Keeps one row free at the top and one at the bottom of the area.
    const int height = area.Height() - 2;
    for (int row = 0; row < height; ++row) {
        // Half the width of this row, growing evenly downwards; adding height / 2 rounds to the
        // nearest pixel. In a 32 pixel square the height is 30: row 0 gives 0 and paints nothing,
        // row 15 gives 255 / 30 = 8, and row 29 gives 479 / 30 = 15.
        const int half = (row * area.Width() / 2 + height / 2) / height;
        const int middle = area.left + area.Width() / 2;
        const int v = area.top + 1 + row;
        TbPaintRect({v, middle - half, v + 1, middle + half});
    }
}

struct LoadedAlert {
    AlertTemplate alert;
    DialogItemList items;
};

// Reads the 'ALRT' and then the 'DITL' that it names. A missing or damaged half gives nullopt, so
// the caller learns of it before a window opens or a text is reported.
std::optional<LoadedAlert> LoadAlert(int id) {
    const Handle alert = TbGetResource("ALRT"_code, static_cast<ResourceId>(id));
    if (alert == nullptr) return std::nullopt;
    const std::optional<AlertTemplate> decoded = DecodeAlert(HandleBytes(alert));
    if (!decoded) return std::nullopt;
    const Handle list = TbGetResource("DITL"_code, decoded->itemsId);
    if (list == nullptr) return std::nullopt;
    std::optional<DialogItemList> items = DecodeDialogItems(HandleBytes(list));
    if (!items) return std::nullopt;
    return LoadedAlert{*decoded, std::move(*items)};
}

DialogPtr OpenAlert(const LoadedAlert& loaded, AlertIcon icon) {
    // Made hidden, so that the default button, the cancel item and the icon are in place before
    // ShowDrawn draws it all.
    const DialogTemplate window{
        .bounds = loaded.alert.bounds, .definition = kDialogBoxWindow, .visible = false};
    const DialogPtr dialog = TbNewDialog(window, loaded.items, nullptr, kInFrontOfAll);
    if (dialog == nullptr) return nullptr;
    TbSetDialogDefaultItem(dialog, loaded.alert.defaultItem);
    // TbNewDialog chose this while item 1 was the default, if that is a button. With buttons
    // "Save" and "Revert" it chose 2; when the alert makes 2 the default, the answer has to become
    // 1.
    dialog->cancelItem = SafeAnswer(dialog->items, dialog->defaultItem);
    AddAlertIcon(dialog, icon, kIconArea);
    ShowDrawn(dialog);
    return dialog;
}

// Its static texts, one to a line.
void ReportToStandardError(const DialogItemList& items) {
    std::string text;
    for (const DialogItemTemplate& item : items) {
        if (item.type != DialogItemType::StaticText) continue;
        const std::string shown = SubstituteParameters(item.text);
        // A text that substitution leaves empty adds no blank line to the report.
        if (shown.empty()) continue;
        if (!text.empty()) text += '\n';
        text += shown;
    }
    WriteToStandardError(text);
}

}  // namespace

void DrawAlertIcon(AlertIcon icon, const Rect& area) {
    const ScopedDrawingState state;
    TbPenNormal();
    switch (icon) {
        case AlertIcon::None: return;
        case AlertIcon::Stop:
            TbRGBForeColor(RGBColor::From(kStopColor));
            TbPaintOval(area);
            TbRGBForeColor(RGBColor::From(kWhite));
            // A white bar 4 pixels high and 7 in from either side. The offset of 14 centers it
            // only in an area 32 high: 14 above, 4 of bar, 14 below.
            TbPaintRect({area.top + 14, area.left + 7, area.top + 18, area.right - 7});
            return;
        case AlertIcon::Note:
        case AlertIcon::Question:
            TbRGBForeColor(RGBColor::From(theme::kAccent));
            TbPaintOval(area);
            return DrawSign(area, icon == AlertIcon::Note ? "i" : "?", kWhite);
        case AlertIcon::Caution:
            DrawCautionTriangle(area);
            // Three pixels lower, because the triangle has its room near the base.
            return DrawSign(area.Moved(0, 3), "!", theme::kText);
    }
}

// Appending can move the items in memory, so a DialogItem pointer taken before this call must be
// fetched again. The drawing procedure keeps its own copies of icon and area, since it runs at
// later redraws too.
void AddAlertIcon(DialogPtr dialog, AlertIcon icon, const Rect& area) {
    if (icon == AlertIcon::None) return;
    // After the other items, so that their numbers stay as they are.
    DialogItem& sign = dialog->items.emplace_back();
    sign.bounds = area;
    // Reported then turns a click on the icon into kNoItem, and the modal wait goes on.
    sign.enabled = false;
    sign.draw = [icon, area](DialogPtr, int) { DrawAlertIcon(icon, area); };
    DrawDialogItem(dialog, static_cast<int>(dialog->items.size()));
}

int TbAlert(int id, AlertIcon icon) {
    const std::optional<LoadedAlert> loaded = LoadAlert(id);
    if (!loaded) return kAlertFailed;
    // Settled before a window is made, so an unattended run opens none.
    if (!TbUserCanAnswer()) {
        ReportToStandardError(loaded->items);
        const int cancel = SafeAnswer(loaded->items, loaded->alert.defaultItem);
        // SafeAnswer finds nothing only when the alert has no plain button; the default item's
        // number then stands in.
        return cancel != kNoItem ? cancel : loaded->alert.defaultItem;
    }
    const DialogPtr dialog = OpenAlert(*loaded, icon);
    if (dialog == nullptr) return kAlertFailed;
    for (;;) {
        const int item = TbModalDialog();
        const DialogItem* hit = TbGetDItem(dialog, item);
        // No item is found when the dialog was closed during the wait, and disposing of it again
        // does nothing. An enabled item that is no button, such as a text, sends the loop round
        // for another wait.
        if (hit == nullptr || IsButtonItem(*hit)) {
            TbDisposeDialog(dialog);
            return item;
        }
    }
}

}  // namespace kz
