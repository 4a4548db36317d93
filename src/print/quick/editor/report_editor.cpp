// The quick report editor's window: the table's fields at the top left, from which fields are
// dragged into the grid or double-clicked into it; the sort order beside them; the total kinds
// and the current column's switches at the right; the grid below. Its menus replace the
// program's while it is open: Report (documents, page set-up, preview and printing), Layout
// (columns and total rows) and Destination.
//
// The definition it works on starts as the table's last quick report in the running process, and
// becomes it again when the editor closes.
#include "print/quick/report_editor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "debugger/structure_hier_list.h"
#include "forms/dialogs/criteria_pane.h"
#include "forms/nodes/form_document.h"
#include "foundation/resources.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "print/print_job.h"
#include "print/quick/editor/headers_dialog.h"
#include "print/quick/editor/report_grid.h"
#include "print/quick/editor/report_sort_list.h"
#include "print/quick/report_document.h"
#include "print/quick/report_run.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/simple_items.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

// 'STR#' 659: the editor's texts.
constexpr int16_t kEditorTexts = 659;
// From here to kDescendingItem the values are entry numbers in that list, counted from 1 as
// GetIndexedString expects, so a change in the list's order must be matched here.
constexpr int16_t kFieldsCaptionItem = 1;
constexpr int16_t kWindowTitleItem = 2;
constexpr int16_t kSortCaptionItem = 3;
constexpr int16_t kTotalsCaptionItem = 4;
constexpr int16_t kColumnCaptionItem = 5;
constexpr int16_t kAutomaticWidthItem = 6;
constexpr int16_t kRepeatValuesItem = 7;
constexpr int16_t kSortItem = 8;
constexpr int16_t kNoSortText = 9;
constexpr int16_t kAscendingItem = 10;
constexpr int16_t kDescendingItem = 11;
// A list of its own, not an entry of kEditorTexts: entry kind + 1 titles the check box of that
// total kind.
constexpr int16_t kTotalKindNames = 135;
// Items of the program's texts: what the hide-or-show command does to the selection.

// The menus, by resource number, and their items.
constexpr int16_t kReportMenu = 331;
constexpr int16_t kLayoutMenu = 332;
constexpr int16_t kDestinationMenu = 856;
constexpr int16_t kFontMenu = 281;
constexpr int16_t kStyleMenu = 282;
// The font menu is made in code, so its title comes from the first entry of this list.
constexpr int16_t kFontMenuTitleList = 70;
namespace style_item {
constexpr int16_t kPlain = 1;
// The faces take items 2 to 6, and an item's distance from kFirstFace is its bit number in the
// look's face: item 4 stands for 1 << 2, or 4.
constexpr int16_t kFirstFace = 2;
constexpr int16_t kLastFace = 6;
// The justifications take items 8 to 11 in the order of the array below. Items 7 and 12 fall
// between the ranges and do nothing.
constexpr int16_t kFirstJustification = 8;
constexpr std::array<ReportJustification, 4> kJustifications = {
    ReportJustification::Default, ReportJustification::Left, ReportJustification::Centre,
    ReportJustification::Right};
// The sizes take consecutive items from here. They must end before kOtherSize, because
// DoStyleCommand tests the listed sizes first and would take item 20 for a listed size otherwise.
constexpr int16_t kFirstSize = 13;
constexpr const auto& kSizes = kListedTextSizes;
constexpr int16_t kOtherSize = 20;
}  // namespace style_item
namespace report_item {
constexpr int16_t kNew = 1;
constexpr int16_t kOpen = 2;
constexpr int16_t kClose = 4;
constexpr int16_t kSave = 5;
constexpr int16_t kSaveAs = 6;
constexpr int16_t kHeadersAndFooters = 8;
constexpr int16_t kPageSetup = 9;
constexpr int16_t kPreview = 11;
constexpr int16_t kPrint = 12;
}  // namespace report_item
namespace layout_item {
constexpr int16_t kInsertColumn = 1;
constexpr int16_t kDeleteColumn = 2;
constexpr int16_t kEditColumn = 3;
constexpr int16_t kAddBreakLevel = 5;
constexpr int16_t kInsertTotalRow = 6;
constexpr int16_t kDeleteTotalRow = 7;
constexpr int16_t kHideOrShow = 9;
constexpr int16_t kPageBreakAfterRow = 10;
}  // namespace layout_item
namespace destination_item {
// ChooseDestination looks destinations up by position, so its array must keep the order of these
// three items.
constexpr int16_t kPrinter = 1;
constexpr int16_t kTextFile = 2;
constexpr int16_t kChart = 3;
}  // namespace destination_item

// Top, left, bottom, right: the window opens 500 high and 800 wide.
constexpr Rect kDefaultPlace{60, 40, 560, 840};
constexpr int kMargin = 10;
constexpr int kCaptionHeight = 16;
// Room for the two lists. The column of five total kinds beside them takes 5 * (18 + 4) = 110 of
// it.
constexpr int kUpperHeight = 150;
constexpr int kSwitchHeight = 18;
constexpr int kSwitchWidth = 130;
constexpr int kFieldListWidth = 200;
constexpr int kSortListWidth = 200;
// Items are made at a placeholder size; Layout gives each its frame.
constexpr int kPlaceholderLength = 100;
constexpr Rect Placeholder(int width) {
    return {0, 0, kPlaceholderLength, width};
}
// The check mark's character code in the system font; MarkDestination passes 0 instead to clear a
// mark.
constexpr uint8_t kCheckMark = 0x12;
constexpr uint8_t kEscapeCharacter = 27;

// Yields a definition that is fit to edit in any case: the kept one if it decodes and its fields
// pass the check, otherwise a fresh one for the table.
QuickReportDefinition LastReportOf(TableNumber table) {
    const ByteVector& kept = TableStateOf(table).quickReport;
    if (!kept.empty()) {
        ResultOr<DecodedQuickReport> decoded = DecodeQuickReport(kept);
        if (decoded.Ok()) {
            // Only the definition is moved out of the decoded result; its version is still read on
            // the next line.
            QuickReportDefinition definition = std::move(decoded.value.definition);
            CheckReportFormulas(definition, decoded.value.version);
            // One failed field check drops the whole kept report, and the editor starts from a
            // fresh definition.
            if (CheckReportFields(definition) == kNoError) return definition;
        }
    }
    return InitQuickReportDefinition(table);
}

// The editor's menus in place of the program's, while it lives. The font menu lists the fonts
// installed now. The process's own bar is not put back when the editor's window, or any other of
// the process's, comes to the front.
class EditorMenus {
public:
    // The bar must be captured before ClearMenuBar empties it, since the destructor restores what
    // was captured here.
    EditorMenus() : saved_(toolbox::GetMenuBar()) {
        toolbox::ClearMenuBar();
        // Inserting before menu 0 appends, so the order of the calls is the order on the bar:
        // Report, Layout, the fonts, the styles, then Destination. That is why the resource menus
        // go in by two loops around the font menu.
        for (const int16_t id : {kReportMenu, kLayoutMenu}) {
            // A menu that cannot be had is left out and the rest still go up, so code that looks
            // one up later tests for null.
            if (MenuHandle menu = toolbox::GetMenu(id)) toolbox::InsertMenu(menu, 0);
        }
        fonts_ = toolbox::NewMenu(kFontMenu, GetIndStringCached(kFontMenuTitleList, 1));
        // Adds one item per font, with the font's name as its text. ChangeFont and AdjustMenus
        // turn that text back into a font number, so the item numbers carry no meaning of their
        // own.
        toolbox::AddResourceMenu(fonts_, "FONT"_code);
        toolbox::InsertMenu(fonts_, 0);
        for (const int16_t id : {kStyleMenu, kDestinationMenu}) {
            if (MenuHandle menu = toolbox::GetMenu(id)) toolbox::InsertMenu(menu, 0);
        }
        toolbox::DrawMenuBar();
    }
    ~EditorMenus() {
        // The bar is emptied first so that it no longer lists the font menu when that menu is
        // disposed of.
        toolbox::ClearMenuBar();
        toolbox::DisposeMenu(fonts_);
        if (saved_ != nullptr) toolbox::SetMenuBar(saved_);
        toolbox::DrawMenuBar();
    }
    EditorMenus(const EditorMenus&) = delete;
    EditorMenus& operator=(const EditorMenus&) = delete;

private:
    // Declared first, so it is made before saved_ captures the bar and goes only after the
    // destructor's body has put the bar back.
    MenuBarDeferral deferral_;
    Handle saved_;
    MenuHandle fonts_ = nullptr;
};

// The window edits the caller's definition in place and shares it with the grid, so there is no
// cancel: whatever is changed stays in the definition. Changes made in the grid or the sort list
// come back through callbacks, and changes made by the menus end in Refresh. Items are deleted
// here only when their attach fails; the pointer is then left null, and users of it test for that.
class QuickReportWindow final : public KitWindow {
public:
    QuickReportWindow(TableNumber table, QuickReportDefinition& definition)
        : table_(table), definition_(definition) {
        sizeLimits_ = {240, 450, 1500, 1500};
    }

    // Whether the user printed or saved the report.
    bool Used() const { return printed_ || saved_; }

    // Nothing is loaded here: the items are built in code by ItemsLoaded.
    ResultCode LoadItems(const Rect& /*portRect*/) override { return kNoError; }
    void ItemsLoaded(const Rect& portRect) override;
    void Layout() override;
    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;
    bool DoMenuCommand(int16_t menu, int16_t item, EventModifiers modifiers) override;
    // Ends the modal run with the same code as the Close command of the Report menu.
    void CloseBoxClicked() override { SetDismissCode(kDismissAccept); }
    // Return and Escape belong to the grid's typing; the editor closes by its menu or close box.
    bool HandleKeyDown(uint8_t character, EventModifiers modifiers) override {
        // Reported as handled, so the kit window's own key handling does not see these two.
        if (character == '\r' || character == kEscapeCharacter) return true;
        return KitWindow::HandleKeyDown(character, modifiers);
    }
    bool IsModalWindow() const override { return false; }
    void AdjustMenus() override;

private:
    void AdjustLayoutMenu();
    void ChangeLook(const ReportLayout::LookChange& change);
    void DoStyleCommand(int16_t item);
    void ChangeFont(int16_t item);
    void ChooseDestination(int16_t item);
    void DoLayoutCommand(int16_t item);
    void DoReportCommand(int16_t item);
    void Save();
    void SaveAs();
    PaneBase* Caption(int16_t item);
    LookItem* Switch(PStringView title, int32_t command);
    void AddFieldList();
    void AddSwitches();
    // False, leaving the window without its grid, when the grid cannot be attached.
    bool AddGrid();
    void AddScrollBars();
    void AddSortList();
    void UpdateButtons();
    void FillSortList();
    void TakeDefinition(QuickReportDefinition taken);
    void RunReport(ReportPreview preview);
    void PageSetup();
    void Refresh();
    void MarkDestination();

    TableNumber table_;
    // Belongs to the editor's record, which must outlive this window. The grid is built on the
    // same object, so a new definition is assigned into it, never put in its place.
    QuickReportDefinition& definition_;
    // Null until AddGrid succeeds. The commands and menu handlers test it first, and the methods
    // they lead to then use it unchecked.
    QuickReportGridPane* grid_ = nullptr;
    CriteriaPane* fields_ = nullptr;
    QuickReportSortList* sortOrder_ = nullptr;
    // In the order fields, sort, totals, column, the order in which Layout places them by index.
    std::array<PaneBase*, 4> captions_{};
    // Indexed like total_kind::kInOrder, and like the titles and commands that AddSwitches gives
    // them.
    std::array<LookItem*, 5> kinds_{};
    LookItem* automaticWidth_ = nullptr;
    LookItem* repeatValues_ = nullptr;
    LookItem* sorted_ = nullptr;
    ScrollBarItem* horizontalBar_ = nullptr;
    ScrollBarItem* verticalBar_ = nullptr;
    // Neither flag is cleared once set, so a later failed print or save does not undo an earlier
    // success.
    bool printed_ = false;
    bool saved_ = false;
};

PaneBase* QuickReportWindow::Caption(int16_t item) {
    int index = -1;
    // Position and width are provisional until Layout runs; the item's index comes back in a
    // variable that is not needed further.
    return NewStaticText({0, 0, kCaptionHeight, kPlaceholderLength}, true,
                         toolbox::GetIndexedString(kEditorTexts, item), nullptr, index);
}

// Makes a check box that sends the given command, or yields null when it cannot be attached.
// Layout and UpdateButtons accept a null switch.
LookItem* QuickReportWindow::Switch(PStringView title, int32_t command) {
    auto* item = new LookItem(LookPart::CheckBox);
    if (item->Attach(this, {0, 0, kSwitchHeight, kSwitchWidth}, PaneActivation::Active, title,
                     nullptr, -1) < 0) {
        delete item;
        return nullptr;
    }
    item->SetCommand(command);
    return item;
}

void QuickReportWindow::ItemsLoaded(const Rect& /*portRect*/) {
    captions_ = {Caption(kFieldsCaptionItem), Caption(kSortCaptionItem),
                 Caption(kTotalsCaptionItem), Caption(kColumnCaptionItem)};
    AddFieldList();
    AddSwitches();
    // Without the grid the rest is skipped, because the scroll bars and the sort list are both
    // built on it. The window then stays without them, and the handlers that need the grid pass to
    // the kit or do nothing.
    if (!AddGrid()) return;
    AddScrollBars();
    AddSortList();
    // The rows and columns are computed before Layout, which ends by updating the scroll bars from
    // the grid, and before the switches and sort lines are filled from it.
    grid_->Recompute();
    Layout();
    UpdateButtons();
    FillSortList();
    MarkDestination();
}

void QuickReportWindow::AddFieldList() {
    fields_ = new CriteriaPane(&TableFields(table_));
    if (fields_->Attach(this, Placeholder(kFieldListWidth), PaneActivation::Active, {}, nullptr,
                        -1) < 0) {
        delete fields_;
        fields_ = nullptr;
        return;
    }
    fields_->Fill(StructureListKind::FieldList, kSortStructureRows | kWithCustomTitles);
    // A field chosen in the list sends this command to the window, where ObeyCommand passes it on
    // to the grid.
    fields_->SetCommand(grid_command::kAddField);
}

void QuickReportWindow::AddSwitches() {
    for (size_t kind = 0; kind < kinds_.size(); ++kind) {
        // Title, command and position run in step: kind 2 takes entry 3 of the names and the
        // command kFirstTotalKind + 2.
        kinds_[kind] =
            Switch(toolbox::GetIndexedString(kTotalKindNames, static_cast<int16_t>(kind + 1)),
                   grid_command::kFirstTotalKind + static_cast<int32_t>(kind));
    }
    automaticWidth_ = Switch(toolbox::GetIndexedString(kEditorTexts, kAutomaticWidthItem),
                             grid_command::kToggleAutomaticWidth);
    repeatValues_ = Switch(toolbox::GetIndexedString(kEditorTexts, kRepeatValuesItem),
                           grid_command::kToggleRepeatValues);
    sorted_ = Switch(toolbox::GetIndexedString(kEditorTexts, kSortItem), grid_command::kSortColumn);
}

bool QuickReportWindow::AddGrid() {
    // The grid calls this to let the switches and the sort list follow it. Both methods return
    // early when their item is still null, so a call before the window is complete does no harm.
    grid_ = new QuickReportGridPane(definition_, [this] {
        UpdateButtons();
        FillSortList();
    });
    if (grid_->Attach(this, Placeholder(kPlaceholderLength), PaneActivation::Active, {}, nullptr,
                      -1) >= 0) {
        return true;
    }
    delete grid_;
    grid_ = nullptr;
    return false;
}

void QuickReportWindow::AddScrollBars() {
    // The bars start with an empty range; the grid sets it when Layout calls UpdateScrollBars.
    int index = -1;
    horizontalBar_ = NewScrollBar({0, 0, kScrollBarWidth, kPlaceholderLength}, true, 0, 0, index);
    verticalBar_ = NewScrollBar(Placeholder(kScrollBarWidth), true, 0, 0, index);
    // The bars are joined to the grid only as a pair, and Layout likewise places them only as a
    // pair.
    if (horizontalBar_ == nullptr || verticalBar_ == nullptr) return;
    // The link runs both ways: a bar needs the grid to scroll it, and the grid needs the bars to
    // set their range and position.
    horizontalBar_->SetTarget(grid_);
    verticalBar_->SetTarget(grid_);
    grid_->SetHorizontalScrollBar(horizontalBar_);
    grid_->SetVerticalScrollBar(verticalBar_);
}

void QuickReportWindow::AddSortList() {
    // The list works on the grid's own layout, so a change of order made there is already in the
    // definition when the callback runs. The grid must then be recomputed before it is redrawn and
    // before the switches and lines are read from it.
    sortOrder_ = new QuickReportSortList(grid_->Layout(), [this] {
        grid_->Recompute();
        grid_->Invalidate();
        UpdateButtons();
        FillSortList();
    });
    if (sortOrder_->Attach(this, Placeholder(kSortListWidth), PaneActivation::Active, {}, nullptr,
                           -1) < 0) {
        delete sortOrder_;
        sortOrder_ = nullptr;
    }
}

// Places the items from the window's present size. The upper part is fixed: captions at 10, lists
// from 30 to 180, and columns starting at 10, 220, 430 and 570. The grid and its bars begin at 190
// and take the rest of the window, less the margin.
void QuickReportWindow::Layout() {
    // There may be no window or grid yet, or no grid at all if its attach failed.
    if (window_ == nullptr || grid_ == nullptr) return;
    const Rect port = window_->portRect;
    const int listTop = kMargin + kCaptionHeight + 4;
    const int upperBottom = listTop + kUpperHeight;
    int left = kMargin;
    // Frames are set without redrawing throughout, since the whole port is invalidated once at the
    // end.
    captions_[0]->SetFrame({kMargin, left, kMargin + kCaptionHeight, left + kFieldListWidth},
                           FrameRedraw::None);
    if (fields_ != nullptr)
        fields_->SetFrame({listTop, left, upperBottom, left + kFieldListWidth}, FrameRedraw::None);
    left += kFieldListWidth + kMargin;
    captions_[1]->SetFrame({kMargin, left, kMargin + kCaptionHeight, left + kSortListWidth},
                           FrameRedraw::None);
    if (sortOrder_ != nullptr) {
        sortOrder_->SetFrame({listTop, left, upperBottom, left + kSortListWidth},
                             FrameRedraw::None);
    }
    left += kSortListWidth + kMargin;
    captions_[2]->SetFrame({kMargin, left, kMargin + kCaptionHeight, left + kSwitchWidth},
                           FrameRedraw::None);
    int top = listTop;
    for (LookItem* kind : kinds_) {
        if (kind != nullptr)
            kind->SetFrame({top, left, top + kSwitchHeight, left + kSwitchWidth},
                           FrameRedraw::None);
        // The place is used up even when the switch is missing, so those below it do not move.
        top += kSwitchHeight + 4;
    }
    left += kSwitchWidth + kMargin;
    captions_[3]->SetFrame({kMargin, left, kMargin + kCaptionHeight, left + kSwitchWidth},
                           FrameRedraw::None);
    top = listTop;
    for (LookItem* item : {automaticWidth_, repeatValues_, sorted_}) {
        if (item != nullptr)
            item->SetFrame({top, left, top + kSwitchHeight, left + kSwitchWidth},
                           FrameRedraw::None);
        top += kSwitchHeight + 4;
    }
    // The bars overlap the grid's frame by a pixel, so that their edges and the grid's meet.
    const Rect area(upperBottom + kMargin, kMargin, port.bottom - kMargin, port.right - kMargin);
    const int barsLeft = area.right - kScrollBarWidth;
    const int barsTop = area.bottom - kScrollBarWidth;
    grid_->SetFrame({area.top, area.left, barsTop + 1, barsLeft + 1}, FrameRedraw::None);
    if (horizontalBar_ != nullptr && verticalBar_ != nullptr) {
        // Each bar stops where the other begins, which leaves the bottom right corner free.
        horizontalBar_->SetFrame({barsTop, area.left, area.bottom, barsLeft + 1},
                                 FrameRedraw::None);
        verticalBar_->SetFrame({area.top, barsLeft, barsTop + 1, area.right}, FrameRedraw::None);
    }
    // The grid's new frame shows a different share of the rows and columns, so the bars must
    // follow.
    grid_->UpdateScrollBars();
    toolbox::InvalidateRect(port);
}

// Sets the switches from the current selection: which of them apply to it, and whether they are
// on.
void QuickReportWindow::UpdateButtons() {
    if (grid_ == nullptr) return;
    const GridSelection selection = grid_->Selection();
    ReportLayout& layout = grid_->Layout();
    // The selection may name no column or one past the last. Later tests lean on this one to stop
    // before calling Column with such a number.
    const bool hasColumn = selection.column >= 1 && selection.column <= layout.ColumnCount();
    // A column has content when it holds a formula or a field; an empty column has nothing to
    // widen, repeat or sort.
    const bool hasContent = hasColumn && (layout.Column(selection.column).IsFormula() ||
                                          layout.Column(selection.column).field != 0);
    const auto set = [](LookItem* item, bool enabled, bool on) {
        if (item == nullptr) return;
        item->SetEnabled(enabled);
        // A switch that does not apply is shown off as well as disabled, whatever value was passed
        // for it.
        item->SetValue(enabled && on ? 1 : 0);
        item->Invalidate();
    };
    set(automaticWidth_, hasContent, hasContent && layout.Column(selection.column).automaticWidth);
    set(repeatValues_, hasContent, hasContent && layout.Column(selection.column).repeatValues);
    set(sorted_, hasContent && ReportLayout::CanSort(layout.Column(selection.column)),
        hasContent && layout.SortEntryOf(selection.column) != 0);
    // Total kinds can be set for one cell of a total row, or for a whole column that exists. A
    // cell in any other row leaves these switches disabled.
    const bool totals = (selection.IsCell() && layout.IsTotalRow(selection.row)) ||
                        (selection.IsColumn() && hasColumn);
    for (size_t kind = 0; kind < kinds_.size(); ++kind) {
        set(kinds_[kind], totals, layout.HasTotalKind(selection, total_kind::kInOrder[kind]));
    }
}

// Writes one line per sort entry: its number, the column's reference, and the word for its
// direction.
void QuickReportWindow::FillSortList() {
    if (sortOrder_ == nullptr) return;
    std::vector<std::string> lines;
    for (int entry = 1; entry <= definition_.SortCount(); ++entry) {
        const QuickReportColumn* column = definition_.SortColumn(entry);
        // An entry without a column is left out but keeps its number: if entry 2 of three has
        // none, the lines are numbered 1 and 3.
        if (column == nullptr) continue;
        // The sign of a stored entry gives the direction, negative for descending. Entries count
        // from 1 and the array from 0.
        const bool descending = definition_.sortEntries[entry - 1] < 0;
        lines.push_back(
            std::to_string(entry) + ". " + ColumnReference(definition_, *column) + " " +
            toolbox::GetIndexedString(kEditorTexts, descending ? kDescendingItem : kAscendingItem)
                .ToString());
    }
    // An unsorted report shows a line saying so instead of an empty list.
    if (lines.empty())
        lines.push_back(toolbox::GetIndexedString(kEditorTexts, kNoSortText).ToString());
    sortOrder_->SetLines(std::move(lines));
}

// Decides who carries out a command. Adding a field goes to the grid whoever sends it, other
// commands only when one of the switches is the source, and the rest goes to the kit window.
bool QuickReportWindow::ObeyCommand(int32_t command, intptr_t value, Listener* source) {
    if (grid_ == nullptr) return KitWindow::ObeyCommand(command, value, source);
    if (command == grid_command::kAddField || command == grid_command::kAddSortedField) {
        return grid_->ObeyCommand(command, value, source);
    }
    const bool fromSwitch = std::ranges::find(kinds_, source) != kinds_.end() ||
                            source == automaticWidth_ || source == repeatValues_ ||
                            source == sorted_;
    if (fromSwitch) return grid_->ObeyCommand(command, value, source);
    return KitWindow::ObeyCommand(command, value, source);
}

// Brings the window into line after the definition was changed from outside the grid. The grid is
// recomputed first because the switches and the sort list read its layout.
void QuickReportWindow::Refresh() {
    grid_->Recompute();
    UpdateButtons();
    FillSortList();
    MarkDestination();
    if (window_ != nullptr) {
        // InvalidateRect works on the current port, so the window's port is made current for the
        // call.
        const ScopedPort port(window_);
        toolbox::InvalidateRect(window_->portRect);
    }
}

void QuickReportWindow::TakeDefinition(QuickReportDefinition taken) {
    // Assigned into the shared object, so the grid and its layout see the new definition without
    // being rebuilt.
    definition_ = std::move(taken);
    // The Destination menu has a single text file item. Left as it was, this value would match
    // none of the items and no destination would be marked.
    if (definition_.destination == ReportDestination::TextFileOfOlderVersions) {
        definition_.destination = ReportDestination::TextFile;
    }
    // The old selection may name rows or columns that the new definition lacks, so it is dropped
    // before anything is computed from it.
    grid_->Select({});
    Refresh();
}

// A preview goes to the printer's pages whatever the destination, and asks nothing.
void QuickReportWindow::RunReport(ReportPreview preview) {
    QuickReportDefinition& definition = definition_;
    const ReportDestination destination = definition.destination;
    const bool always = preview == ReportPreview::Always;
    // The destination is borrowed for the run and put back below whether or not the report was
    // made: with Chart chosen, a preview runs as Printer and the definition returns to Chart.
    if (always) definition.destination = ReportDestination::Printer;
    const bool made = GenerateQuickReport(
        table_, definition, always ? ReportDialogs::Skipped : ReportDialogs::Shown, preview);
    definition.destination = destination;
    if (made) printed_ = true;
    Refresh();
}

// The definition's print record passes through the engine's: stored there, validated, perhaps
// changed in the dialog, then read back and encoded.
void QuickReportWindow::PageSetup() {
    // Nothing has been opened or changed at this point, so there is nothing to release.
    if (OpenPrinting() != kNoError) return;
    StorePrintRecord(definition_.printRecord);
    static_cast<void>(toolbox::ValidatePrintRecord(EnginePrintRecord()));
    // For the other destinations no dialog is shown, but the validated record is still written
    // back.
    if (definition_.destination == ReportDestination::Printer) {
        static_cast<void>(PageSetupDialog(EnginePrintRecord()));
    }
    // Read back before ReleasePrinter, and without regard to the dialog's answer: what the
    // engine's record now holds is what the definition keeps.
    definition_.printRecord = EncodePrintRecord(ReadPrintRecord(EnginePrintRecord()));
    ReleasePrinter();
    Refresh();
}

void QuickReportWindow::MarkDestination() {
    MenuHandle menu = toolbox::GetMenuHandle(kDestinationMenu);
    if (menu == nullptr) return;
    const auto mark = [&](int16_t item, ReportDestination destination) {
        // All three items are set on each call, so the mark of the former destination is cleared
        // along with setting the new one.
        toolbox::SetMenuItemMark(menu, item,
                                 definition_.destination == destination ? kCheckMark : 0);
    };
    mark(destination_item::kPrinter, ReportDestination::Printer);
    mark(destination_item::kTextFile, ReportDestination::TextFile);
    mark(destination_item::kChart, ReportDestination::Chart);
}

// The column commands want a whole column, the total row commands a total row, and hiding a whole
// row or column, whose item says which of the two it does.
void QuickReportWindow::AdjustLayoutMenu() {
    MenuHandle menu = toolbox::GetMenuHandle(kLayoutMenu);
    if (menu == nullptr) return;
    const GridSelection selection = grid_->Selection();
    ReportLayout& layout = grid_->Layout();
    const bool hasColumns = layout.ColumnCount() > 0;
    // IsColumn alone is not enough, as the selected column can lie past the last one.
    const bool column = selection.IsColumn() && selection.column <= layout.ColumnCount();
    const bool totalRow = selection.IsRow() && layout.IsTotalRow(selection.row);
    // The last total row is the grand total. It can be copied, hidden or followed by a page break
    // like the others, but not deleted.
    const bool grandTotal = selection.row == LayoutRowOfTotal(definition_.totalRowCount);
    const auto enable = [menu](int16_t item, bool enabled) {
        if (enabled) {
            toolbox::EnableMenuItem(menu, item);
        } else {
            toolbox::DisableMenuItem(menu, item);
        }
    };
    enable(layout_item::kDeleteColumn, column);
    enable(layout_item::kEditColumn, column);
    enable(layout_item::kAddBreakLevel, hasColumns);
    enable(layout_item::kInsertTotalRow, totalRow && hasColumns);
    enable(layout_item::kDeleteTotalRow, totalRow && !grandTotal);
    enable(layout_item::kHideOrShow, column || selection.IsRow());
    enable(layout_item::kPageBreakAfterRow, totalRow);
    // The item names what the command will do next: it reads as show when the selection is hidden,
    // and as hide otherwise.
    toolbox::SetMenuItemText(
        menu, layout_item::kHideOrShow,
        GetIndStringCached(kProgramTextsList, layout.IsHidden(selection) ? kShowItem : kHideItem));
}

void QuickReportWindow::ChangeLook(const ReportLayout::LookChange& change) {
    grid_->Layout().ChangeLook(grid_->Selection(), change);
    Refresh();
}

// Plain and the faces, the justifications, then the sizes.
void QuickReportWindow::DoStyleCommand(int16_t item) {
    using Part = ReportLayout::LookChange::Part;
    using namespace style_item;
    const GridSelection selection = grid_->Selection();
    // Null for a whole row or column, which has no single look; the code below then treats faces
    // as off and the size as the default.
    const ReportTextLook* look = grid_->Layout().SelectionLook(selection);
    if (item == kPlain) return ChangeLook({.part = Part::Plain});
    if (item >= kFirstFace && item <= kLastFace) {
        const auto bit = static_cast<int16_t>(1 << (item - kFirstFace));
        // For a cell the item toggles: a face that is on is turned off. With no single look the
        // face is always turned on, across the whole selection.
        const bool checked = look != nullptr && (look->face & bit) != 0;
        return ChangeLook({.part = Part::FaceBit, .value = bit, .on = !checked});
    }
    // Negative for items before the range, hence the lower bound in the test. Item 10 gives 2,
    // Centre; item 12 gives 4, which is past the end, and falls through.
    const int justification = item - kFirstJustification;
    if (justification >= 0 && justification < std::ssize(kJustifications)) {
        return ChangeLook({.part = Part::Justification,
                           .value = static_cast<int16_t>(kJustifications[justification])});
    }
    const int size = item - kFirstSize;
    if (size >= 0 && size < std::ssize(kSizes)) {
        return ChangeLook({.part = Part::Size, .value = kSizes[size]});
    }
    if (item == kOtherSize) {
        const int32_t chosen =
            ChooseAnotherSize(look != nullptr ? look->size : kApplicationFontSize);
        // Zero or less from the size dialog leaves the look unchanged.
        if (chosen > 0) ChangeLook({.part = Part::Size, .value = static_cast<int16_t>(chosen)});
    }
}

// The selection's font, faces, justification and size are checked; a whole row or column checks
// nothing.
void QuickReportWindow::AdjustMenus() {
    using namespace style_item;
    if (grid_ == nullptr) return;
    const GridSelection selection = grid_->Selection();
    const ReportTextLook* look = grid_->Layout().SelectionLook(selection);
    const ReportJustification* justification = grid_->Layout().SelectionJustification(selection);
    if (MenuHandle fonts = toolbox::GetMenuHandle(kFontMenu)) {
        for (int item = 1; item <= toolbox::CountMenuItems(fonts); ++item) {
            // Fonts are compared by number, since that is what the look stores; the name in the
            // menu has to be looked up for it.
            toolbox::CheckMenuItem(
                fonts, item,
                look != nullptr &&
                    toolbox::GetFontNumber(toolbox::GetMenuItemText(fonts, item)) == look->font);
        }
    }
    AdjustLayoutMenu();
    MenuHandle styles = toolbox::GetMenuHandle(kStyleMenu);
    if (styles == nullptr) return;
    // Plain is the absence of face bits, so it is checked only when none is set.
    toolbox::CheckMenuItem(styles, kPlain, look != nullptr && look->face == 0);
    for (int16_t item = kFirstFace; item <= kLastFace; ++item) {
        toolbox::CheckMenuItem(styles, item,
                               look != nullptr && (look->face & (1 << (item - kFirstFace))) != 0);
    }
    for (size_t index = 0; index < kJustifications.size(); ++index) {
        toolbox::CheckMenuItem(
            styles, kFirstJustification + static_cast<int>(index),
            justification != nullptr && *justification == kJustifications[index]);
    }
    // Serves the other-size item below, which is checked when the cell has a size the menu does
    // not list.
    const auto listed = look != nullptr ? std::ranges::find(kSizes, look->size) : kSizes.end();
    for (size_t index = 0; index < kSizes.size(); ++index) {
        toolbox::CheckMenuItem(styles, kFirstSize + static_cast<int>(index),
                               look != nullptr && look->size == kSizes[index]);
    }
    toolbox::CheckMenuItem(styles, kOtherSize, look != nullptr && listed == kSizes.end());
}

// The editor's five menus are handled here, and other menus go to the kit window.
bool QuickReportWindow::DoMenuCommand(int16_t menu, int16_t item, EventModifiers modifiers) {
    if (grid_ == nullptr) return KitWindow::DoMenuCommand(menu, item, modifiers);
    switch (menu) {
        case kFontMenu: ChangeFont(item); return true;
        case kStyleMenu: DoStyleCommand(item); return true;
        case kDestinationMenu: ChooseDestination(item); return true;
        case kLayoutMenu: DoLayoutCommand(item); return true;
        case kReportMenu: DoReportCommand(item); return true;
        default: return KitWindow::DoMenuCommand(menu, item, modifiers);
    }
}

void QuickReportWindow::ChangeFont(int16_t item) {
    const int16_t font =
        toolbox::GetFontNumber(toolbox::GetMenuItemText(toolbox::GetMenuHandle(kFontMenu), item));
    ChangeLook({.part = ReportLayout::LookChange::Part::Font, .value = font});
}

void QuickReportWindow::ChooseDestination(int16_t item) {
    constexpr ReportDestination kByItem[] = {ReportDestination::Printer,
                                             ReportDestination::TextFile, ReportDestination::Chart};
    // An item outside the three leaves the destination as it is.
    if (item >= 1 && item <= std::ssize(kByItem)) definition_.destination = kByItem[item - 1];
    Refresh();
}

void QuickReportWindow::DoLayoutCommand(int16_t item) {
    using namespace grid_command;
    // The menu's wording and the grid's commands differ: adding a break level makes a new total
    // row, while inserting a total row copies the selected one.
    constexpr std::pair<int16_t, int32_t> kCommands[] = {
        {layout_item::kInsertColumn, kInsertColumn},
        {layout_item::kDeleteColumn, kDeleteColumn},
        {layout_item::kEditColumn, kEditColumn},
        {layout_item::kAddBreakLevel, kNewTotalRow},
        {layout_item::kInsertTotalRow, kCopyTotalRow},
        {layout_item::kDeleteTotalRow, kDeleteTotalRow},
        {layout_item::kHideOrShow, kToggleHidden},
        {layout_item::kPageBreakAfterRow, kPageBreakAfterRow},
    };
    for (const auto& [menuItem, command] : kCommands) {
        // Sent straight to the grid. The window's own ObeyCommand would pass it to the kit,
        // because the source is not one of the switches.
        if (menuItem == item) static_cast<void>(grid_->ObeyCommand(command, 0, this));
    }
}

void QuickReportWindow::DoReportCommand(int16_t item) {
    switch (item) {
        case report_item::kNew: TakeDefinition(InitQuickReportDefinition(table_)); break;
        case report_item::kOpen: {
            // The document is read into a separate definition, so a load that fails or is given up
            // leaves the one being edited untouched.
            QuickReportDefinition loaded = InitQuickReportDefinition(table_);
            if (LoadQuickReport({}, loaded)) TakeDefinition(std::move(loaded));
            break;
        }
        case report_item::kClose: SetDismissCode(kDismissAccept); break;
        case report_item::kSave: Save(); break;
        case report_item::kSaveAs: SaveAs(); break;
        case report_item::kHeadersAndFooters:
            // The dialog works on the definition itself, so the window is refreshed after it
            // closes, even on a cancel.
            RunHeadersAndFootersDialog(definition_);
            Refresh();
            break;
        case report_item::kPageSetup: PageSetup(); break;
        case report_item::kPreview: RunReport(ReportPreview::Always); break;
        case report_item::kPrint: RunReport(ReportPreview::IfProcessAsks); break;
        default: break;
    }
}

// A failed save forgets the document's name and folder, so the next save asks for them.
void QuickReportWindow::Save() {
    if (SaveQuickReport(definition_)) {
        saved_ = true;
        return;
    }
    definition_.documentName.Clear();
    definition_.documentFolder = kDefaultVolume;
}

// The definition takes the new name only once saved under it.
void QuickReportWindow::SaveAs() {
    // Working on a copy keeps the present name and folder if the save fails; clearing them in the
    // copy makes the save ask for new ones.
    QuickReportDefinition copy = definition_;
    copy.documentName.Clear();
    copy.documentFolder = kDefaultVolume;
    if (!SaveQuickReport(copy)) return;
    definition_ = std::move(copy);
    saved_ = true;
}

// What the editor holds while its window is open, and what it gives back when it closes.
struct QuickReportEditorRecord {
    explicit QuickReportEditorRecord(TableNumber shown)
        : table(shown), definition(LastReportOf(shown)) {}

    TableNumber table;
    QuickReportDefinition definition;
    // Present only while the editor is up; emplace puts the menus on the bar and reset restores
    // the former bar.
    std::optional<EditorMenus> menus;
    WindowPtr savedWindow = nullptr;
    WindowPtr window = nullptr;
    std::unique_ptr<QuickReportWindow> editor;
};

// Puts up the editor's menus and its window, with the table's last report. False, with the menus
// as they were, when the window could not be made.
bool OpenQuickReportEditor(QuickReportEditorRecord& record) {
    record.menus.emplace();
    // Taken before the new window is made, which goes in front of the others and would be the
    // answer afterwards.
    record.savedWindow = toolbox::FrontWindow();
    record.window = toolbox::NewColorWindow(
        nullptr, kDefaultPlace, toolbox::GetIndexedString(kEditorTexts, kWindowTitleItem),
        WindowShown::Yes, kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    if (record.window != nullptr) {
        record.editor = std::make_unique<QuickReportWindow>(record.table, record.definition);
        if (record.editor->AttachWindow(record.window) == kNoError) return true;
        // The editor is attached to the window, so it goes first.
        record.editor.reset();
        toolbox::DisposeWindow(record.window);
        // CloseQuickReportEditor also runs after a failed opening; the null keeps it from
        // disposing of the window a second time.
        record.window = nullptr;
    }
    record.menus.reset();
    return false;
}

// Takes the window and the menus down, brings back the window that was in front, and keeps the
// definition as the table's last report.
void CloseQuickReportEditor(QuickReportEditorRecord& record) {
    record.editor.reset();
    if (record.window != nullptr) toolbox::DisposeWindow(record.window);
    if (record.savedWindow != nullptr) toolbox::SelectWindow(record.savedWindow);
    record.menus.reset();
    // Done on every close, including one after a failed opening, when the definition is still the
    // one LastReportOf gave.
    TableStateOf(record.table).quickReport = EncodeQuickReport(record.definition);
}

}  // namespace

bool RunQuickReportEditor(TableNumber table) {
    // Tested before the record is built, since its constructor already looks up the table's state.
    if (!IsTableNumber(table)) return false;
    QuickReportEditorRecord record(table);
    bool used = false;
    if (OpenQuickReportEditor(record)) {
        // Runs until a dismiss code is set, by the Close command or the close box. The result is
        // not needed, as changes are kept either way.
        static_cast<void>(KitRunModal(record.editor.get()));
        // Must be read before the close below, which destroys the editor.
        used = record.editor->Used();
    }
    CloseQuickReportEditor(record);
    return used;
}

}  // namespace kz
