// The search by indexed fields: a window of its own, drawn directly, that lists the table's indexed
// fields with an entry each. The records found are those whose fields equal every value typed.
//
// The window is modal for its process: it runs its own event loop, yielding at each event, with
// the menu bar dimmed but for the Edit menu. An entry's text is read in its field's type; a text
// that does not read as a value of that type matches no record. A field whose index is not ready
// is searched through its records, so that no value typed is ever left out.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "db/engine/process_state.h"
#include "db/engine/queries/query.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "editors/query_editors.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/resources.h"
#include "foundation/text/characters.h"
#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/menu_bars.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

// The window, in pixels.
constexpr int16_t kWindowWidth = 490;
constexpr int16_t kWindowHeight = 290;
constexpr int16_t kFrameHeightAllowance = 310;
constexpr int16_t kFrameTopAllowance = 20;
constexpr int16_t kSearchWindowKind = 9;
constexpr int16_t kTitleBaseline = 22;
constexpr int16_t kTitleSize = 18;
constexpr int16_t kRuleTop = 30;
constexpr int16_t kFirstRowTop = 38;
constexpr int16_t kRowPadding = 15;
constexpr int16_t kRowsMargin = 70;
constexpr int16_t kEntryLeft = 160;
constexpr int16_t kEntryRightMargin = 15;
constexpr int16_t kDividerFromEdge = 157;
constexpr int16_t kCornerRadius = 15;
constexpr int16_t kNameMargin = 8;
constexpr int16_t kButtonWidth = 70;
constexpr int16_t kButtonHeight = 20;
constexpr int16_t kButtonMargin = 15;
constexpr int16_t kCancelOffset = 80;
constexpr int16_t kPageButtonPadding = 15;
constexpr int16_t kPageButtonGap = 10;
constexpr int16_t kPageButtonFontSize = 12;
constexpr int16_t kDialogFontSize = 12;
constexpr RGBColor kRowPen{0x8000, 0x8000, 0x8000};
constexpr RGBColor kBlack{0, 0, 0};
// A tick is a sixtieth of a second, so the loop wakes about six times a second to let the caret
// blink, even when no event comes.
constexpr uint32_t kCaretSleepTicks = 10;

// The longest text shown in an entry, by field type, in capital Ws.
constexpr int kLongestAlphaShown = 30;
constexpr int kNumberShown = 10;
constexpr int kIntegerShown = 5;
constexpr size_t kLongestSearchValue = 80;

constexpr int16_t kSearchTexts = 27;
constexpr int16_t kNoIndexedFieldItem = 4;
constexpr int16_t kOKItem = 5;
constexpr int16_t kCancelItem = 6;
constexpr int16_t kNothingFoundItem = 7;
constexpr int16_t kPageTexts = 139;
constexpr int16_t kNextPageItem = 4;
constexpr int16_t kPreviousPageItem = 5;

// The Edit menu's items that the entries serve.
constexpr int16_t kUndoItem = 1;
constexpr int16_t kCutItem = 3;
constexpr int16_t kCopyItem = 4;
constexpr int16_t kPasteItem = 5;
constexpr FourCharCode kTextScrapType = "TEXT"_code;

constexpr uint8_t kEnterCharacter = 3;
constexpr uint8_t kTabCharacter = 9;
constexpr uint8_t kReturnCharacter = 13;

enum class Outcome { Running, Accepted, Cancelled };

struct SearchEntry {
    FieldNumber field = 0;
    TextEditHandle edit = nullptr;
};

// The state that the functions below share. Pages count from 0, but entries and rows from 1, so
// entry n is entries[n - 1]. The fields stay the table's; the window and the edit records are
// released by CloseIndexedSearch. rowsPerPage is a divisor in several places and must not fall to
// 0.
struct IndexedSearchDialog {
    TableNumber table = 0;
    const FieldArray* fields = nullptr;
    WindowPtr window = nullptr;
    std::vector<SearchEntry> entries;
    int rowsPerPage = 1;
    int page = 0;
    int pageCount = 0;
    int16_t rowHeight = 0;
    int active = 0;  // 1-based; 0 for none
    bool mirrored = false;
    ControlHandle ok = nullptr;
    ControlHandle cancel = nullptr;
    ControlHandle nextPage = nullptr;
    ControlHandle previousPage = nullptr;
    int16_t scrapCountSeen = 0;
    Outcome outcome = Outcome::Running;
};

// These are the types that SearchValueOfText can read. A type added here needs a case there too,
// or every text typed for it counts as unreadable and the search finds nothing.
bool IsListedType(FieldType type) {
    using enum FieldType;
    return type == Alpha || type == Real || type == Date || type == Integer || type == Longint ||
           type == Time || type == EightByte;
}

bool IsListedField(const FieldDescriptor& field) {
    return IsListedType(field.type) && field.Has(kFieldIndexed) && !field.Has(kFieldInvisible) &&
           !field.Has(kFieldIndexPending);
}

// Alpha shows its declared length up to 30, and one more: a field of 20 gets 21 Ws, one of 80 gets
// 31. This sets the width of the entry, not how much can be typed.
int ShownLength(const FieldDescriptor& field) {
    switch (field.type) {
        case FieldType::Alpha: return std::min<int>(field.alphaLength, kLongestAlphaShown) + 1;
        case FieldType::Integer: return kIntegerShown;
        default: return kNumberShown;
    }
}

// The entry's text in its field's type; none when it does not read as one.
std::optional<FieldValue> SearchValueOfText(FieldType type, std::string_view text) {
    text = text.substr(0, kLongestSearchValue);
    using enum FieldType;
    switch (type) {
        case Alpha: return PString80(text);
        case Real: {
            double number = 0;
            if (!TextToReal(text, number)) return std::nullopt;
            return number;
        }
        case Date: {
            // The using-declaration above brings the enumerator Date into scope, which hides the
            // type of that name; hence the qualified name.
            kz::Date date;
            if (!TextToDate(text, date)) return std::nullopt;
            return date;
        }
        case Time: {
            int32_t seconds = 0;
            if (!TextToTime(text, seconds)) return std::nullopt;
            return seconds;
        }
        case Integer:
        case Longint:
        case EightByte: {
            double number = 0;
            if (!TextToReal(text, number)) return std::nullopt;
            return ConvertFieldValue(number, type);
        }
        default: return std::nullopt;
    }
}

// --- Layout

Rect EntryRect(const IndexedSearchDialog& dialog, int row, const FieldDescriptor& field) {
    const Rect content = dialog.window->portRect;
    const int width = toolbox::TextWidth(std::string(static_cast<size_t>(ShownLength(field)), 'W'));
    const int top = content.top + (row - 1) * dialog.rowHeight + kFirstRowTop;
    const int bottom = top + dialog.rowHeight - kRowPadding + 4;
    int left = content.left + kEntryLeft;
    int right = std::min<int>(left + width, content.right - kEntryRightMargin);
    if (dialog.mirrored) {
        right = content.right - kEntryLeft;
        left = std::max<int>(right - width, content.left + kEntryRightMargin);
    }
    return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
            static_cast<int16_t>(right)};
}

// The frame starts 5 pixels above the entry's text and is 2 shorter than the row height, which
// leaves a gap of 2 between neighbours: at 31, row 1 spans 33 to 62 and row 2 starts at 64. Its
// arithmetic has to keep step with EntryRect.
Rect RowRect(const IndexedSearchDialog& dialog, int row) {
    const Rect content = dialog.window->portRect;
    const int top = content.top + (row - 1) * dialog.rowHeight + kFirstRowTop - kRowPadding / 2 + 2;
    return {static_cast<int16_t>(top), static_cast<int16_t>(content.left + kButtonMargin / 2),
            static_cast<int16_t>(top + dialog.rowHeight - 2),
            static_cast<int16_t>(content.right - kButtonMargin / 2)};
}

int FirstOfPage(const IndexedSearchDialog& dialog) {
    return dialog.page * dialog.rowsPerPage + 1;
}

int LastOfPage(const IndexedSearchDialog& dialog) {
    return std::min<int>(FirstOfPage(dialog) + dialog.rowsPerPage - 1,
                         static_cast<int>(dialog.entries.size()));
}

TextEditHandle ActiveEdit(const IndexedSearchDialog& dialog) {
    if (dialog.active == 0) return nullptr;
    return dialog.entries[static_cast<size_t>(dialog.active - 1)].edit;
}

// Selects the whole text, so that typing replaces it. The old entry is deactivated before active
// changes, since ActiveEdit finds it through that number; entry 0 leaves none active.
void Activate(IndexedSearchDialog& dialog, int entry) {
    if (const TextEditHandle edit = ActiveEdit(dialog)) toolbox::TextEditDeactivate(edit);
    dialog.active = entry;
    if (const TextEditHandle edit = ActiveEdit(dialog)) {
        toolbox::TextEditSetSelection(0, kMaxEditLength, edit);
        toolbox::TextEditActivate(edit);
    }
}

// One entry for each listed field, in field order, each on its row of its page.
void BuildIndexedFieldEntries(IndexedSearchDialog& dialog) {
    const FieldArray& fields = *dialog.fields;
    for (FieldNumber number = 1; number <= fields.FieldCount(); ++number) {
        const FieldDescriptor& field = fields.Field(number);
        if (!IsListedField(field)) continue;
        // The row within the entry's own page: with 7 rows, the eighth listed field gets 7 % 7 + 1
        // = 1. Entries of different pages overlap until PlaceEntries moves those off the page
        // away.
        const int row = static_cast<int>(dialog.entries.size()) % dialog.rowsPerPage + 1;
        const Rect place = EntryRect(dialog, row, field);
        dialog.entries.push_back({number, toolbox::TextEditNew(place, place)});
    }
    const int count = static_cast<int>(dialog.entries.size());
    dialog.pageCount = (count + dialog.rowsPerPage - 1) / dialog.rowsPerPage;
}

// Entries off the page lie far outside the window, where they neither draw nor take clicks.
void PlaceEntries(IndexedSearchDialog& dialog) {
    constexpr int16_t kAway = 16000;
    for (int entry = 1; entry <= static_cast<int>(dialog.entries.size()); ++entry) {
        const SearchEntry& searched = dialog.entries[static_cast<size_t>(entry - 1)];
        const bool onPage = entry >= FirstOfPage(dialog) && entry <= LastOfPage(dialog);
        // Off the page the row number may be 0 or negative: on page 1, with 7 rows of 31 pixels,
        // entry 1 gets row -6 and a top of -179. The shift of 16000 still puts it far below the
        // window.
        Rect place = EntryRect(dialog, entry - FirstOfPage(dialog) + 1,
                               dialog.fields->Field(searched.field));
        if (!onPage) place = place.Moved(0, kAway);
        (*searched.edit)->destRect = place;
        (*searched.edit)->viewRect = place;
        toolbox::TextEditCalculateText(searched.edit);
    }
}

void IndexedSearchUpdatePageButtons(IndexedSearchDialog& dialog) {
    const bool hasNext = dialog.page + 1 < dialog.pageCount;
    const bool hasPrevious = dialog.page > 0;
    toolbox::HighlightControl(dialog.nextPage, hasNext ? kNoControlPart : kInactiveControl);
    toolbox::HighlightControl(dialog.previousPage, hasPrevious ? kNoControlPart : kInactiveControl);
}

// A page outside the range is ignored, so the callers need no test of their own. The order
// matters: the old entry is deactivated while it still lies in place, page is set before
// PlaceEntries and FirstOfPage read it, and the new entry is activated once it has been placed.
void IndexedSearchShowPage(IndexedSearchDialog& dialog, int page) {
    if (page < 0 || page >= dialog.pageCount) return;
    Activate(dialog, 0);
    dialog.page = page;
    PlaceEntries(dialog);
    Activate(dialog, FirstOfPage(dialog));
    IndexedSearchUpdatePageButtons(dialog);
    toolbox::InvalidateRect(dialog.window->portRect);
}

void IndexedSearchNextPage(IndexedSearchDialog& dialog) {
    IndexedSearchShowPage(dialog, dialog.page + 1);
}

void IndexedSearchPreviousPage(IndexedSearchDialog& dialog) {
    IndexedSearchShowPage(dialog, dialog.page - 1);
}

// --- The menu bar

// The menus' enable flags as they were, to be put back at closing.
struct DimmedMenuBar {
    std::vector<std::pair<MenuHandle, uint32_t>> saved;

    DimmedMenuBar() {
        for (const MenuHandle menu : toolbox::GetMenuBarMenus()) {
            saved.emplace_back(menu, (*menu)->enableFlags);
            if ((*menu)->id != kEditMenuId) {
                toolbox::DisableMenuItem(menu, 0);
                continue;
            }
            toolbox::DisableMenuItem(menu, kUndoItem);
            for (const int16_t item : {kCutItem, kCopyItem, kPasteItem})
                toolbox::EnableMenuItem(menu, item);
        }
        toolbox::DrawMenuBar();
    }
    ~DimmedMenuBar() {
        for (const auto& [menu, flags] : saved) (*menu)->enableFlags = flags;
        toolbox::DrawMenuBar();
    }
    DimmedMenuBar(const DimmedMenuBar&) = delete;
    DimmedMenuBar& operator=(const DimmedMenuBar&) = delete;
};

// TextEdit keeps a scrap of its own beside the clipboard. Paste first fetches the clipboard's text
// if its count has changed; Cut and Copy hand TextEdit's scrap to the clipboard afterwards. With
// no entry active, or with a choice from another menu, nothing is edited.
void IndexedSearchEditMenu(IndexedSearchDialog& dialog, MenuChoice choice) {
    const TextEditHandle edit = ActiveEdit(dialog);
    if (choice.menuId == kEditMenuId && edit != nullptr) {
        if (choice.item == kPasteItem && toolbox::GetScrapInfo().count != dialog.scrapCountSeen) {
            dialog.scrapCountSeen = toolbox::GetScrapInfo().count;
            static_cast<void>(toolbox::GetScrap(toolbox::TextEditScrapHandle(), kTextScrapType));
        }
        if (choice.item == kCutItem) toolbox::TextEditCut(edit);
        if (choice.item == kCopyItem) toolbox::TextEditCopy(edit);
        if (choice.item == kPasteItem) toolbox::TextEditPaste(edit);
        if (choice.item == kCutItem || choice.item == kCopyItem) {
            const Handle scrap = toolbox::TextEditScrapHandle();
            if (toolbox::ClearScrap() == kNoError)
                static_cast<void>(toolbox::PutScrap(kTextScrapType, HandleBytes(scrap)));
            // Clearing and filling the clipboard changes its count; noting it here keeps the next
            // Paste from fetching back what this dialog put there.
            dialog.scrapCountSeen = toolbox::GetScrapInfo().count;
        }
    }
    // Choosing from a menu, by mouse or by key, leaves its title highlighted, so this runs on
    // every path, also when nothing was edited.
    toolbox::HighlightMenu(0);
}

// --- Drawing

void DrawIndexedSearch(const IndexedSearchDialog& dialog) {
    const Rect content = dialog.window->portRect;
    const ScopedDrawingState state;
    toolbox::EraseRect(content);
    toolbox::SetTextFace(kBoldFace);
    toolbox::SetTextSize(kTitleSize);
    const PStringView title = TableName(dialog.table);
    toolbox::MoveTo((content.left + content.right - toolbox::StringWidth(title)) / 2,
                    content.top + kTitleBaseline);
    toolbox::DrawString(title);
    toolbox::SetPenSize(2, 2);
    toolbox::MoveTo(content.left, content.top + kRuleTop);
    toolbox::LineTo(content.right, content.top + kRuleTop);
    toolbox::SetPenSize(1, 1);
    toolbox::SetTextSize(kDialogFontSize);
    const int divider =
        dialog.mirrored ? content.right - kDividerFromEdge : content.left + kDividerFromEdge;
    for (int entry = FirstOfPage(dialog); entry <= LastOfPage(dialog); ++entry) {
        const SearchEntry& searched = dialog.entries[static_cast<size_t>(entry - 1)];
        const Rect row = RowRect(dialog, entry - FirstOfPage(dialog) + 1);
        toolbox::SetForegroundColor(kRowPen);
        toolbox::FrameRoundRect(row, kCornerRadius, kCornerRadius);
        toolbox::MoveTo(divider, row.top);
        toolbox::LineTo(divider, row.bottom - 1);
        toolbox::SetForegroundColor(kBlack);
        const PString31& name = dialog.fields->Field(searched.field).name;
        const int baseline = (*searched.edit)->destRect.top + (*searched.edit)->fontAscent;
        toolbox::SetTextFace(kBoldFace);
        const int nameLeft = dialog.mirrored ? row.right - kNameMargin - toolbox::StringWidth(name)
                                             : row.left + kNameMargin;
        toolbox::MoveTo(nameLeft, baseline);
        toolbox::DrawString(name);
        toolbox::SetTextFace(kPlainFace);
        toolbox::TextEditUpdate(content, searched.edit);
    }
    toolbox::DrawControls(dialog.window);
}

// --- Opening and closing

Rect SearchWindowBounds() {
    const Rect frame = GetFrameContentRect();
    const int left = frame.left + (frame.Width() - kWindowWidth) / 2;
    const int top =
        frame.top + std::max(0, (frame.Height() - kFrameHeightAllowance) / 2) + kFrameTopAllowance;
    return {static_cast<int16_t>(top), static_cast<int16_t>(left),
            static_cast<int16_t>(top + kWindowHeight), static_cast<int16_t>(left + kWindowWidth)};
}

ControlHandle NewButton(const IndexedSearchDialog& dialog, int right, int width,
                        PStringView title) {
    const Rect content = dialog.window->portRect;
    const int bottom = content.bottom - kButtonMargin;
    const Rect place{static_cast<int16_t>(bottom - kButtonHeight),
                     static_cast<int16_t>(right - width), static_cast<int16_t>(bottom),
                     static_cast<int16_t>(right)};
    return toolbox::NewControl(dialog.window, place, title, ControlShown::Yes, 0, 0, 1, kPushButton,
                               0);
}

// Laid out from right to left. In a window 490 wide, OK runs from 405 to 475 and Cancel from 325
// to 395, and the next-page button ends at 315. The page buttons are as wide as their titles need,
// so the place of the previous-page button follows from the width of the other.
void AddButtons(IndexedSearchDialog& dialog) {
    const int right = dialog.window->portRect.right - kButtonMargin;
    dialog.ok = NewButton(dialog, right, kButtonWidth, GetIndStringCached(kSearchTexts, kOKItem));
    dialog.cancel = NewButton(dialog, right - kCancelOffset, kButtonWidth,
                              GetIndStringCached(kSearchTexts, kCancelItem));
    toolbox::SetTextSize(kPageButtonFontSize);
    const PString255 next = GetIndStringCached(kPageTexts, kNextPageItem);
    const PString255 previous = GetIndStringCached(kPageTexts, kPreviousPageItem);
    const int nextWidth = toolbox::StringWidth(next) + kPageButtonPadding;
    const int previousWidth = toolbox::StringWidth(previous) + kPageButtonPadding;
    const int nextRight = right - kCancelOffset - kButtonWidth - kPageButtonGap;
    dialog.nextPage = NewButton(dialog, nextRight, nextWidth, next);
    dialog.previousPage =
        NewButton(dialog, nextRight - nextWidth - kPageButtonGap, previousWidth, previous);
    toolbox::SetTextSize(kDialogFontSize);
}

// False, with the window left unopened, when the table lists no field.
bool OpenIndexedSearch(IndexedSearchDialog& dialog) {
    dialog.window = toolbox::NewColorWindow(nullptr, SearchWindowBounds(), "", WindowShown::Yes,
                                            kDialogBoxWindow, kInFrontOfAll, CloseBox::Without, 0);
    if (dialog.window == nullptr) return false;
    dialog.window->kind = kSearchWindowKind;
    toolbox::SetPort(dialog.window);
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kDialogFontSize);
    // Needs the port and the font set just above. A line height of 16 gives rows of 31, and (290 -
    // 70) / 31 = 7 rows a page; the lower limit of 1 keeps the divisions by rowsPerPage valid
    // however large the font is.
    const FontInfo font = toolbox::GetFontInfo();
    dialog.rowHeight = static_cast<int16_t>(font.LineHeight() + kRowPadding);
    dialog.rowsPerPage = std::max(1, (kWindowHeight - kRowsMargin) / dialog.rowHeight);
    dialog.mirrored = toolbox::GetSystemTextDirection() != 0 && TwoByteScript;
    BuildIndexedFieldEntries(dialog);
    // The window is open by now; the caller releases it through CloseIndexedSearch, which it calls
    // whatever is returned here.
    if (dialog.entries.empty()) return false;
    AddButtons(dialog);
    dialog.scrapCountSeen = toolbox::GetScrapInfo().count;
    // Comes last: it needs at least one page, which the test for entries ensures, and the page
    // buttons, whose state it sets.
    IndexedSearchShowPage(dialog, 0);
    return true;
}

// Also serves a dialog whose window never opened. The typed texts go with the entries, so
// SearchLines has to run before this.
void CloseIndexedSearch(IndexedSearchDialog& dialog) {
    for (SearchEntry& entry : dialog.entries) toolbox::TextEditDispose(entry.edit);
    dialog.entries.clear();
    if (dialog.window != nullptr) toolbox::DisposeWindow(dialog.window);
    dialog.window = nullptr;
}

// --- Events

void ClickInContent(IndexedSearchDialog& dialog, const EventRecord& event) {
    const Point local = toolbox::GlobalToLocal(event.where);
    const ControlHit hit = toolbox::FindControl(local, dialog.window);
    if (hit.control != nullptr) {
        // The button was let go outside, so it does not count as pressed.
        if (toolbox::TrackControl(hit.control, local) == kNoControlPart) return;
        if (hit.control == dialog.ok) dialog.outcome = Outcome::Accepted;
        if (hit.control == dialog.cancel) dialog.outcome = Outcome::Cancelled;
        if (hit.control == dialog.nextPage) IndexedSearchNextPage(dialog);
        if (hit.control == dialog.previousPage) IndexedSearchPreviousPage(dialog);
        return;
    }
    // Only the height counts, so a click on a field's name reaches its entry too. Rows count from
    // 0 here: with rows of 31, a click at 100 gives (100 - 30) / 31 = 2, the third entry of the
    // page. Below the last row the number passes LastOfPage and the click is dropped.
    const int row = (local.v - dialog.window->portRect.top - kRuleTop) / dialog.rowHeight;
    const int entry = FirstOfPage(dialog) + row;
    if (row < 0 || entry > LastOfPage(dialog)) return;
    // Activate selects the whole text, so it is skipped for the entry already active; a
    // Shift-click can then extend the selection that is there.
    if (entry != dialog.active) Activate(dialog, entry);
    toolbox::TextEditClick(local, (event.modifiers & kShiftKey) != 0, ActiveEdit(dialog));
}

// Goes round within the page: after its last entry comes its first, and another page is reached
// only by the page buttons.
void TabToNextEntry(IndexedSearchDialog& dialog) {
    const int next = dialog.active >= LastOfPage(dialog) ? FirstOfPage(dialog) : dialog.active + 1;
    Activate(dialog, next);
}

void KeyDown(IndexedSearchDialog& dialog, const EventRecord& event) {
    const uint8_t character = event.Character();
    // Tested first, so that a key held with Command goes to the menu and neither ends the dialog
    // nor lands in the text.
    if ((event.modifiers & kCommandKey) != 0)
        return IndexedSearchEditMenu(dialog, toolbox::MenuKey(character));
    if (character == kEnterCharacter || character == kReturnCharacter) {
        dialog.outcome = Outcome::Accepted;
        return;
    }
    if (character == kTabCharacter) return TabToNextEntry(dialog);
    if (const TextEditHandle edit = ActiveEdit(dialog))
        toolbox::TextEditKeyWithModifiers(character, event.modifiers, edit);
}

void MouseDown(IndexedSearchDialog& dialog, const EventRecord& event) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    if (hit.part == WindowPart::MenuBar)
        return IndexedSearchEditMenu(dialog, toolbox::MenuSelect(event.where));
    if (hit.window == dialog.window &&
        (hit.part == WindowPart::Content || hit.part == WindowPart::Grow))
        return ClickInContent(dialog, event);
    if (hit.window != nullptr && hit.window != dialog.window) toolbox::SelectWindow(hit.window);
}

void HandleEvent(IndexedSearchDialog& dialog, const EventRecord& event) {
    // The loop yields between events and other processes may draw in their own windows meanwhile,
    // so the port is set for each event.
    const ScopedPort port(dialog.window);
    switch (event.what) {
        case EventKind::MouseDown: return MouseDown(dialog, event);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return KeyDown(dialog, event);
        case EventKind::Update:
            if (event.Window() != dialog.window) return;
            // BeginUpdate clears the window's update region; without the pair, the same update
            // event would come again and again.
            toolbox::BeginUpdate(dialog.window);
            DrawIndexedSearch(dialog);
            toolbox::EndUpdate(dialog.window);
            return;
        default:
            if (const TextEditHandle edit = ActiveEdit(dialog)) toolbox::TextEditIdle(edit);
    }
}

void RunEventLoop(IndexedSearchDialog& dialog) {
    while (dialog.outcome == Outcome::Running) {
        // As every dialog: one that nobody can answer does not wait.
        if (CurrentProcess->abortRequested || QuitInProgress || !DialogCanBeAnswered()) {
            dialog.outcome = Outcome::Cancelled;
            break;
        }
        EventRecord event;
        // With no event in time, an empty record still goes to HandleEvent, whose default branch
        // serves the caret.
        if (!toolbox::WaitNextEvent(kEveryEvent, event, kCaretSleepTicks)) event = {};
        HandleEvent(dialog, event);
    }
}

// --- The search

// The lines of a search whose records equal every value typed. Empty when no entry has text.
std::vector<QueryLine> SearchLines(const IndexedSearchDialog& dialog, bool& unreadable) {
    std::vector<QueryLine> lines;
    for (const SearchEntry& entry : dialog.entries) {
        const std::string_view text = EditedText(entry.edit);
        if (text.empty()) continue;
        const FieldDescriptor& field = dialog.fields->Field(entry.field);
        std::optional<FieldValue> value = SearchValueOfText(field.type, text);
        if (!value) {
            unreadable = true;
            // A line is still added for a text that does not read, so that the search is not taken
            // for one with nothing typed. Its empty value is never searched for, since
            // RunIndexedSearch tests unreadable before it would run the query.
            value = EmptyFieldValue(field.type);
        }
        lines.push_back(
            {.conjunction = lines.empty() ? QueryConjunction::None : QueryConjunction::And,
             .field = entry.field,
             .comparison = QueryOperator::Equal,
             .value = *std::move(value)});
    }
    return lines;
}

// The search fills the selection whatever the process asked of its searches.
class SearchIntoSelection {
public:
    SearchIntoSelection() : saved_(CurrentDatabaseState().query) {
        CurrentDatabaseState().query = QuerySettings{};
    }
    ~SearchIntoSelection() { CurrentDatabaseState().query = saved_; }
    SearchIntoSelection(const SearchIntoSelection&) = delete;
    SearchIntoSelection& operator=(const SearchIntoSelection&) = delete;

private:
    QuerySettings saved_;
};

// Accepting with nothing typed leaves the selection as it was, with OK set and no alert. An
// unreadable text empties the selection without a query, and then reaches the same nothing-found
// alert as a search without a match.
void RunIndexedSearch(TableNumber table, const std::vector<QueryLine>& lines, bool unreadable) {
    SetOKVariable(true);
    if (lines.empty()) return;
    if (unreadable) {
        ReplaceSelection(table, Selection());
    } else {
        // Lives only for the query: the process's own settings are back before the alert, and also
        // when RunQuery returns false.
        const SearchIntoSelection into;
        if (!RunQuery(table, lines)) return;
    }
    if (TableStateOf(table).selection.Count() == 0)
        ShowAttentionAlert(GetIndStringCached(kSearchTexts, kNothingFoundItem));
}

}  // namespace

// The dialog runs in the inner block and the search after it, when the window is gone and the
// menus and the port are back. The typed texts are turned into lines before CloseIndexedSearch
// releases them. Only an accepted dialog can change the selection; a cancelled or unopened one
// sets OK to false.
void RunIndexedSearchDialog(TableNumber table) {
    IndexedSearchDialog dialog{.table = table, .fields = &TableFields(table)};
    std::vector<QueryLine> lines;
    bool unreadable = false;
    {
        // Remembers the port before OpenIndexedSearch makes its window the current one, since that
        // window is disposed of before the block ends.
        const ScopedPort previous;
        const DimmedMenuBar dimmed;
        const bool opened = OpenIndexedSearch(dialog);
        if (opened) RunEventLoop(dialog);
        if (dialog.outcome == Outcome::Accepted) lines = SearchLines(dialog, unreadable);
        CloseIndexedSearch(dialog);
        if (!opened) {
            ShowAttentionAlert(GetIndStringCached(kSearchTexts, kNoIndexedFieldItem));
            SetOKVariable(false);
            return;
        }
    }
    if (dialog.outcome == Outcome::Accepted) return RunIndexedSearch(table, lines, unreadable);
    SetOKVariable(false);
}

}  // namespace kz
