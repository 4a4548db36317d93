// A form controller's popup menus: built from the application's menu resources with the owner's
// commands, popped up for a scripted user, answering the item chosen and checking the marked one.
#include <gtest/gtest.h>

#include <memory>

#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "platform/scope_guard.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz::test {
namespace {

constexpr int16_t kMenuId = 400;
constexpr int32_t kFirst = 40, kSecond = 41, kThird = 42;

// The engine as far as a controller that is never opened asks it.
void QuietEngine(int32_t selector, EntryParamBlock* block) {
    if (-selector == KZEpDialogNew) block->number1 = 1;
}

// The pane that owns the controller, whose commands the menu's items are.
class OwnerWindow final : public NativeControlPane {
public:
    OwnerWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, WindowFeatures{}),
          commands_(nullptr, 0) {
        MoveTo(100, 100);
        ResizeTo(300, 200);
        for (const int32_t id : {kFirst, kSecond, kThird})
            commands_.AddCommand(id, Text255("Item"));
        SetShown(true);
    }
    ~OwnerWindow() override { Dispose(); }
    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        return code > 0 || NativeControlPane::HandleMessage(sender, code, data);
    }

private:
    CommandTable commands_;
};

class ControllerMenus : public DesktopTest {
protected:
    ControllerMenus()
        : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        UseProgramResources();
        InitLookRegistry();
        CreateMenuIdTable();
        MenuResource menu{.title = "Choices"};
        for (const int32_t id : {kFirst, kSecond, kThird})
            menu.items.push_back({.text = "Choice", .commandId = id, .kind = menu_kind::kText});
        const ByteVector bytes = WriteMenuResource(menu, kNativeOrder);
        EXPECT_EQ(file_.AddResource("XMNU"_code, kMenuId, nullptr, bytes.data(),
                                    static_cast<int32_t>(bytes.size())),
                  kMenuId);
        owner = std::make_unique<OwnerWindow>();
    }
    ~ControllerMenus() override {
        owner.reset();
        FreeMenuGlobals();
        ShutdownLookRegistry();
        HandleManager::DisposeHandle(image_);
    }

    std::unique_ptr<OwnerWindow> owner;

private:
    Handle image_;
    PackedResourceFile file_;
    ScopedValue<EngineEntryPoint> callback_{EngineCallback, &QuietEngine};
    EngineBridge bridge_{&QuietEngine};
    ScopedValue<EngineBridge*> theBridge_{TheBridge, &bridge_};
    ScopedValue<ResourceFile*> resources_{ApplicationResources, &file_};
};

// The same choice twice, the second time with the second item marked: only the mark differs.
TEST_F(ControllerMenus, APopupAnswersTheItemChosenAndChecksTheMarkedOne) {
    FormController controller(owner.get(), "Choices");
    controller.MoveWindow(200, 150, 300, 200);
    Image unmarked;
    bool marked = false;
    for (const int16_t mark : {0, 2}) {
        user::HitKey(VirtualKey::Down);
        user::HitKey(VirtualKey::Down);
        user::Then([&, mark] {
            if (mark == 0) {
                unmarked = CaptureScreen();
            } else {
                marked = !ChangedSince(unmarked).IsEmpty();
            }
        });
        user::HitKey(VirtualKey::Return);
        EXPECT_EQ(controller.PopupMenuAt(kMenuId, 0, 20, 10, nullptr, mark), 2) << mark;
    }
    EXPECT_TRUE(marked);
}

}  // namespace
}  // namespace kz::test
