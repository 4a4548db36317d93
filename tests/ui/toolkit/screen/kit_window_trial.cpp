// A kit window, for a test to drive on a real display: a field of text, a three-state check box, a
// user item that takes the focus, and two panes on either side of a separator.
//
// It tells what happens on standard output, one line at a time, points in the layer's global
// coordinates:
//   item NAME H V                  the middle of an item: field, box, separator
//   state FOCUS VALUE LEFT RIGHT   the focus item's number, the box's value, and the right edge of
//                                  the left pane and the left edge of the right one; after changes
//   text TEXT                      after the field changed
//   dismiss CODE                   when a modal loop ends
//   ready                          once the window is shown and input is awaited
// It runs the window's modal loop twice and ends with 0, or with 2 without a display.
#include <cstdio>
#include <string>

#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/slot_desktop.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/simple_items.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {
namespace {

constexpr Rect kWindowBounds{80, 60, 400, 480};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string MiddleOf(const Rect& rect) {
    const Point global =
        toolbox::LocalToGlobal({static_cast<int16_t>((rect.top + rect.bottom) / 2),
                                static_cast<int16_t>((rect.left + rect.right) / 2)});
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

class TrialWindow : public KitWindow {
public:
    // Its items are made here rather than read from a list.
    ResultCode LoadItems(const Rect& /*portRect*/) override { return 0; }

    void ItemsLoaded(const Rect& /*portRect*/) override {
        int index = -1;
        field = static_cast<EditTextItem*>(NewEditText({20, 20, 36, 260}, true, nullptr, index));
        box = new LookItem(LookPart::CheckBox);
        static_cast<void>(box->Attach(this, {50, 20, 70, 220}, PaneActivation::Active,
                                      "Three states", nullptr, -1));
        box->GetLookMessage().flags |= look_flag::kMixedState;
        static_cast<void>(NewUserItem({80, 20, 100, 220}, true, nullptr, index));
        left = NewRect({120, 10, 300, 200}, true, nullptr, index);
        right = NewRect({120, 205, 300, 410}, true, nullptr, index);
        separator = new SeparatorItem;
        static_cast<void>(
            separator->Attach(this, {120, 200, 300, 220}, PaneActivation::Active, {}, nullptr, -1));
    }

    void Layout() override {
        if (separator == nullptr) return;
        const Rect s = separator->GetFrame();
        left->SetFrame({120, 10, 300, s.left}, FrameRedraw::None);
        right->SetFrame({120, s.right, 300, 410}, FrameRedraw::None);
    }

    // Told once a round of the modal loop, after the events of the round.
    void Idle() override {
        KitWindow::Idle();
        Report();
    }

    void Report() {
        const PaneBase* focus = GetFocusItem();
        const std::string state =
            "state " + std::to_string(focus != nullptr ? focus->GetIndex() + 1 : 0) + " " +
            std::to_string(box->GetValue()) + " " + std::to_string(left->GetFrame().right) + " " +
            std::to_string(right->GetFrame().left);
        if (state != lastState) Say(state);
        lastState = state;
        const std::string text(EditedText(field->GetEditRecord()));
        if (text != lastText) Say("text " + text);
        lastText = text;
        if (!announced) Say("ready");
        announced = true;
    }

    EditTextItem* field = nullptr;
    LookItem* box = nullptr;
    PaneBase* left = nullptr;
    PaneBase* right = nullptr;
    SeparatorItem* separator = nullptr;
    std::string lastState;
    std::string lastText;
    bool announced = false;
};

int Run() {
    static_cast<void>(toolbox::InitializeLayer({}));
    if (!ShowOwnDesktop("Kit trial")) return 2;
    static_cast<void>(OpenProgramResourceFile());
    // The modal loop waits through the scheduler, which serves the main loop once a desktop is
    // attached.
    DesktopIsAttached = true;
    {
        TrialWindow window;
        WindowPtr toolboxWindow =
            toolbox::NewColorWindow(nullptr, kWindowBounds, "Kit", WindowShown::Yes,
                                    kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
        static_cast<void>(window.AttachWindow(toolboxWindow));
        {
            const ScopedPort port(toolboxWindow);
            Say("item field " + MiddleOf(window.field->GetFrame()));
            Say("item box " + MiddleOf({50, 20, 70, 40}));
            Say("item separator " + MiddleOf(window.separator->GetFrame()));
        }
        for (int round = 0; round < 2; ++round) {
            window.SetDismissCode(0);
            Say("dismiss " + std::to_string(KitRunModal(&window)));
        }
    }
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
