// The lists of break points and of catches in the runtime explorer: one row per permanent break
// point (its place and its condition) or per catch (what it catches and its condition). The
// break point list follows every change of the break points; the catch list is rebuilt by its
// own commands. Typing into the condition column sets the condition; typing over a catch replaces
// it by the catch that the text makes. Commands without a selected row do nothing. A row shows the
// icon of its break point or catch, and a click on the icon turns it off or on again; a context
// click chooses the row under it and offers the list's commands in a menu:
//
//   break points  menu 857: delete all, turn on or off
//   catches       menu 858: new catch, delete all, turn on or off, and the built-in commands by
//                 theme, where choosing one adds the catch of that command
//
// Editing and the break point dialog yield; nothing else here does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "debugger/break_points.h"
#include "debugger/window/row_list_pane.h"
#include "ui/classlib/commands/command_table.h"

namespace kz {

class GdiPort;
class ResourceMenu;

namespace break_command {
constexpr int32_t kDeleteAll = 12;
constexpr int32_t kDelete = 21;
constexpr int32_t kToggle = 22;
constexpr int32_t kAddCatch = 23;
// Sent with the number of the built-in command chosen from the catch list's menu.
constexpr int32_t kCatchCommand = 25;
}  // namespace break_command

constexpr int16_t kBreakListMenu = 857;
constexpr int16_t kCatchListMenu = 858;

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
    explicit DebugListPane(ContainerPane* parent);

    virtual void ObeyCommand(int32_t command) = 0;
    void Rebuild();
    // Chooses the row under the point, then pops up the list's menu. Yields while it is up.
    void ContextClick(const PanePoint& point) override;
    // The list's menu, owned by the pane; null without the program's resources. Deleting and
    // turning off or on are dimmed while there is nothing for them to act on.
    std::unique_ptr<ResourceMenu> MakeMenu(GdiPort* port);
    // The menu's commands, which it sends to the pane.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // The list's own commands first, which its menu's items stand for.
    NamedCommand* GetCommandAt(int32_t commandId) override;

protected:
    int32_t CountShownRows() override { return static_cast<int32_t>(ids_.size()); }
    RowView GetShownRow(int32_t row) override;
    void DeleteSelectedRow() override { ObeyCommand(break_command::kDelete); }
    void IconClicked(int32_t /*row*/) override { ObeyCommand(break_command::kToggle); }
    int32_t SelectedId() const;
    virtual int16_t MenuId() const = 0;
    virtual DebugItem* FindItem(int32_t id) const = 0;
    virtual std::vector<int32_t> ListIds() const = 0;
    // Entries of the list's own after those of its menu's resource.
    virtual void AddMenuEntries(ResourceMenu& /*menu*/, GdiPort* /*port*/) {}

private:
    void DimCommandsThatCannotAct();

    std::vector<int32_t> ids_;
    CommandTable commands_{nullptr, 0};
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
    int16_t MenuId() const override { return kBreakListMenu; }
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
    // A command chosen from the menu's list of them.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;

protected:
    DebugItem* FindItem(int32_t id) const override { return FindCatch(id); }
    int16_t MenuId() const override { return kCatchListMenu; }
    std::vector<int32_t> ListIds() const override;
    void OpenRow(int32_t row, Column column) override;
    void OpenNothing() override { ObeyCommand(break_command::kAddCatch); }
    void GetColumnTitles(std::string& first, std::string& second) override;
    void AddMenuEntries(ResourceMenu& menu, GdiPort* port) override;

private:
    // Adds the catch, then chooses its row.
    void AddCatchOf(int16_t command);
};

}  // namespace kz
