// classlib.click and classlib.key: the time from a click on a check box, or a key typed into a
// text field, to the moment the screen presents the change, in a window of the class library's
// controls against the same window made of the dialog kit's items.
//
// Each interaction is queued as the host would queue it, handed through the event loop of its
// side until no event is left, and ends with the refresh that presents the screen; an interaction
// whose refresh presents nothing breaks the digest. The screen is the desktop in memory, so the
// time is what the engine spends, without the host's copy to the display.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "bench/benchmark.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_order.h"
#include "platform/check.h"
#include "platform/desktop/compositor.h"
#include "platform/desktop/input.h"
#include "platform/toolbox/dialog_format.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/resources/resource_flipper.h"
#include "shell/resources/swap_templates.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/text/plain_text_pane.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz::bench {
namespace {

constexpr int kInteractions = 400;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Both windows: a check box and, below it, a text field, at the same places in the same window.
constexpr Rect kWindowBounds{100, 100, 260, 420};
constexpr Rect kBoxFrame{10, 10, 30, 150};
constexpr Rect kFieldFrame{50, 10, 72, 250};
constexpr int32_t kBoxCommand = 10;
constexpr int32_t kFieldCommand = 11;
constexpr int16_t kResourceId = 1;
constexpr int16_t kItemListId = 400;

// The layouts' sizes and the offset of the check box's title.
constexpr size_t kCheckBoxSize = 55;
constexpr size_t kFieldSize = 56;
constexpr size_t kTitleOffset = 20;

Point Middle(const Rect& rect) {
    return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
            static_cast<int16_t>((rect.left + rect.right) / 2)};
}

Point GlobalOf(WindowPtr window, Point local) {
    const ScopedPort port(window);
    return toolbox::LocalToGlobal(local);
}

void QueueClick(Point where) {
    ScriptInput({.kind = InputKind::MouseMove, .where = where});
    ScriptInput({.kind = InputKind::ButtonDown, .where = where, .key = VirtualKey::LeftButton});
    ScriptInput({.kind = InputKind::MouseMove, .where = where});
    ScriptInput({.kind = InputKind::ButtonUp, .where = where, .key = VirtualKey::LeftButton});
}

// A letter of the alphabet in turn.
void QueueLetter(int n) {
    const auto key = static_cast<VirtualKey>('A' + n % 26);
    ScriptInput({.kind = InputKind::KeyDown, .key = key});
    ScriptInput({.kind = InputKind::Text, .character = static_cast<char32_t>('a' + n % 26)});
    ScriptInput({.kind = InputKind::KeyUp, .key = key});
}

using Dispatch = std::function<void(const EventRecord&)>;

// Hands every event, the idle one included, to the side until nothing is queued, then presents:
// answers whether the refresh showed anything.
bool HandUntilPresented(const Dispatch& dispatch) {
    EventRecord event;
    bool got = false;
    do {
        got = toolbox::GetNextEvent(kEveryEvent, event);
        dispatch(event);
    } while (got || IsInputPending());
    return !RefreshScreen().IsEmpty();
}

enum class Interaction { Click, Key };

// The timed part of either side: the interactions, each to its present. The digest counts the
// presents that showed something, then takes the check box's value and the field's length.
Run Interact(Interaction interaction, Point target, const Dispatch& dispatch,
             const std::function<uint64_t()>& state) {
    // What opening the window left to draw is not part of the work.
    static_cast<void>(HandUntilPresented(dispatch));
    return Timed([&] {
        uint64_t shown = 0;
        for (int n = 0; n < kInteractions; ++n) {
            if (interaction == Interaction::Click)
                QueueClick(target);
            else
                QueueLetter(n);
            if (HandUntilPresented(dispatch)) ++shown;
        }
        return shown * 100'000 + state();
    });
}

// --- The class library's side

class Bytes {
public:
    explicit Bytes(size_t size) : bytes_(size, 0) {}
    Bytes& Long(size_t at, int32_t value) {
        StoreInteger(bytes_.data() + at, value, kNativeOrder);
        return *this;
    }
    Bytes& Place(int32_t command, const Rect& frame) {
        return Long(0, command)
            .Long(4, frame.left)
            .Long(8, frame.top)
            .Long(12, frame.Width())
            .Long(16, frame.Height());
    }
    Bytes& Title(size_t at, std::string_view text) {
        bytes_.at(at) = static_cast<uint8_t>(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            bytes_.at(at + 1 + i) = static_cast<uint8_t>(text[i]);
        return *this;
    }
    const ByteVector& Get() const { return bytes_; }

private:
    ByteVector bytes_;
};

class ControlsWindow final : public NativeControlPane {
public:
    explicit ControlsWindow(ResourceFile& file)
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, WindowFeatures{}),
          commands_(nullptr, 0) {
        commands_.AddCommand(kBoxCommand, Text255("Option"));
        commands_.AddCommand(kFieldCommand, Text255("Name"));
        MoveTo(kWindowBounds.left, kWindowBounds.top);
        ResizeTo(kWindowBounds.Width(), kWindowBounds.Height());
        GdiPort* port = GetPort();
        box = new CheckBoxControl(this, port, &file, kResourceId, 0);
        field = new EditControl(this, port, &file, kResourceId, 0);
        if (port != nullptr) ReleasePort();
        SetShown(true);
    }
    ~ControlsWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code > 0) return true;
        return NativeControlPane::HandleMessage(sender, code, data);
    }

    Point GlobalMiddleOf(const Pane& pane) const {
        int32_t h = 0;
        int32_t v = 0;
        pane.GetScreenOrigin(h, v);
        return {static_cast<int16_t>(v + pane.GetHeight() / 2),
                static_cast<int16_t>(h + pane.GetWidth() / 2)};
    }
    uint64_t State() const {
        const PlainTextPane* editor = field->GetEditor();
        const int length = editor != nullptr ? (**editor->GetTextEdit()).length : 0;
        return static_cast<uint64_t>(commands_.GetAt(kBoxCommand)->GetLong()) * 1000 +
               static_cast<uint64_t>(length);
    }

    CheckBoxControl* box = nullptr;
    EditControl* field = nullptr;

private:
    CommandTable commands_;
};

class ClassLibrarySide {
public:
    ClassLibrarySide()
        : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        Add("XCHK"_code,
            Bytes(kCheckBoxSize).Place(kBoxCommand, kBoxFrame).Title(kTitleOffset, "Option"));
        Add("XEDT"_code, Bytes(kFieldSize).Place(kFieldCommand, kFieldFrame));
        CreateMenuIdTable();
    }
    ~ClassLibrarySide() {
        FreeMenuGlobals();
        HandleManager::DisposeHandle(image_);
    }

    Run Measure(Interaction interaction) {
        ControlsWindow window(file_);
        const Dispatch dispatch = [](const EventRecord& event) {
            static_cast<void>(ClassLibraryEventLoop(event));
        };
        if (interaction == Interaction::Key) {
            QueueClick(window.GlobalMiddleOf(*window.field));
            static_cast<void>(HandUntilPresented(dispatch));
        }
        const Point target = window.GlobalMiddleOf(*window.box);
        return Interact(interaction, target, dispatch, [&] { return window.State(); });
    }

private:
    void Add(FourCharCode type, const Bytes& bytes) {
        static_cast<void>(file_.AddResource(type, kResourceId, nullptr, bytes.Get().data(),
                                            static_cast<int32_t>(bytes.Get().size())));
    }

    Handle image_;
    PackedResourceFile file_;
};

// --- The dialog kit's side

class KitSide {
public:
    KitSide() {
        const std::filesystem::path folder = ScratchFolder() / "kit";
        std::filesystem::create_directories(folder);
        if (SetDefaultFolder(folder) != kNoError) Fatal("cannot enter the scratch folder");
        toolbox::CreateResourceFile("kit.rsrc");
        file_ = toolbox::OpenResourceFile("kit.rsrc");
        using enum DialogItemType;
        const DialogItemList items = {
            {CheckBox, kBoxFrame, "Option"},
            {EditText, kFieldFrame, ""},
        };
        toolbox::AddResource(NewHandleFrom(EncodeDialogItems(items)), "DITL"_code, kItemListId);
    }
    ~KitSide() { toolbox::CloseResourceFile(file_); }

    Run Measure(Interaction interaction) {
        ItemsWindow window;
        WindowPtr shown =
            toolbox::NewColorWindow(nullptr, kWindowBounds, "Kit", WindowShown::Yes,
                                    kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
        if (window.AttachWindow(shown) != kNoError) Fatal("the kit found no items");
        const Dispatch dispatch = [&window](const EventRecord& event) {
            window.DispatchToHandler(event.what == EventKind::Null ? nullptr : &event);
        };
        if (interaction == Interaction::Key) {
            QueueClick(GlobalOf(shown, Middle(kFieldFrame)));
            static_cast<void>(HandUntilPresented(dispatch));
        }
        const auto state = [&window] {
            const auto* field = static_cast<const EditTextItem*>(window.GetItem(2));
            const int length = (**field->GetEditRecord()).length;
            return static_cast<uint64_t>(window.GetItemValueByNumber(1)) * 1000 +
                   static_cast<uint64_t>(length);
        };
        Run run = Interact(interaction, GlobalOf(shown, Middle(kBoxFrame)), dispatch, state);
        toolbox::DisposeWindow(shown);
        return run;
    }

private:
    class ItemsWindow final : public KitWindow {
    public:
        int16_t GetResourceId() const override { return kItemListId; }
        bool IsModalWindow() const override { return false; }
    };

    ResourceFileRef file_ = kNoResourceFile;
};

void StartDesktop() {
    ScratchFolder();
    if (!ResizeScreen(kScreenWidth, kScreenHeight)) Fatal("no memory for the screen");
    toolbox::InitializeWindows();
    toolbox::InitializeMenus();
    if (OpenProgramResourceFile() != kNoError) Fatal("the program's resources are missing");
    InstallResourceFlipper(ResourceFlipper, ResourceTypeTable());
    if (LoadSwapTemplates(0) != kNoError) Fatal("the program's resources are damaged");
    InitKitRegistries();
    InitLookRegistry();
    StartInterfaceDrawing();
}

void RunCases() {
    SystemServices system;
    TheSystem = &system;
    system.EnumerateFonts();
    {
        ClassLibrarySide classLibrary;
        KitSide kit;
        for (const auto& [name, interaction] : {std::pair{"classlib.click", Interaction::Click},
                                                {"classlib.key", Interaction::Key}}) {
            Compare(name, {"classlib", [&] { return classLibrary.Measure(interaction); }},
                    {"kit", [&] { return kit.Measure(interaction); }});
        }
    }
    TheSystem = nullptr;
}

}  // namespace
}  // namespace kz::bench

int main() {
    kz::bench::StartDesktop();
    kz::bench::RunCases();
    kz::StopInterfaceDrawing();
    kz::ShutdownLookRegistry();
    kz::toolbox::ShutdownLayer();
}
