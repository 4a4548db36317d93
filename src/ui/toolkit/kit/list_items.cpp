#include "ui/toolkit/kit/list_items.h"

#include <algorithm>
#include <vector>

#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {
namespace {

constexpr int kListBarRoom = 16;
constexpr int16_t kListFont = 1;
constexpr int16_t kListSize = 10;
constexpr uint8_t kKitListFlags = 0x80;

struct ListDefinitionEntry {
    int16_t number = 0;
    ListDefinition definition = nullptr;
    int16_t users = 0;
};

std::vector<ListDefinitionEntry>& ListDefinitions() {
    static std::vector<ListDefinitionEntry> table;
    return table;
}

auto FindDefinition(int16_t number) {
    auto& table = ListDefinitions();
    return std::ranges::find(table, number, &ListDefinitionEntry::number);
}

}  // namespace

void RegisterListDefinition(int16_t number, ListDefinition definition) {
    if (const auto entry = FindDefinition(number); entry != ListDefinitions().end()) {
        ++entry->users;
        return;
    }
    if (number != 0) TbInstallDefProc(number, definition);
    ListDefinitions().push_back({number, definition, 1});
}

void ReleaseListDefinition(int16_t number) {
    const auto entry = FindDefinition(number);
    if (entry == ListDefinitions().end()) return;
    if (entry->users > 1) {
        --entry->users;
        return;
    }
    if (number != 0) TbInstallDefProc(number, nullptr);
    ListDefinitions().erase(entry);
}

int ListDefinitionUseCount(int16_t number) {
    const auto entry = FindDefinition(number);
    return entry != ListDefinitions().end() ? entry->users : 0;
}

ListManagerItem::~ListManagerItem() {
    TbLDispose(list_);
    ReleaseListDefinition(definitionNumber_);
}

bool ListManagerItem::InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) {
    return CreateList(0, nullptr);
}

bool ListManagerItem::CreateList(int16_t definitionNumber, ListDefinition definition) {
    RegisterListDefinition(definitionNumber, definition);
    definitionNumber_ = definitionNumber;
    ScopedPort port(GetWindowPort());
    TbTextFont(kListFont);
    TbTextSize(kListSize);
    TbTextFace(kPlainFace);
    const FontInfo font = TbGetFontInfo();
    Rect view = frame_;
    view.right = static_cast<int16_t>(view.right - kListBarRoom);
    const Point cell{static_cast<int16_t>(font.ascent + font.descent + font.leading + 4),
                     static_cast<int16_t>(view.Width())};
    list_ = TbLNew(view, cell, definitionNumber, GetWindowPort());
    if (list_ == nullptr) return false;
    (*list_)->listFlags = kKitListFlags;
    (*list_)->referenceValue = Ref32<ListManagerItem>(this).Value();
    return true;
}

void ListManagerItem::DrawSelf() {
    if (WindowPtr window = GetWindowPort()) TbLUpdate(window->visibleRegion, list_);
}

void ListManagerItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease) return;
    if ((modifiers & kControlKey) != 0) return ContextClick(point);
    if (TbLClick(point, list_)) DoubleClicked(point, modifiers);
}

void ListManagerItem::SetFrame(const Rect& rect, bool redraw) {
    if (rect == frame_) return;
    PaneBase::SetFrame(rect, redraw);
    if (list_ == nullptr) return;
    TbLSetDrawingMode(false, list_);
    ListRecord& record = **list_;
    record.viewRect = frame_;
    record.viewRect.right = static_cast<int16_t>(record.viewRect.right - kListBarRoom);
    record.cellSize.h = static_cast<int16_t>(frame_.Width() - kListBarRoom);
    TbLSize(record.viewRect.Width(), record.viewRect.Height(), list_);
    TbLSetDrawingMode(true, list_);
    if (redraw) DrawSelf();
}

bool ListManagerItem::GetNativeRegion(Region& region) {
    region = Region(frame_);
    return true;
}

void ListManagerItem::SetWindowActive(bool active) {
    TbLActivate(active, list_);
}

}  // namespace kz
