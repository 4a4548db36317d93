// A root pane for tests: it answers command look-ups from its own table and hands the focus
// messages to its own chain, as a window pane does.
#pragma once

#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/panes/container_pane.h"

namespace kz::test {

class TestRoot final : public ContainerPane {
public:
    TestRoot() : ContainerPane(nullptr), commands(nullptr, 0), target(this) { StoreSize(200, 100); }
    ~TestRoot() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands.GetAt(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (target.HandleMessage(sender, code, data)) return true;
        if (code == message::kMayShowTip) return mayShowTips;
        if (code > 0) sentCommands.push_back(code);
        return false;
    }
    NamedCommand* Add(int32_t id, const char* name) {
        Text255 text;
        text.SetCText(name);
        return commands.AddCommand(id, text);
    }

    CommandTable commands;
    CommandTarget target;
    std::vector<int32_t> sentCommands;
    bool mayShowTips = true;
};

// Records the clicks it gets and may take the focus.
class ClickPane final : public Pane {
public:
    ClickPane(ContainerPane* parent, int32_t h, int32_t v, int32_t width, int32_t height)
        : Pane(parent, nullptr) {
        MoveTo(h, v);
        ResizeTo(width, height);
    }
    void Click(const PanePoint& point) override { clicks.push_back({point.GetH(), point.GetV()}); }
    bool CanLoseFocus() override { return mayLoseFocus; }

    std::vector<std::pair<int32_t, int32_t>> clicks;
    bool mayLoseFocus = true;
};

// Counts how often its command marked it dirty.
class CountingControl final : public Control {
public:
    CountingControl(ContainerPane* parent, int32_t id) : Control(parent, id) {}
    void MarkDirty(Redraw redraw) override {
        ++marks;
        Control::MarkDirty(redraw);
    }
    int marks = 0;
};

}  // namespace kz::test
