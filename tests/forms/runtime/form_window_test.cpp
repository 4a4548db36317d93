/*
 * Tests the form window record and the registry that turns a 32-bit reference back into a live
 * window. Windows come from NewFormWindow and go through DisposeFormWindow, either by way of a
 * smart pointer or by an explicit call where disposal is itself under test. The ownership tests
 * collect the handles they allocate in a vector, then ask IsLiveHandle about each one after the
 * teardown. The remaining tests pin the starting field values, the references the registry
 * refuses, and the fields that the drawing accessors read.
 */
#include "forms/runtime/windows/form_window.h"

#include <gtest/gtest.h>

#include "forms/form_window.h"
#include "platform/ref32.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Lets a unique_ptr dispose of the window at the end of a test, also when a failed ASSERT returns
// early.
struct WindowDeleter {
    void operator()(FormWindow* window) const { DisposeFormWindow(window); }
};
using OwnedWindow = std::unique_ptr<FormWindow, WindowDeleter>;

// The check is an EXPECT because ASSERT macros return void and cannot stand in a function that
// returns a value. A null window is therefore recorded as a failure, but the calling test goes on
// with it.
OwnedWindow MakeWindow() {
    OwnedWindow window(NewFormWindow());
    EXPECT_NE(window, nullptr);
    return window;
}

// A code list as the loader gives it: a handle of `blocks` handles, its count negative.
Handle NewCodeList(int blocks, std::vector<Handle>& made) {
    Handle list = toolbox::NewHandleClear(static_cast<int32_t>(blocks * sizeof(Handle)));
    for (int block = 0; block < blocks; ++block) {
        Handle entry = toolbox::NewHandle(8);
        // The entry is allocated before *list is read, so the write uses the list's current
        // address even if the allocation moved its block.
        reinterpret_cast<Handle*>(*list)[block] = entry;
        made.push_back(entry);
    }
    // The list follows its blocks, so a call with 2 blocks adds 3 handles to `made`.
    made.push_back(list);
    return list;
}

TEST(FormWindowRecord, StartsWithTheStatedDefaults) {
    const OwnedWindow window = MakeWindow();
    EXPECT_EQ(window->includedListCount, -1);  // not built: keys and clicks are ignored
    EXPECT_EQ(window->requestedPage, 1);
    EXPECT_EQ(window->pendingPage, -1);
    EXPECT_EQ(window->pendingSelStart, -1);
    EXPECT_EQ(window->pendingSelEnd, -1);
    EXPECT_EQ(window->pendingFocusObject, nullptr);
    EXPECT_EQ(window->listFooterTop, -1000);
    EXPECT_EQ(window->listFooterBottom, 32000);
    EXPECT_EQ(window->formLimitWord, 205);
    EXPECT_TRUE(window->widthFollowsWindow);
    EXPECT_TRUE(window->heightFollowsWindow);
    EXPECT_EQ(window->formLimits[0], 0);
    EXPECT_EQ(window->formLimits[1], 0);
    EXPECT_EQ(window->formLimits[2], 32000);
    EXPECT_EQ(window->formLimits[3], 32000);
    const Rect palette = window->paletteGrowLimits;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The expected array spells out int16_t because plain literals would deduce int.
    EXPECT_EQ((std::array{palette.left, palette.top, palette.right, palette.bottom}),
              (std::array<int16_t, 4>{0, 0, 100, 70}));
    const Rect seen = window->seenPortRect;
    EXPECT_EQ((std::array{seen.left, seen.top, seen.right, seen.bottom}),
              (std::array<int16_t, 4>{40, 40, 450, 300}));
    EXPECT_FALSE(window->done);
    EXPECT_FALSE(window->cancelled);
    EXPECT_EQ(window->exitAction, AutomaticAction::None);
    EXPECT_TRUE(window->valueCell.IsUndefined());
    EXPECT_TRUE(window->includedListAreas.empty());
    EXPECT_EQ(window->nestedEntry, nullptr);

    const IncludedListArea area;
    EXPECT_EQ(area.rowHeight, 1);
    EXPECT_EQ(area.currentRow, -1);
    EXPECT_EQ(area.highlightedRow, 0);

    const FormEventContext context;
    EXPECT_EQ(context.rowPosition, -1);
}

TEST(FormWindowRecord, DisposalFreesWhatTheWindowAndItsNestedEntryOwn) {
    std::vector<Handle> owned;
    // A raw pointer, since the test disposes of the window itself and an owning pointer would do
    // so a second time.
    FormWindow* window = NewFormWindow();
    ASSERT_NE(window, nullptr);

    window->formCodeList = NewCodeList(2, owned);
    window->formCodeCount = -2;
    window->tableCodeList = NewCodeList(1, owned);
    window->tableCodeCount = -1;
    window->entryStyles = toolbox::NewHandle(4);
    window->undoText = toolbox::NewHandle(4);
    window->areaControls = toolbox::NewHandle(8);
    window->areaList = toolbox::NewHandle(8);
    owned.insert(owned.end(),
                 {window->entryStyles, window->undoText, window->areaControls, window->areaList});
    window->entryText = toolbox::TextEditNew(Rect{0, 0, 20, 100}, Rect{0, 0, 20, 100});
    ASSERT_NE(window->entryText, nullptr);  // a leak of it fails the checked build

    IncludedListArea area;
    area.listFormCodeList = NewCodeList(1, owned);
    area.listFormCodeCount = -1;
    area.tableCodeList = NewCodeList(3, owned);
    area.tableCodeCount = -3;
    // The vector takes a copy that holds the same handles, so the local area must not be torn down
    // as well.
    window->includedListAreas.push_back(area);
    window->includedListCount = 1;

    FormWindow* nested = NewFormWindow();
    ASSERT_NE(nested, nullptr);
    nested->undoText = toolbox::NewHandle(4);
    nested->formCodeList = NewCodeList(1, owned);
    nested->formCodeCount = -1;
    owned.push_back(nested->undoText);
    // From here the outer window owns the nested one, which gets no dispose call of its own.
    window->nestedEntry = nested;
    // Taken while the nested window is alive, so that the number can be looked up after its
    // disposal.
    const int32_t nestedReference = FormWindowReference(nested);

    // Without this check, a handle that was never live would pass the one after disposal. By now
    // the vector holds 18 handles: 9 of the window, 6 of the area and 3 of the nested entry.
    for (Handle handle : owned) ASSERT_TRUE(IsLiveHandle(handle));
    DisposeFormWindow(window);
    for (Handle handle : owned) EXPECT_FALSE(IsLiveHandle(handle));
    EXPECT_EQ(FormWindowFromReference(nestedReference), nullptr);
}

TEST(FormWindowRecord, TearingDownAnAreaFreesItsCodeAndEmptiesIt) {
    std::vector<Handle> owned;
    IncludedListArea area;
    area.listFormCodeList = NewCodeList(2, owned);
    area.listFormCodeCount = -2;
    // Values unlike the defaults, so the checks below show a real reset: the row goes from 4 back
    // to -1, not to 0.
    area.rowCount = 12;
    area.currentRow = 4;
    DisposeIncludedListArea(area);
    for (Handle handle : owned) EXPECT_FALSE(IsLiveHandle(handle));
    EXPECT_EQ(area.listFormCodeList, nullptr);
    EXPECT_EQ(area.rowCount, 0);
    EXPECT_EQ(area.currentRow, -1);
}

TEST(FormWindowRegistry, AcceptsOnlyTheReferencesOfLiveWindows) {
    const OwnedWindow first = MakeWindow();
    const OwnedWindow second = MakeWindow();
    // With two windows alive, each reference has to lead to its own window and not just to a live
    // one.
    EXPECT_EQ(FormWindowFromReference(FormWindowReference(first.get())), first.get());
    EXPECT_EQ(FormWindowFromReference(FormWindowReference(second.get())), second.get());

    // A closed window's number is refused, even though it still decodes to an address.
    FormWindow* closed = NewFormWindow();
    ASSERT_NE(closed, nullptr);
    const int32_t stale = FormWindowReference(closed);
    DisposeFormWindow(closed);
    EXPECT_EQ(FormWindowFromReference(stale), nullptr);

    // So are numbers of other live things, addresses inside a window, and numbers that are no
    // address at all.
    Handle handle = toolbox::NewHandle(4);
    const int32_t foreign[] = {
        Ref32<uint8_t*>(handle).Value(),      Ref32<int16_t>(&first->scrollV).Value(), 0, -1, 1,
        FormWindowReference(first.get()) + 1,
    };
    for (const int32_t reference : foreign)
        EXPECT_EQ(FormWindowFromReference(reference), nullptr) << reference;
    // Freed only after the loop, so its number belonged to a live handle while it was being
    // refused.
    toolbox::DisposeHandle(handle);

    EXPECT_FALSE(IsLiveFormWindow(nullptr));
    EXPECT_EQ(FormWindowReference(nullptr), 0);
}

TEST(FormWindowRecord, AccessorsForDrawingReadTheWindow) {
    const OwnedWindow window = MakeWindow();
    EXPECT_EQ(FormWindowHeader(*window), nullptr);
    EXPECT_EQ(FormWindowFocusObject(*window), nullptr);
    // Two distinct handles, so accessors that read each other's field would fail the checks.
    Handle header = toolbox::NewHandle(4);
    Handle focus = toolbox::NewHandle(4);
    window->formObjects = header;
    window->entryObject = focus;
    EXPECT_EQ(FormWindowHeader(*window), header);
    EXPECT_EQ(FormWindowFocusObject(*window), focus);
    toolbox::DisposeHandle(header);
    toolbox::DisposeHandle(focus);
}

}  // namespace
}  // namespace kz
