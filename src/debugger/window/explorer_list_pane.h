// The list in which the runtime explorer and the watch list show their rows: a tree of explorer
// items (explorer_item.h) with a name and a value each. Every request of a row runs with the
// pane's process made current, so that the rows show that process's variables, selections and
// state; values are computed as rows are drawn.
//
// In watch mode the user adds rows by typing an expression (a double click below the rows),
// types over a row's name to watch another expression, types a new value into the value column
// (a double click on it), and deletes rows. The rows go through the row stream:
//
//   u8 byte order (0 as written here), u8 0, s16 version 5; then per row: u8 1, the item record,
//   u32 the row's flags (kExpanded is honoured on reading); then u8 0.
//
// Refreshing at its period, typing and editing can yield (dialogs and expressions run code).
#pragma once

#include <cstdint>
#include <vector>

#include "debugger/explorer/explorer_rows.h"
#include "debugger/window/row_list_pane.h"
#include "platform/handle.h"

namespace kz {

struct MethodContext;

enum class ExplorerMode : uint8_t { Explorer, Watch };

// The pane's commands.
namespace explorer_command {
constexpr int32_t kDeleteAll = 12;
constexpr int32_t kResetWatchList = 13;
constexpr int32_t kNewExpression = 14;
constexpr int32_t kCollapseAll = 15;
constexpr int32_t kExpandAll = 16;
constexpr int32_t kToggleTypes = 17;
constexpr int32_t kToggleDetails = 18;
constexpr int32_t kToggleIcons = 19;
constexpr int32_t kToggleNameOrder = 20;
constexpr int32_t kToggleAlternativeFormat = 25;
}  // namespace explorer_command

class ExplorerListPane final : public RowListPane {
public:
    ExplorerListPane(ContainerPane* parent, ExplorerMode mode);

    ExplorerRowTree& Rows() { return rows_; }
    uint32_t GetDisplayFlags() const { return flags_; }

    void SetMethodContext(const MethodContext* frame) { frame_ = frame; }
    // 0 for the running process. Collapses every row first.
    void SetPaneProcess(int16_t process);
    int16_t GetPaneProcess() const { return process_; }
    // In ticks; 0 for no periodic refresh.
    void SetRefreshInterval(int32_t ticks) { refreshInterval_ = ticks; }
    int32_t GetRefreshInterval() const { return refreshInterval_; }

    // Every top row's item brings its children up to date, and those that ask for it their own.
    void RefreshRows(bool force);
    // Adds the row of the expression, or selects it when it shows already. False when the text
    // is no code.
    bool InsertExpressionText(std::string_view text);
    // Adds the item's row, or selects it when it shows already. False when there is no row.
    bool InsertItem(const ExplorerItemRef& item);
    // Asks the user for an expression and adds it. Yields.
    void NewExpression();
    void ObeyCommand(int32_t command);

    enum class Which : uint8_t { Selected, TopLevel };
    // A new handle with the rows' stream; null without memory.
    Handle WriteRowsStream(Which which);
    // Takes the handle over and adds the rows of its stream, up to its end, a read failure or an
    // item that only its parent makes.
    void ReadRowsStream(Handle stream);

    // The refresh at the pane's period; rows collapse once the pane's process has ended.
    void UpdateContents(int32_t flag) override;
    bool HandleKey(const KeyEvent& key) override;

    // The process whose state the rows show is there to be asked.
    bool CanAskPaneProcess() const;

protected:
    int32_t CountShownRows() override;
    RowView GetShownRow(int32_t row) override;
    void ToggleRow(int32_t row) override;
    void OpenRow(int32_t row, Column column) override;
    void OpenNothing() override;
    void DeleteSelectedRow() override;
    void GetColumnTitles(std::string& first, std::string& second) override;

private:
    ExplorerContext MakeContext() const;
    const std::vector<ExplorerRowTree::ShownRow>& Shown();
    ExplorerRow ShownRowAt(int32_t row);
    void SelectItemRow(ExplorerRow row);
    void RefreshChildren(ExplorerRow parent, bool force);
    bool EditName(ExplorerRow row);
    bool EditValue(ExplorerRow row);
    void Changed();

    ExplorerRowTree rows_;
    ExplorerMode mode_;
    uint32_t flags_;
    const MethodContext* frame_ = nullptr;
    int32_t refreshInterval_ = 0;
    uint32_t lastRefresh_ = 0;
    int16_t process_ = 0;
    std::vector<ExplorerRowTree::ShownRow> shown_;
    uint64_t shownAt_ = ~uint64_t{0};
};

// Asks the user to type a text, starting from `text`, in the program's small question dialog.
// False when the user cancelled. Yields.
bool AskForText(std::string_view question, std::string& text);

}  // namespace kz
