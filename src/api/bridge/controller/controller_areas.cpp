// What a controller's dialog holds besides its variables: the panes of its plug-in areas and the
// procedure through which the engine reaches them, its key table, and its popup menus.
#include <memory>

#include "api/bridge/controller/controller_calls.h"
#include "api/plugin_areas.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/win32/menus.h"
#include "ui/classlib/commands/command_resources.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

// Area palettes
// ------------------------------------------------------------------------------------

void FormController::RemoveAreaPane(Pane* pane) {
    areaPanes_.RemoveObject(pane, RemovedObjects::Keep);
}

namespace {

// The live controller that holds the pane, else null.
FormController* HolderOf(const BaseObject* pane) {
    if (pane == nullptr || LiveControllers == nullptr) return nullptr;
    for (BaseObject* live : *LiveControllers) {
        auto* controller = static_cast<FormController*>(live);
        if (controller->HoldsAreaPane(pane)) return controller;
    }
    return nullptr;
}

}  // namespace

// The reference is the engine's copy of an address of ours: it names a palette only while some
// live controller still holds it.
FloatingPalette* FindAreaPane(int32_t reference) {
    if (reference == 0) return nullptr;
    auto* object = static_cast<BaseObject*>(Ref32<void>::FromValue(reference).Get());
    return HolderOf(object) != nullptr ? static_cast<FloatingPalette*>(object) : nullptr;
}

namespace {

// The controller of the dialog whose window is the current port.
FormController* ControllerOfCurrentPort() {
    BridgeCall call;
    call->number2 = BridgeCall::AddressValue(toolbox::GetPort());
    call.Send(KZEpDialogFromWindow);
    return FindFormController(call->number1);
}

bool IsAreaLoad(int16_t what) {
    return what == KZAreaInitialise || what == kAreaInitialisationEvent;
}

// Keeps the class library's resources current while the pane handles the area.
class ClassResourcesCurrent {
public:
    ClassResourcesCurrent() : file_(ApplicationResources) {
        if (file_ != nullptr) file_->MakeCurrent();
    }
    ~ClassResourcesCurrent() {
        if (file_ != nullptr) file_->RestoreCurrent();
    }
    ClassResourcesCurrent(const ClassResourcesCurrent&) = delete;
    ClassResourcesCurrent& operator=(const ClassResourcesCurrent&) = delete;

private:
    ResourceFile* file_;
};

}  // namespace

// The engine hands the area in the packages' layout; the palette reads the engine's event, with
// the area's rectangle in it, and its answers go back into the package event.
void AreaProcedure(int32_t* reference, uint8_t* name, KZRect* rect, KZAreaEvent* event) {
    if (event == nullptr || reference == nullptr) return;
    const ClassResourcesCurrent resources;
    Text255 area;
    if (name != nullptr) area.SetPascal(PStringView::At(name));
    AreaEvent engineEvent;
    FromPackageEvent(*event, engineEvent);
    if (rect != nullptr) engineEvent.area = Rect(rect->top, rect->left, rect->bottom, rect->right);
    BaseObject* slot = nullptr;
    PaletteAreaEvent record{&engineEvent, &area, &slot};
    FloatingPalette* palette = nullptr;
    if (IsAreaLoad(event->what)) {
        const ScopedPort kept;
        if (FormController* controller = ControllerOfCurrentPort())
            palette = controller->CreateAreaPane(area, record);
        if (palette != nullptr) *reference = BridgeCall::AddressValue(palette);
    } else {
        palette = FindAreaPane(*reference);
    }
    if (palette == nullptr) return;
    palette->HandleAreaEvent(record);
    *event = ToPackageEvent(engineEvent);
    if (event->what == KZAreaRelease) {
        *reference = 0;
        if (FormController* holder = HolderOf(palette)) holder->RemoveAreaPane(palette);
        delete palette;
    }
}

// Keys
// -----------------------------------------------------------------------------------------------

void FormController::LoadKeyTable(ResourceFile& file, int16_t id) {
    LoadKeyCommands(keyTable_, file, id);
}

KeyCommand* FormController::FindKeyEntry(int32_t key) const {
    for (BaseObject* entry : keyTable_) {
        auto* command = static_cast<KeyCommand*>(entry);
        if (command->GetCommandId() == key) return command;
    }
    return nullptr;
}

// Popup menus
// ----------------------------------------------------------------------------------------

namespace {

// Answers the item chosen, which is what a dialog's popup asks for, besides sending its command,
// and shows one item checked.
class ControllerMenu final : public ResourceMenu {
public:
    ControllerMenu(Pane* owner, GdiPort* port, int32_t commandId, ResourceFile* file,
                   int16_t menuId, int16_t marked)
        : ResourceMenu(owner, port, commandId, file, menuId), marked_(marked) {}

    void BuildNative(GdiPort* port, bool popup) override {
        ResourceMenu::BuildNative(port, popup);
        win32::Menu* native = GetNativeMenu();
        if (native == nullptr || marked_ < 1) return;
        for (int position = 0; position < win32::GetMenuItemCount(native); ++position) {
            win32::MenuItem* item = win32::GetMenuItem(native, position);
            const MenuIdEntry* id = MenuIdEntry::Lookup(item->id);
            if (item->id != 0 && id != nullptr && id->GetMenu() == this &&
                id->GetItem() == marked_) {
                item->checked = true;
            }
        }
    }
    int32_t Choose(int16_t item) override {
        chosen_ = item;
        static_cast<void>(ResourceMenu::Choose(item));
        return item;
    }
    int16_t GetChosen() const { return chosen_; }

private:
    int16_t marked_;
    int16_t chosen_ = 0;
};

}  // namespace

int32_t FormController::PopupMenuAt(int16_t menuId, int32_t commandId, int32_t x, int32_t y,
                                    const char* object, int16_t marked) {
    std::unique_ptr<ControllerMenu> menu;
    {
        BitmapPort port;
        menu = std::make_unique<ControllerMenu>(owner_, &port, commandId, ApplicationResources,
                                                menuId, marked);
    }
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetWindowRect(left, top, width, height);
    int32_t h = left + x, v = top + y;
    if (object != nullptr) {
        int32_t objectLeft = 0, objectTop = 0, objectWidth = 0, objectHeight = 0;
        GetObjectRect(object, objectLeft, objectTop, objectWidth, objectHeight);
        h += objectLeft;
        v += objectTop;
    }
    static_cast<void>(menu->TrackPopup(h, v));
    return menu->GetChosen();
}

}  // namespace kz
