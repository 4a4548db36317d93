/*
 * Creates and frees form windows and keeps a register of the live ones, in the order of their
 * creation. NewFormWindow and DisposeFormWindow are what change the register; the lookups by
 * reference, by address and by native window read it. Disposal unregisters the window first, then
 * frees its nested entry window, its entry state, its page state and its panel, and last the
 * record itself.
 */
#include "forms/runtime/windows/form_window.h"

#include <algorithm>
#include <new>
#include <utility>

#include "forms/form_loader.h"
#include "forms/form_window.h"
#include "forms/lists/list_value_cache.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {

namespace {

// Every window between NewFormWindow and DisposeFormWindow. A number from a method is compared
// against these before it is followed, so a closed or made-up window is never read.
std::vector<const FormWindow*>& LiveFormWindows() {
    // Built on the first call, so it is ready however early the first window is made.
    static std::vector<const FormWindow*> windows;
    return windows;
}

// The caller's variable is cleared before the handle is released, so a second call on it does
// nothing.
void DisposeHandle(Handle& handle) {
    if (handle != nullptr) toolbox::DisposeHandle(std::exchange(handle, nullptr));
}

void DisposeEditRecord(TextEditHandle& edit) {
    if (edit != nullptr) toolbox::TextEditDispose(std::exchange(edit, nullptr));
}

void DisposeEntry(FormWindow& window) {
    DisposeEditRecord(window.entryText);
    DisposeEditRecord(window.heldEntryText);
    DisposeHandle(window.entryStyles);
    DisposeHandle(window.undoText);
    ClearValueCell(window.valueCell);
}

void DisposePageState(FormWindow& window) {
    // The areas hold handles and lists that clearing the vector would not release, so each is
    // disposed before the entries are dropped. The query blocks below follow the same order.
    for (IncludedListArea& area : window.includedListAreas) DisposeIncludedListArea(area);
    window.includedListAreas.clear();
    DisposeFormCodeList(window.formCodeList, window.formCodeCount);
    DisposeFormCodeList(window.tableCodeList, window.tableCodeCount);
    DisposeHandle(window.areaControls);
    window.areaControlCount = 0;
    DisposeHandle(window.areaList);
    window.areaCount = 0;
    DisposeListColumnCaches(window.columnCaches);
    DestroyPageControlList(std::exchange(window.hostedControls, nullptr));
    DestroySplitterMoves(std::exchange(window.disposableObject, nullptr));
    for (Ptr& block : window.queryFieldValues) {
        if (block != nullptr) toolbox::DisposePointer(std::exchange(block, nullptr));
    }
    window.queryFieldValues.clear();
}

}  // namespace

// Answers null when memory is short, and nothing is registered then.
FormWindow* NewFormWindow() {
    auto* window = new (std::nothrow) FormWindow;
    if (window != nullptr) LiveFormWindows().push_back(window);
    return window;
}

void DisposeFormWindow(FormWindow* window) {
    if (window == nullptr) return;
    auto& live = LiveFormWindows();
    // Unregistered before anything is freed, so a lookup made during the disposal cannot return a
    // half-freed window.
    live.erase(std::remove(live.begin(), live.end(), window), live.end());
    // The nested window goes through this same function, so it leaves the register too and takes
    // its own nested window with it; the recursion ends at null.
    DisposeFormWindow(std::exchange(window->nestedEntry, nullptr));
    DisposeEntry(*window);
    DisposePageState(*window);
    DisposeFormWindowPanel(*window);
    delete window;
}

void DisposeIncludedListArea(IncludedListArea& area) {
    DisposeFormObjectList(area.rowObjects);
    DisposeFormCodeList(area.listFormCodeList, area.listFormCodeCount);
    DisposeFormCodeList(area.tableCodeList, area.tableCodeCount);
    DisposeListColumnCaches(area.columnCaches);
    // Resetting to the defaults leaves no pointer to what was just freed, so the area can be
    // filled or disposed again.
    area = IncludedListArea{};
}

int32_t FormWindowReference(const FormWindow* window) {
    return Ref32<const FormWindow>(window).Value();
}

// Compares addresses only and does not read through the pointer, so any value may be passed.
bool IsLiveFormWindow(const void* address) {
    if (address == nullptr) return false;
    const auto& live = LiveFormWindows();
    return std::find(live.begin(), live.end(), address) != live.end();
}

FormWindow* FormWindowFromReference(int32_t reference) {
    FormWindow* window = Ref32<FormWindow>::FromValue(reference).Get();
    // The number has only been turned into a pointer so far; nothing is read through it unless the
    // register knows it.
    return IsLiveFormWindow(window) ? window : nullptr;
}

// A copy, so the caller may open or dispose windows while walking it. An entry may be gone by the
// time it is reached; IsLiveFormWindow tells.
std::vector<FormWindow*> LiveFormWindowsSnapshot() {
    std::vector<FormWindow*> windows;
    for (const FormWindow* window : LiveFormWindows()) {
        windows.push_back(const_cast<FormWindow*>(window));
    }
    return windows;
}

FormWindow* FindFormWindowOf(const WindowRecord* window) {
    // Without this test, null would match a form window that has no native window.
    if (window == nullptr) return nullptr;
    const auto& live = LiveFormWindows();
    // Searched from the newest, so when several form windows share a native window the one created
    // last is found.
    for (auto each = live.rbegin(); each != live.rend(); ++each) {
        if ((*each)->window == window) return const_cast<FormWindow*>(*each);
    }
    return nullptr;
}

Handle FormWindowHeader(const FormWindow& window) {
    return window.formObjects;
}

Handle FormWindowFocusObject(const FormWindow& window) {
    return window.entryObject;
}

}  // namespace kz
