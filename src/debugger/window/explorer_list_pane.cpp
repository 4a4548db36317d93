/*
 * Lists a tree of explorer items for the base class, opens, edits and deletes them, and writes and
 * reads them as a stream. Control comes in through the base class's hooks and ObeyCommand, and
 * Changed() reports altered rows back. Indexes from the base class become tree rows through a
 * cached list that is rebuilt when the tree's change count has moved. Work on items mostly runs
 * inside a ProcessSwitcher for process_, which is closed before a dialog opens because a dialog
 * yields.
 */
#include "debugger/window/explorer_list_pane.h"

#include <cstdlib>

#include "api/bridge/controller/form_controller.h"
#include "debugger/explorer/category_items.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/explorer/value_items.h"
#include "debugger/stream_steps.h"
#include "foundation/swap_stream.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "ui/classlib/commands/key_event.h"

namespace kz {

namespace {

constexpr uint8_t kMoreRows = 1;
constexpr uint8_t kEndOfRows = 0;

// The small question dialog of the program's resources, with the text to start from.
class TextQuestion final : public FormController {
public:
    // text_ refers to the caller's string, which must outlive the dialog; the answer is written
    // into it during validation.
    TextQuestion(std::string_view question, std::string& text)
        : FormController(nullptr, "xp_Ask"), question_(question), text_(text) {}

    bool OnLoad() override {
        SetString("vMessage", Text255(question_, TextEncoding::Mac));
        SetString("vAnswer", Text255(text_, TextEncoding::Mac));
        return true;
    }
    bool ValidateObjectB(const String& /*object*/, int16_t /*page*/) override {
        Text255 answer;
        GetString("vAnswer", answer);
        text_ = answer.ToBytes();
        return true;
    }

private:
    std::string question_;
    std::string& text_;
};

}  // namespace

bool AskForText(std::string_view question, std::string& text) {
    TextQuestion dialog(question, text);
    return dialog.DoModal(0) == 1;
}

// The tree gets a callback instead of a context, so later changes of frame_ or flags_ reach it by
// themselves. rows_ is initialised before both, hence the callback must not run while the tree is
// being constructed.
ExplorerListPane::ExplorerListPane(ContainerPane* parent, ExplorerMode mode)
    : RowListPane(parent),
      rows_([this] { return MakeContext(); }),
      mode_(mode),
      flags_(display_flag::kIcons | (mode == ExplorerMode::Watch ? display_flag::kWatchMode : 0)),
      process_(static_cast<int16_t>(CurrentProcess->number)) {}

ExplorerContext ExplorerListPane::MakeContext() const {
    return {frame_, flags_};
}

bool ExplorerListPane::CanAskPaneProcess() const {
    return process_ == 0 || FindLiveProcess(process_) != nullptr;
}

void ExplorerListPane::SetPaneProcess(int16_t process) {
    {
        // The old rows collapse while their own process is current, so this block has to end
        // before process_ changes.
        const ProcessSwitcher inPane(process_);
        for (ExplorerRow row = rows_.FirstChildRow(kTopLevel); row != kNoExplorerRow;
             row = rows_.NextSiblingRow(row)) {
            if (rows_.IsRowExpanded(row)) rows_.CollapseRow(row);
        }
    }
    process_ = process != 0 ? process : static_cast<int16_t>(CurrentProcess->number);
    // The method context belonged to the former process; rows do without one until
    // SetMethodContext is called again.
    frame_ = nullptr;
    Changed();
}

void ExplorerListPane::Changed() {
    RowsChanged();
}

// Rows ------------------------------------------------------------------------------------------

const std::vector<ExplorerRowTree::ShownRow>& ExplorerListPane::Shown() {
    // Drawing many rows costs one walk of the tree, as the list is rebuilt after a change alone.
    // shownAt_ starts at the largest 64-bit value, which makes the first call build it. Positions
    // in the returned list do not hold across a change of the tree.
    if (shownAt_ != rows_.ChangeCount()) {
        shown_ = rows_.ShownRows();
        shownAt_ = rows_.ChangeCount();
    }
    return shown_;
}

// An index outside the list gives kNoExplorerRow, so callers can pass a selection unchecked. With
// three rows shown, 2 is the last row, while 3 and -1 give none.
ExplorerRow ExplorerListPane::ShownRowAt(int32_t row) {
    const auto& shown = Shown();
    return row >= 0 && static_cast<size_t>(row) < shown.size() ? shown[row].row : kNoExplorerRow;
}

int32_t ExplorerListPane::CountShownRows() {
    return static_cast<int32_t>(Shown().size());
}

RowListPane::RowView ExplorerListPane::GetShownRow(int32_t index) {
    const ExplorerRowTree::ShownRow shown = Shown().at(static_cast<size_t>(index));
    RowView view{.depth = shown.depth};
    const uint32_t flags = rows_.RowFlags(shown.row);
    if ((flags & row_flag::kHasChildren) != 0)
        view.opener = (flags & row_flag::kExpanded) != 0 ? Opener::Open : Opener::Closed;
    // Depth and opener come from the tree alone, so a row whose process has ended still takes its
    // place, with empty texts.
    if (!CanAskPaneProcess()) return view;
    const ProcessSwitcher inPane(process_);
    ExplorerItem* item = rows_.RowItem(shown.row);
    ExplorerContext context = MakeContext();
    // A row marked kPlainTexts ignores the pane's display flags. kQuoteTexts joins after the name
    // is computed, so it affects the value and not the name.
    if ((flags & row_flag::kPlainTexts) != 0) context.flags = 0;
    view.first = item->GetNameText(context);
    context.flags |= display_flag::kQuoteTexts;
    view.second = item->GetValueText(context);
    return view;
}

void ExplorerListPane::ToggleRow(int32_t index) {
    const ExplorerRow row = ShownRowAt(index);
    if (row == kNoExplorerRow) return;
    if (rows_.IsRowExpanded(row)) {
        const ProcessSwitcher inPane(process_);
        rows_.CollapseRow(row);
    } else if (CanAskPaneProcess()) {
        const ProcessSwitcher inPane(process_);
        rows_.ExpandRow(row);
    }
    Changed();
}

// SelectRow takes an index in the shown list, not a tree row. The ancestors are expanded first so
// that the row has a place in that list when it is searched.
void ExplorerListPane::SelectItemRow(ExplorerRow row) {
    for (ExplorerRow parent = rows_.ParentRow(row); parent != kTopLevel && parent != kNoExplorerRow;
         parent = rows_.ParentRow(parent)) {
        rows_.ExpandRow(parent);
    }
    const auto& shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].row == row) SelectRow(static_cast<int32_t>(i));
    }
}

// Walks depth first. Refresh is handed the tree and can change it, so the item is held by a
// reference meanwhile. Its result decides whether the walk goes down to the row's children.
void ExplorerListPane::RefreshChildren(ExplorerRow parent, bool force) {
    for (ExplorerRow row = rows_.FirstChildRow(parent); row != kNoExplorerRow;
         row = rows_.NextSiblingRow(row)) {
        const ExplorerItemRef item(rows_.RowItem(row));
        if (item->Refresh(rows_, row, force) && rows_.FirstChildRow(row) != kNoExplorerRow)
            RefreshChildren(row, force);
    }
}

void ExplorerListPane::RefreshRows(bool force) {
    if (!CanAskPaneProcess()) return;
    {
        const ProcessSwitcher inPane(process_);
        RefreshChildren(kTopLevel, force);
    }
    Changed();
}

void ExplorerListPane::UpdateContents(int32_t flag) {
    RowListPane::UpdateContents(flag);
    if (refreshInterval_ <= 0) return;
    const uint32_t now = toolbox::TickCount();
    // The difference is taken in 64 bits and without its sign, so a tick counter that has wrapped
    // to a small number counts as due. With an interval of 60 and a last refresh at 1000, tick
    // 1060 is too early and 1061 refreshes.
    if (std::abs(static_cast<int64_t>(now) - lastRefresh_) <= refreshInterval_) return;
    // Noted before the refresh, which can yield: a call that arrives meanwhile finds the period
    // not yet over.
    lastRefresh_ = now;
    if (!CanAskPaneProcess()) {
        ObeyCommand(explorer_command::kCollapseAll);
        return;
    }
    RefreshRows(false);
}

// Typing ----------------------------------------------------------------------------------------

bool ExplorerListPane::InsertExpressionText(std::string_view text) {
    if (!CanAskPaneProcess()) return false;
    ExplorerItemRef item;
    {
        const ProcessSwitcher inPane(process_);
        item = MakeItemFromText(nullptr, text);
    }
    return item && InsertItem(item);
}

bool ExplorerListPane::InsertItem(const ExplorerItemRef& item) {
    if (!item || !CanAskPaneProcess()) return false;
    ExplorerRow row = kNoExplorerRow;
    {
        const ProcessSwitcher inPane(process_);
        row = FindOrInsertItem(rows_, item);
    }
    // The base class hears of the new rows before it is given an index among them.
    Changed();
    SelectItemRow(row);
    return row != kNoExplorerRow;
}

void ExplorerListPane::NewExpression() {
    std::string text;
    if (!AskForText(ProgramText(explorer_text::kWatchTitle), text) || text.empty()) return;
    static_cast<void>(InsertExpressionText(text));
}

void ExplorerListPane::OpenNothing() {
    if (mode_ == ExplorerMode::Watch) NewExpression();
}

// The result tells whether the request was dealt with, not whether the name changed: a cancelled
// dialog or unusable text gives true as well, which keeps OpenRow from expanding the row.
bool ExplorerListPane::EditName(ExplorerRow row) {
    ExplorerItem* item = rows_.RowItem(row);
    if (mode_ != ExplorerMode::Watch || item->IsNameLocked() || !item->CanEditName() ||
        rows_.FirstChildRow(row) != kNoExplorerRow || rows_.ParentRow(row) != kTopLevel) {
        return false;
    }
    std::string text = item->GetNameText({});
    if (!AskForText(ProgramText(explorer_text::kWatchTitle), text) || !CanAskPaneProcess())
        return true;
    const ProcessSwitcher inPane(process_);
    ExplorerItemRef replacement = MakeItemFromText(nullptr, text);
    if (!replacement) return true;
    // The old row marks the position of the new one, so it goes after the insertion; a failed
    // insertion leaves it in place.
    const ExplorerRow added = rows_.InsertItemRow(kTopLevel, row, replacement);
    if (added != kNoExplorerRow) rows_.DeleteRow(row);
    return true;
}

// Works in two switched stretches with the dialog between them, so the pane's process is not kept
// current while the user types. That process may end meanwhile and is therefore asked for again
// before the value is set. False means that the value cannot be edited, and OpenRow may then
// expand the row.
bool ExplorerListPane::EditValue(ExplorerRow row) {
    const ExplorerItemRef item(rows_.RowItem(row));
    std::string text;
    {
        if (!CanAskPaneProcess()) return false;
        const ProcessSwitcher inPane(process_);
        if (!item->CanEditValue(MakeContext())) return false;
        text = item->GetValueText(MakeContext());
    }
    if (!AskForText(item->GetNameText(MakeContext()), text) || !CanAskPaneProcess()) return true;
    const ProcessSwitcher inPane(process_);
    static_cast<void>(item->SetValueFromText(text, MakeContext()));
    return true;
}

void ExplorerListPane::OpenRow(int32_t index, Column column) {
    const ExplorerRow row = ShownRowAt(index);
    if (row == kNoExplorerRow) return;
    const bool done = column == Column::Second ? EditValue(row) : EditName(row);
    // `done` is tested first, because EditName may have deleted `row` and put another in its
    // place.
    if (!done && rows_.FirstChildRow(row) == kNoExplorerRow &&
        (rows_.RowFlags(row) & row_flag::kHasChildren) != 0) {
        ToggleRow(index);
    }
    Changed();
}

void ExplorerListPane::DeleteSelectedRow() {
    const ExplorerRow row = ShownRowAt(GetSelectedRow());
    if (mode_ != ExplorerMode::Watch || row == kNoExplorerRow) return;
    rows_.DeleteRow(row);
    Changed();
}

bool ExplorerListPane::HandleKey(const KeyEvent& key) {
    return RowListPane::HandleKey(key);
}

void ExplorerListPane::GetColumnTitles(std::string& first, std::string& second) {
    first = ProgramText(explorer_text::kWatchTitle);
    second.clear();
}

// Commands --------------------------------------------------------------------------------------

void ExplorerListPane::ObeyCommand(int32_t command) {
    using namespace explorer_command;
    const bool watch = mode_ == ExplorerMode::Watch;
    const ProcessSwitcher inPane(process_);
    switch (command) {
        case kDeleteAll:
            if (watch) rows_.DeleteAllRows();
            break;
        case kResetWatchList: ResetWatchList(rows_); break;
        case kCollapseAll:
            for (ExplorerRow row = rows_.FirstChildRow(kTopLevel); row != kNoExplorerRow;
                 row = rows_.NextSiblingRow(row)) {
                if (rows_.IsRowExpanded(row)) rows_.CollapseRow(row);
            }
            break;
        case kExpandAll:
            for (ExplorerRow row = rows_.FirstChildRow(kTopLevel); row != kNoExplorerRow;
                 row = rows_.NextSiblingRow(row)) {
                rows_.ExpandRow(row);
            }
            break;
        // Exclusive or flips the one bit; the next MakeContext() passes the new flags to the
        // items.
        case kToggleTypes: flags_ ^= display_flag::kTypes; break;
        case kToggleDetails: flags_ ^= display_flag::kDetails; break;
        case kToggleIcons: flags_ ^= display_flag::kIcons; break;
        case kToggleNameOrder: flags_ ^= display_flag::kSortByName; break;
        case kToggleAlternativeFormat: flags_ ^= display_flag::kAlternativeFormat; break;
        default: break;
    }
    Changed();
}

// The row stream --------------------------------------------------------------------------------

Handle ExplorerListPane::WriteRowsStream(Which which) {
    MemorySwapStream stream;
    ResultCode status = stream.WriteHeader();
    // Writes one row and leaves the outcome in `status`, which both branches below test before
    // they write.
    const auto writeRow = [&](ExplorerRow row) {
        const uint32_t flags = rows_.RowFlags(row);
        status = ChainSteps(
            stream.Write(&kMoreRows, 1),
            [&] { return WriteExplorerItem(*rows_.RowItem(row), stream); },
            [&] { return stream.PutLong(static_cast<int32_t>(flags)); });
    };
    if (which == Which::Selected) {
        const ExplorerRow row = ShownRowAt(GetSelectedRow());
        if (row != kNoExplorerRow && status == 0) writeRow(row);
    } else {
        for (ExplorerRow row = rows_.FirstChildRow(kTopLevel); row != kNoExplorerRow && status == 0;
             row = rows_.NextSiblingRow(row)) {
            writeRow(row);
        }
    }
    if (status == 0)
        DiscardResult(stream.Write(&kEndOfRows, 1),
                      "a stream cut short ends at its last whole row");
    return stream.DetachBuffer();
}

void ExplorerListPane::ReadRowsStream(Handle handle) {
    MemorySwapStream stream;
    stream.SetBuffer(handle);
    if (stream.ReadHeader() != 0) {
        toolbox::DisposeHandle(stream.DetachBuffer());
        return;
    }
    const ProcessSwitcher inPane(process_);
    for (;;) {
        uint8_t more = kEndOfRows;
        // An end mark, any other byte and a failed read end the loop alike; rows added before that
        // stay.
        if (stream.Read(&more, 1) != 0 || more != kMoreRows) break;
        ExplorerItemRef item = ReadExplorerItem(stream);
        int32_t flags = 0;
        if (!item || stream.GetLong(flags) != 0) break;
        // An item already in the tree is found instead of added, so reading the same stream twice
        // does not double its row. Of the stored flags, kExpanded alone is used.
        const ExplorerRow row = FindOrInsertItem(rows_, item);
        if (row != kNoExplorerRow && (flags & row_flag::kExpanded) != 0) rows_.ExpandRow(row);
    }
    toolbox::DisposeHandle(stream.DetachBuffer());
    Changed();
}

}  // namespace kz
