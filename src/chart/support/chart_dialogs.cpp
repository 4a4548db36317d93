/*
 * Supports the chart's dialogs: it places and opens them, draws their pictures and pop-up items,
 * and turns result codes into messages. A dialog is placed by rewriting the bounds in its loaded
 * resource just before the Toolbox builds it from there. It then draws through one shared set of
 * procedures, whose bits routine replaces magenta with the system's button colour. A pop-up item
 * is laid out once by NewPopUpItem; drawing and tracking both work from those stored rectangles.
 * Messages come from string lists and go out through ChartAlert, which hands them to the engine's
 * alert and confirm calls.
 */
#include "chart/support/chart_dialogs.h"

#include <algorithm>
#include <iterator>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/support/chart_defaults.h"
#include "chart/support/chart_platform.h"
#include "platform/byte_io.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/result_code.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/script.h"

namespace kz::chart {
namespace {

constexpr FourCharCode kDialogType = "DLOG"_code;
constexpr FourCharCode kAlertType = "ALRT"_code;
constexpr FourCharCode kItemListType = "DITL"_code;
// The room kept around a dialog when it is placed, and the menu bar's on the main screen.
constexpr int16_t kPlacingMargin = 8;
// Taken off the top of the main screen in PlaceOnScreen; other screens get 0.
constexpr int16_t kMenuBarAllowance = 12;
// The events a closed dialog must not leave behind: the mouse and the keys.
constexpr EventMask kDialogEvents = 62;
constexpr int kHighlightOff = 255;

// The message texts.
constexpr int16_t kReplaceFileItem = 3;
constexpr int16_t kReadErrorItem = 5;
constexpr int16_t kUnknownErrorItem = 1;
// The place in a message where MessageWith puts its value, be it an error code or a file name.
constexpr std::string_view kCodeMark = "^0";
struct ErrorText {
    // Each code is paired with its place in the list of system error texts. Item 1 of that list is
    // the text for codes not found here.
    int32_t code;
    int16_t item;
};
// The Toolbox errors that have a text of their own.
constexpr ErrorText kSystemErrors[] = {
    {-33, 3},  {-34, 4},  {-36, 11}, {-37, 2},  {-38, 9},   {-39, 6},   {-42, 14},
    {-43, 8},  {-44, 18}, {-45, 7},  {-46, 15}, {-47, 16},  {-48, 5},   {-49, 19},
    {-54, 13}, {-57, 12}, {-59, 10}, {-61, 17}, {-102, 21}, {-108, 20}, {kNotAvailable, 22},
};

// The shape of a pop-up item.
constexpr int16_t kArrowOnlyBoxWidth = 23;
// Equals the arrow's inset and width plus the gap before it (7 + 11 + 3), so a box of menu width
// plus 21 leaves the text exactly the menu's width.
constexpr int16_t kBoxBesideText = 21;
constexpr int16_t kArrowWidth = 11;
constexpr int16_t kArrowHeight = 6;
constexpr int16_t kArrowTop = 6;
constexpr int16_t kArrowInset = 7;
constexpr int16_t kArrowIcon = 14515;
constexpr int16_t kNoChoiceText = 11;
constexpr int16_t kFirstPopUpMenuId = 80;
constexpr int16_t kTextGapBeforeArrow = 3;
constexpr Pattern kDisabledPattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr char kCheckMark = 0x12;

// Magenta, the colour key of the chart's dialog pictures.
constexpr Color kColourKey = MakeColor(255, 0, 255);
// The pixel's bits that hold its colour; the top byte is not looked at.
constexpr Color kColourBits = 0xFFFFFF;
constexpr uint16_t kFullChannel = 65535;

// The procedures every chart dialog draws with.
DrawingProcs DialogProcs{};

// A negative amount grows the rectangle, as PlaceDialogResource uses it to add its margin.
Rect Inset(const Rect& rect, int16_t by) {
    return {static_cast<int16_t>(rect.top + by), static_cast<int16_t>(rect.left + by),
            static_cast<int16_t>(rect.bottom - by), static_cast<int16_t>(rect.right - by)};
}

// Picks the screen area to place in, and reports whether the menu bar's room applies. Without
// globals the system counts as having colour. A given device is used with colour; without colour
// the stored screen rectangle is used unless it is empty; otherwise the first device in the list
// is.
Rect ScreenRectOf(const ScreenDevice* device, bool& mainDevice) {
    const ChartGlobals* globals = CurrentGlobals();
    const bool colour = globals == nullptr || globals->hasColor != 0;
    mainDevice = device == nullptr || device == toolbox::GetDeviceList() || !colour;
    if (device != nullptr && colour) return device->bounds;
    if (globals != nullptr && !globals->screenRect.IsEmpty() && !colour) return globals->screenRect;
    return toolbox::GetDeviceList()->bounds;
}

std::string MessageItem(int16_t list, int16_t item) {
    return std::string(toolbox::GetIndexedString(list, item).View());
}

Color ButtonFace() {
    const RGBColor face = toolbox::GetSystemColor(SystemColor::ButtonFace);
    // System colours have 16 bits a channel and pixels 8, so the high byte is kept: 0xC0C0 becomes
    // 0xC0.
    return MakeColor(face.red >> 8, face.green >> 8, face.blue >> 8);
}

void KeyDirectPixels(Image& image, int16_t rows) {
    const Color face = ButtonFace();
    const int16_t last = std::min<int16_t>(image.bounds.bottom, image.bounds.top + rows);
    for (int v = image.bounds.top; v < last; ++v) {
        auto* pixel = reinterpret_cast<Color*>(image.Row(v));
        for (int h = image.bounds.left; h < image.bounds.right; ++h, ++pixel) {
            // The top byte is masked for the comparison, but a match replaces the whole pixel.
            if ((*pixel & kColourBits) == kColourKey) *pixel = face;
        }
    }
}

// For pictures with a colour table, changing the magenta entry recolours every pixel that refers
// to it, so the pixels stay untouched. The table is copied because the source's own is const and
// may be shared. The first magenta entry is the one changed; without one, the copy equals the
// original.
std::shared_ptr<const ColorTable> KeyedTable(const ColorTable& table) {
    auto keyed = std::make_shared<ColorTable>(table);
    const auto found = std::ranges::find_if(*keyed, [](const RGBColor& entry) {
        return entry.red == kFullChannel && entry.green == 0 && entry.blue == kFullChannel;
    });
    if (found != keyed->end()) *found = toolbox::GetSystemColor(SystemColor::ButtonFace);
    return keyed;
}

int16_t FreeMenuId() {
    int16_t id = kFirstPopUpMenuId;
    while (toolbox::GetMenuHandle(id) != nullptr) ++id;
    return id;
}

void DrawArrow(const PopUpItem& item) {
    DrawSmallIcon(TransferMode::SourceOr, kArrowIcon, item.arrow);
}

// Measures with the current port's font, so the caller sets that first. Text that fits comes back
// unchanged; otherwise characters go from the end until the rest fits with the ellipsis. When
// nothing fits, the ellipsis alone is returned, even if it is wider than `width`.
std::string CutToWidth(std::string text, int width) {
    if (toolbox::TextWidth(text) <= width) return text;
    const char ellipsis = CharFromList(kChartCharsList, kEllipsisChar);
    while (!text.empty() && toolbox::TextWidth(text + ellipsis) > width) text.pop_back();
    return text + ellipsis;
}

}  // namespace

void DialogBitsProc(const BitsTransfer& transfer) {
    const Surface& source = transfer.source;
    // Pictures of this depth are drawn as they are, without the colour key.
    if (source.depth == kHighColourDepth) return toolbox::StandardBits(transfer);
    BitsTransfer keyed = transfer;
    // The keying works on a copy, so the picture itself keeps its magenta and can be keyed again
    // if the button colour changes. If no copy can be made, the picture is drawn unkeyed rather
    // than left out.
    std::optional<Image> copy = Image::CopyOf(source, source.bounds);
    if (!copy) return toolbox::StandardBits(transfer);
    if (source.depth == kTrueColourDepth) {
        KeyDirectPixels(*copy,
                        static_cast<int16_t>(transfer.sourceRect.bottom - transfer.sourceRect.top));
    } else if (const auto table = source.Colors()) {
        copy->colorTable = KeyedTable(*table);
    }
    keyed.source = *copy;
    toolbox::StandardBits(keyed);
}

Rect PlaceOnScreen(const ChartDocument*, const ScreenDevice* device, const Rect& rect) {
    bool mainDevice = true;
    const Rect screen = ScreenRectOf(device, mainDevice);
    const int16_t allowance = mainDevice ? kMenuBarAllowance : 0;
    const int height = rect.bottom - rect.top;
    const int width = rect.right - rect.left;
    const int free = (screen.bottom - screen.top) - allowance - height;
    // A third of the free height goes above the dialog. On a main screen of 1024 by 768, a
    // rectangle 300 wide and 200 high has 768 - 12 - 200 = 556 free, so its top is 12 + 185 = 197
    // and its left 362. One too tall starts just below the allowance, so that its top stays in
    // view and the overflow goes off the bottom.
    const int top = free < 0 ? screen.top + allowance + 1 : screen.top + allowance + free / 3;
    const int left = screen.left + ((screen.right - screen.left) - width) / 2;
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
}

// Both resource types begin with their bounds as four 16-bit numbers, which are replaced here in
// the loaded bytes. The resource is not released, since the dialog built next has to find the new
// bounds there. Placing depends on the size and not on the old position, so repeating it on the
// same screen gives the same result.
std::optional<Rect> PlaceDialogResource(const ChartDocument* document, const ScreenDevice* device,
                                        FourCharCode type, int16_t number) {
    if (type != kDialogType && type != kAlertType) return std::nullopt;
    const Handle resource = toolbox::GetResource(type, number);
    if (resource == nullptr) return std::nullopt;
    const MutableByteSpan bytes = HandleBytes(resource);
    ByteReader reader(bytes);
    Rect rect{reader.I16(), reader.I16(), reader.I16(), reader.I16()};
    if (!reader.Ok()) return std::nullopt;
    // The margin is added for placing and taken off again. A dialog of 300 by 200 is placed as 316
    // by 216, which on a main screen of 1024 by 768 puts its own corner at left 362, top 200.
    const Rect placed =
        Inset(PlaceOnScreen(document, device, Inset(rect, -kPlacingMargin)), kPlacingMargin);
    ByteWriter writer;
    for (const int16_t side : {placed.top, placed.left, placed.bottom, placed.right}) {
        writer.I16(side);
    }
    std::ranges::copy(writer.View(), bytes.begin());
    return placed;
}

// The dialog record lives in `storage`, which must therefore outlast the dialog. On success the
// dialog is left as the current port, so a caller that needs the earlier port has to keep it.
DialogPtr OpenChartDialog(const ChartDocument* document, const ScreenDevice* device, int16_t number,
                          ChartDialogStorage& storage) {
    // Fills in the whole set of procedures, so the chart's own bits routine must be put in
    // afterwards.
    toolbox::SetStandardDrawingProcs(DialogProcs);
    DialogProcs.bits = DialogBitsProc;
    if (toolbox::GetResource(kDialogType, number) == nullptr ||
        toolbox::GetResource(kItemListType, number) == nullptr) {
        return nullptr;
    }
    // A dialog that cannot be placed opens where its resource says.
    PlaceDialogResource(document, device, kDialogType, number);
    const DialogPtr dialog = toolbox::GetNewDialog(number, &storage.dialog, kInFrontOfAll);
    if (dialog == nullptr) return nullptr;
    dialog->procs = &DialogProcs;
    toolbox::SetPort(dialog);
    storage.fields = ChartDialogFields{};
    // Follows the reset of the fields, which would otherwise wipe it out.
    storage.fields.acceptedChars.fill(0xFF);
    return dialog;
}

void CloseChartDialog(DialogPtr dialog) {
    if (dialog != nullptr) toolbox::DisposeDialog(dialog);
    // Runs for a null dialog too, so clicks and keys left over do not reach the document.
    toolbox::FlushEvents(kDialogEvents);
}

// An item that is missing or has no control is passed over, as in SetItemValue.
void SetItemEnabled(DialogPtr dialog, int item, bool enabled) {
    const DialogItem* found = toolbox::GetDialogItem(dialog, item);
    if (found == nullptr || found->control == nullptr) return;
    toolbox::HighlightControl(found->control,
                              static_cast<ControlPart>(enabled ? 0 : kHighlightOff));
}

void SetItemValue(DialogPtr dialog, int item, int value) {
    const DialogItem* found = toolbox::GetDialogItem(dialog, item);
    if (found != nullptr && found->control != nullptr)
        toolbox::SetControlValue(found->control, value);
}

std::optional<PopUpItem> NewPopUpItem(const ChartDocument*, MenuHandle menu, int16_t currentItem,
                                      const Rect& bounds, int16_t labelWidth, PopUpBox box,
                                      PopUpShape shape) {
    PopUpItem item;
    item.menu = menu;
    item.currentItem = currentItem;
    item.bounds = bounds;
    item.labelWidth = labelWidth;
    item.leftToRight = toolbox::GetSystemTextDirection() != kRightToLeft ? 1 : 0;
    item.arrowOnly = shape == PopUpShape::ArrowOnly ? 1 : 0;
    // Must come before the menu's width is read below.
    toolbox::CalculateMenuSize(menu);
    int16_t boxWidth = 0;
    if (shape == PopUpShape::ArrowOnly) {
        boxWidth = kArrowOnlyBoxWidth;
    } else if (box == PopUpBox::Box) {
        boxWidth = static_cast<int16_t>((*menu)->width + kBoxBesideText);
        // A box that would not leave the item narrower than `bounds` is given up, and the item
        // keeps its full bounds. With bounds 200 wide and a label of 60, a menu of 90 gives a box
        // of 111 and an item of 171; a menu of 120 gives 141, which is not below 140.
        if (boxWidth >= bounds.right - bounds.left - labelWidth) boxWidth = 0;
    }
    if (boxWidth > 0) {
        const int16_t width = static_cast<int16_t>(labelWidth + boxWidth);
        // The edge where the label starts stays put: the left one, or the right one in
        // right-to-left text.
        if (item.leftToRight != 0) {
            item.bounds.right = static_cast<int16_t>(item.bounds.left + width);
        } else {
            item.bounds.left = static_cast<int16_t>(item.bounds.right - width);
        }
    }
    item.box = item.bounds;
    (item.leftToRight != 0 ? item.box.left : item.box.right) +=
        static_cast<int16_t>(item.leftToRight != 0 ? labelWidth : -labelWidth);
    // The arrow sits at the end away from the label. A box from 60 to 171 has its arrow from 153
    // to 164.
    const int16_t arrowLeft = item.leftToRight != 0
                                  ? static_cast<int16_t>(item.box.right - kArrowInset - kArrowWidth)
                                  : static_cast<int16_t>(item.box.left + kArrowInset);
    item.arrow = {static_cast<int16_t>(item.box.top + kArrowTop), arrowLeft,
                  static_cast<int16_t>(item.box.top + kArrowTop + kArrowHeight),
                  static_cast<int16_t>(arrowLeft + kArrowWidth)};
    return item;
}

void DrawPopUpItem(const ChartDocument*, const PopUpItem& item) {
    const ScopedClip keepClip;
    const ScopedPen keepPen;
    const ScopedTextState keepText;
    toolbox::SetTextFont(kSystemFont);
    toolbox::SetTextSize(0);
    toolbox::SetTextFace(kPlainFace);
    Rect frame = item.box;
    // Gives up one pixel at the right and bottom for the shadow lines drawn below, which thus stay
    // inside the box.
    --frame.right;
    --frame.bottom;
    toolbox::FrameRect(frame);
    toolbox::MoveTo(frame.left + 3, frame.bottom);
    toolbox::LineTo(frame.right, frame.bottom);
    toolbox::LineTo(frame.right, frame.top + 3);
    // Clears the inside before the arrow and text go in; later it would wipe them out.
    toolbox::EraseRect(Inset(frame, 1));
    DrawArrow(item);
    if (item.arrowOnly == 0) {
        const Rect text{static_cast<int16_t>(item.box.top + 1), item.box.left,
                        static_cast<int16_t>(item.box.bottom - 2),
                        static_cast<int16_t>(item.arrow.left - kTextGapBeforeArrow)};
        const std::string label =
            item.currentItem < 1
                ? MessageItem(kPopUpTexts, kNoChoiceText)
                : std::string(toolbox::GetMenuItemText(item.menu, item.currentItem).View());
        // Width kept clear for a check mark on the side where the text starts; no mark is drawn
        // here.
        const int markRoom = toolbox::CharacterWidth(kCheckMark) + (item.leftToRight != 0 ? 3 : 4);
        const int room = text.right - text.left - markRoom;
        const std::string shown = CutToWidth(label, room);
        const FontInfo info = toolbox::GetFontInfo();
        // Centres the line by its ascent and descent: a text area from 1 to 17 with ascent 12 and
        // descent 3 has its baseline at 1 + 25 / 2 = 13.
        const int baseline = text.top + (text.bottom - text.top + info.ascent - info.descent) / 2;
        // Right-to-left text is placed by its width, so it must already be cut.
        const int left = item.leftToRight != 0 ? text.left + markRoom
                                               : text.right - markRoom - toolbox::TextWidth(shown);
        toolbox::MoveTo(left, baseline);
        toolbox::DrawText(shown);
    }
    // Comes last, because it thins out what has been drawn, frame and arrow included.
    if (item.disabledLook != 0) {
        toolbox::SetPenPattern(kz::Pattern{kDisabledPattern});
        toolbox::SetPenMode(TransferMode::PatternClear);
        toolbox::PaintRect(item.box);
    }
}

// Returns the chosen item, or 0 when the item is off or nothing was picked. Choosing the current
// item again also returns its number, so a caller interested in changes must compare. The box's
// text is not redrawn here; that takes a call to DrawPopUpItem.
int16_t TrackPopUpItem(const ChartDocument*, PopUpItem& item) {
    if (item.enabled == 0 || item.disabledLook != 0) return 0;
    const int16_t ownId = (*item.menu)->id;
    // Compares the menu and not just its number, because another inserted menu may have the same
    // one. In that case this menu borrows a free number while it is up.
    const bool insertedHere = toolbox::GetMenuHandle(ownId) != item.menu;
    if (insertedHere) {
        (*item.menu)->id = FreeMenuId();
        toolbox::InsertMenu(item.menu, kAsSubmenu);
    }
    toolbox::EraseRect(item.arrow);
    toolbox::CheckMenuItem(item.menu, item.currentItem, true);
    const Point corner = toolbox::LocalToGlobal(
        {static_cast<int16_t>(item.box.top + 1), static_cast<int16_t>(item.box.left + 1)});
    const MenuChoice choice =
        toolbox::PopUpMenuSelect(item.menu, corner.v, corner.h, item.currentItem);
    // Must precede the update of `currentItem`, or the mark would stay on the old item.
    toolbox::CheckMenuItem(item.menu, item.currentItem, false);
    DrawArrow(item);
    if (insertedHere) {
        // Deletes by the borrowed number, so it must come before the own number is put back; that
        // one may belong to another menu.
        toolbox::DeleteMenu((*item.menu)->id);
        (*item.menu)->id = ownId;
    }
    if (choice.item > 0) item.currentItem = choice.item;
    return choice.item;
}

// Just the confirming alert can answer kAlertOk. A note is shown and answers kAlertOther, and any
// other alert number shows nothing and answers the same.
int16_t ChartAlert(const ChartDocument*, int16_t alert, std::string_view text) {
    const ScopedPort keepPort;
    if (alert == kConfirmAlert) return ChartEpConfirm(text) ? kAlertOk : kAlertOther;
    if (alert == kNoteAlert) ChartEpAlert(text);
    return kAlertOther;
}

int16_t ChartAlertString(const ChartDocument* document, int16_t alert, int16_t index) {
    return ChartAlert(document, alert, MessageItem(kPackageMessages, index));
}

// Codes in the package's own range are themselves the item numbers of their messages. Others are
// looked up in the table: -43 gives item 8, while -50 is not there and gives the unknown error
// text with "-50" at its end.
std::string ChartErrorText(int32_t code) {
    if (code >= kFirstMessageCode && code <= kLastMessageCode) {
        return MessageItem(kResultMessageList, static_cast<int16_t>(code));
    }
    const auto found = std::ranges::find(kSystemErrors, code, &ErrorText::code);
    if (found != std::end(kSystemErrors)) return MessageItem(kSystemErrorTexts, found->item);
    return MessageItem(kSystemErrorTexts, kUnknownErrorItem) + std::to_string(code);
}

void ShowChartError(const ChartDocument* document, int32_t code) {
    ChartAlert(document, kNoteAlert, ChartErrorText(code));
}

namespace {

// The package's message with the value in place of its mark.
std::string MessageWith(int16_t index, std::string_view value) {
    std::string text = MessageItem(kPackageMessages, index);
    // Replaces the first mark; a message without one is used as it stands.
    if (const size_t mark = text.find(kCodeMark); mark != std::string::npos) {
        text.replace(mark, kCodeMark.size(), value);
    }
    return text;
}

}  // namespace

// Shows the bare number inside the read error message, without looking up the code's own text.
void ShowReadError(const ChartDocument* document, int32_t code) {
    ChartAlert(document, kNoteAlert, MessageWith(kReadErrorItem, std::to_string(code)));
}

bool ConfirmReplaceFile(const ChartDocument* document, std::string_view name) {
    return ChartAlert(document, kConfirmAlert, MessageWith(kReplaceFileItem, name)) == kAlertOk;
}

}  // namespace kz::chart
