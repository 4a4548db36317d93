/*
 * Creates and destroys the shared interface services and implements the cursor, tip and scrap
 * objects behind them. CreateInterfaceServices fills the globals, then sets up menus and text
 * panes; DestroyInterfaceServices takes them down starting from the text panes. The cursor manager
 * remembers one id and skips a request that repeats it, while the clipboard holds only type
 * records and leaves the data itself in the Toolbox scrap.
 */
#include "ui/classlib/events/interface_services.h"

#include <optional>

#include "api/engine_bridge.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/tip_controller.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_bar.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz {

namespace {

constexpr FourCharCode kCursorResource = "CURS"_code;
constexpr int32_t kFirstLayerCursor = 1;
constexpr int32_t kLastLayerCursor = 4;

}  // namespace

void CreateInterfaceServices() {
    // The bridge makes its engine resource file again whenever a database opens, so the cursors
    // ask it for the file of the moment.
    TheCursorManager = new CursorManager(nullptr);
    TheTipController = new TipController();
    TheClipboard = new Clipboard();
    CreateMenuIdTable();
    InstallFrameMenuHook();
    InitTextPanes();
}

void DestroyInterfaceServices() {
    ReleaseTextPaneOffscreen();
    RemoveFrameMenuHook();
    FreeMenuGlobals();
    delete TheClipboard;
    TheClipboard = nullptr;
    delete TheTipController;
    TheTipController = nullptr;
    delete TheCursorManager;
    TheCursorManager = nullptr;
}

// --- Cursors

CursorManager::CursorManager(ResourceFile* resources) : resources_(resources) {
    // The id starts as kStartUp, which Install turns into 4, so GetCursorId reports the watch from
    // then on.
    Install();
}

CursorManager::~CursorManager() = default;

ResourceFile* CursorManager::File() const {
    if (resources_ != nullptr) return resources_;
    return TheBridge != nullptr ? TheBridge->GetEngineResourceFile() : nullptr;
}

void CursorManager::SetCursor(int32_t id) {
    if (id == cursorId_) return;
    // Stored before Install, which reads it. After 4, -1, 4 the last call installs the watch
    // again, because -1 replaced the stored id.
    cursorId_ = id;
    if (id != cursor_id::kKeep) Install();
}

void CursorManager::Install() {
    if (cursorId_ == cursor_id::kStartUp) cursorId_ = cursor_id::kWatch;
    const auto unsignedId = static_cast<uint32_t>(cursorId_);
    if (cursorId_ == cursor_id::kArrow) {
        toolbox::SetArrowCursor();
        return;
    }
    if (unsignedId >= kFirstLayerCursor && unsignedId <= kLastLayerCursor) {
        const Cursor* layer = toolbox::GetCursor(cursorId_);
        if (layer != nullptr) {
            toolbox::SetCursor(*layer);
        } else {
            toolbox::SetArrowCursor();
        }
        return;
    }
    // With no file or no bytes this stays empty and the arrow is shown; cursorId_ keeps the
    // requested id, so asking for it again does not retry.
    std::optional<Cursor> cursor;
    if (ResourceFile* file = File()) {
        // Stored in big-endian order, as the layer's own cursors are.
        const ByteVector bytes =
            CopyResourceBytes(*file, kCursorResource, static_cast<int16_t>(cursorId_));
        if (!bytes.empty()) cursor = DecodeCursor(bytes);
    }
    if (cursor) {
        toolbox::SetCursor(*cursor);
        return;
    }
    toolbox::SetArrowCursor();
}

// --- Tips

void TipController::ShowTip(const String& text, Pane& pane, const PanePoint* point) {
    if (TheBridge != nullptr) TheBridge->ShowTip(text, pane, point);
}

// --- The scrap

Clipboard::Clipboard() {
    // Order counts: with both held, TEXT is available type 1 and PICT type 2.
    AddType("TEXT"_code);
    AddType("PICT"_code);
}

void Clipboard::AddType(FourCharCode type) {
    for (TypeRecord& record : types_) {
        if (record.type == type) {
            ++record.count;
            return;
        }
    }
    // Marked unavailable until the next UpdateAvailability, even if the scrap holds the type.
    types_.push_back({type, 1, false});
}

int32_t Clipboard::GetRegistrations(FourCharCode type) const {
    for (const TypeRecord& record : types_) {
        if (record.type == type) return record.count;
    }
    return 0;
}

int32_t Clipboard::UpdateAvailability() {
    int32_t available = 0;
    for (TypeRecord& record : types_) {
        record.available = HasType(record.type);
        if (record.available) ++available;
    }
    return available;
}

FourCharCode Clipboard::GetAvailableType(int32_t n) const {
    for (const TypeRecord& record : types_) {
        // n drops only at available records: with TEXT absent and PICT held, n = 1 gives PICT. An
        // n of 0 goes to -1 and never matches, so the answer is 0.
        if (record.available && --n == 0) return record.type;
    }
    return 0;
}

bool Clipboard::HasType(FourCharCode type) const {
    // A null handle asks for the length alone, so an empty entry counts as absent. This reads the
    // scrap now, not the stored flags.
    return toolbox::GetScrap(nullptr, type) > 0;
}

Handle Clipboard::GetData(FourCharCode type) const {
    const int32_t length = toolbox::GetScrap(nullptr, type);
    if (length <= 0) return nullptr;
    Handle data = toolbox::NewHandle(length);
    if (data == nullptr) return nullptr;
    // The first call gave the size and this one fills the handle; if it fails, the handle is
    // disposed of here, as the caller sees only null.
    if (toolbox::GetScrap(data, type) > 0) return data;
    toolbox::DisposeHandle(data);
    return nullptr;
}

bool Clipboard::PutData(FourCharCode type, const void* data, int32_t length) {
    // Refused before the cast to size_t, which would turn -1 into a huge length; null data is
    // accepted with length 0.
    if (length < 0 || (data == nullptr && length > 0)) return false;
    const ByteSpan bytes(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
    return toolbox::PutScrap(type, bytes) == kNoError;
}

ResultCode Clipboard::Clear() {
    return toolbox::ClearScrap();
}

}  // namespace kz
