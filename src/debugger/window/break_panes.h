// The lists of break points and of catches in the runtime explorer: one row per permanent break
// point (its place and its condition) or per catch (what it catches and its condition). The
// break point list follows every change of the break points; the catch list is rebuilt by its
// own commands. Typing into the condition column sets the condition; typing over a catch replaces
// it by the catch that the text makes. Commands without a selected row do nothing.
//
// Editing and the break point dialog yield; nothing else here does.
#pragma once

#include <cstdint>
#include <vector>

#include "debugger/break_points.h"
#include "debugger/window/row_list_pane.h"

namespace kz {

namespace break_command {
constexpr int32_t kDeleteAll = 12;
constexpr int32_t kDelete = 21;
constexpr int32_t kToggle = 22;
constexpr int32_t kAddCatch = 23;
}  // namespace break_command

// The catch that a new catch row starts as: the catch of a command, by its number.
constexpr int16_t kNewCatchCommand = 41;

// The dialog of the break point: its condition, its skip count (kept within 0 to 1000), whether it
// is disabled and whether it stays. With `noTemporary` it cannot be made to stop once. True when
// the user accepted; false for an id that does not exist or a cancelled dialog, which leaves the
// condition as it was. Yields.
enum class TemporaryChoice : bool { Offered, Refused };
bool EditBreakpoint(int32_t id, TemporaryChoice temporary = TemporaryChoice::Offered);

class DebugListPane : public RowListPane {
public:
    explicit DebugListPane(ContainerPane* parent) : RowListPane(parent) {}

    virtual void ObeyCommand(int32_t command) = 0;
    void Rebuild();

protected:
    int32_t CountShownRows() override { return static_cast<int32_t>(ids_.size()); }
    RowView GetShownRow(int32_t row) override;
    void DeleteSelectedRow() override { ObeyCommand(break_command::kDelete); }
    int32_t SelectedId() const;
    virtual DebugItem* FindItem(int32_t id) const = 0;
    virtual std::vector<int32_t> ListIds() const = 0;

private:
    std::vector<int32_t> ids_;
};

class BreakListPane final : public DebugListPane, private DebugListener {
public:
    explicit BreakListPane(ContainerPane* parent);
    ~BreakListPane() override;

    void ObeyCommand(int32_t command) override;
    void DebugListsChanged(int32_t message) override;
    // The rebuild that a change asked for happens at the next idle time.
    void UpdateContents(int32_t flag) override;

protected:
    DebugItem* FindItem(int32_t id) const override { return FindBreakpoint(id); }
    std::vector<int32_t> ListIds() const override;
    void OpenRow(int32_t row, Column column) override;
    void GetColumnTitles(std::string& first, std::string& second) override;

private:
    bool rebuildPending_ = false;
};

class CatchListPane final : public DebugListPane {
public:
    explicit CatchListPane(ContainerPane* parent);

    void ObeyCommand(int32_t command) override;

protected:
    DebugItem* FindItem(int32_t id) const override { return FindCatch(id); }
    std::vector<int32_t> ListIds() const override;
    void OpenRow(int32_t row, Column column) override;
    void OpenNothing() override { ObeyCommand(break_command::kAddCatch); }
    void GetColumnTitles(std::string& first, std::string& second) override;
};

}  // namespace kz
