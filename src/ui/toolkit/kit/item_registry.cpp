/*
 * Keeps a table from four-character class ids to factory functions, a set of kit measurements, and
 * a few free functions that act on kit windows for other code. The table is filled with the
 * standard classes on first use, and KitWindow looks factories up in it to make an item from an
 * id. InitKitRegistries builds the table early and loads the measurements, which keep their
 * defaults if the resource is missing or too short.
 */
#include "ui/toolkit/kit/item_registry.h"

#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/list_items.h"
#include "ui/toolkit/kit/pixmap_item.h"
#include "ui/toolkit/kit/simple_items.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {
namespace {

constexpr FourCharCode kMetricsType = "CLAC"_code;
constexpr int16_t kMetricsId = 655;
constexpr int32_t kDefaultTreeViewKind = 2;

// Gives each item class with a default constructor a plain function that fits ItemFactory. Classes
// that need constructor arguments use a lambda without captures, which converts to the same
// pointer type.
template <typename Item>
PaneBase* Make() {
    return new Item;
}

void RegisterStandardClasses(ItemClassRegistry& registry) {
    registry.Register("chck"_code, Make<CheckBoxItem>);
    registry.Register("rdio"_code, Make<RadioButtonItem>);
    registry.Register("push"_code, Make<PushButtonItem>);
    registry.Register("sTxt"_code, Make<StaticTextItem>);
    registry.Register("Edit"_code, Make<EditTextItem>);
    registry.Register("PICT"_code, Make<PictureItem>);
    registry.Register("ICON"_code, Make<IconItem>);
    registry.Register("Line"_code, Make<LineItem>);
    registry.Register("Rect"_code, Make<RectItem>);
    registry.Register("PopM"_code, Make<PopupMenuItem>);
    registry.Register("uItm"_code, Make<UserItem>);
    registry.Register("vScr"_code, Make<ScrollBarItem>);
    registry.Register("hScr"_code, Make<ScrollBarItem>);
    registry.Register("List"_code, Make<ListItem>);
    registry.Register("LstM"_code, Make<ListManagerItem>);
    registry.Register("LsTV"_code, []() -> PaneBase* {
        return new ListTreeViewItem(nullptr, kDefaultTreeViewKind, view_flag::kSelectable, false);
    });
    registry.Register("eSEP"_code, Make<SeparatorItem>);
    registry.Register("Pixb"_code, []() -> PaneBase* { return new PixmapItem(0, 0, -1, -1); });
}

KitMetrics& Metrics() {
    static KitMetrics metrics;
    return metrics;
}

}  // namespace

void ItemClassRegistry::Register(FourCharCode classId, ItemFactory factory) {
    entries_.emplace_back(classId, factory);
}

ItemFactory ItemClassRegistry::Lookup(FourCharCode classId) const {
    // Searched from the front, so the earliest registration of an id wins.
    for (const auto& [id, factory] : entries_) {
        if (id == classId) return factory;
    }
    return nullptr;
}

ItemClassRegistry& ItemClasses() {
    // Allocated once and not deleted, so no destructor runs at exit and the reference stays valid
    // until the program ends.
    static ItemClassRegistry* registry = [] {
        auto* made = new ItemClassRegistry;
        RegisterStandardClasses(*made);
        return made;
    }();
    return *registry;
}

const KitMetrics& GetKitMetrics() {
    return Metrics();
}

void InitKitRegistries() {
    static_cast<void>(ItemClasses());
    // Back to the defaults first, so that a missing resource leaves 10, 20 and 80.
    Metrics() = {};
    const Handle resource = toolbox::GetResource(kMetricsType, kMetricsId);
    if (resource == nullptr) return;
    ByteReader reader(HandleBytes(resource));
    // Braces fix the order of evaluation from left to right, so the three reads follow the order
    // of the fields. Parentheses would not guarantee that.
    const KitMetrics read{reader.I16(), reader.I16(), reader.I16()};
    // Taken over as a whole or not at all: a short resource does not leave a mix of read and
    // default values.
    if (reader.Ok()) Metrics() = read;
}

int KitNewScrollBar(KitWindow* window, const Rect& rect, bool active, int16_t minimum,
                    int16_t maximum) {
    int index = -1;
    static_cast<void>(window->NewScrollBar(rect, active, minimum, maximum, index));
    // Turns the zero-based index into an item number: index 0 becomes 1, and the -1 of a failure
    // becomes 0.
    return index + 1;
}

void KitDisposeObject(BaseObject* object) {
    delete object;
}

int32_t KitRunModal(KitWindow* window) {
    return window->GetEventHandler()->RunModal();
}

}  // namespace kz
