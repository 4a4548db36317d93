// Floating palettes: their answers to area events, the routing of the messages that reach them,
// the clip their panes draw in, and the dock descriptions they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/plugin_areas.h"
#include "classlib_fixture.h"
#include "controls_fixture.h"
#include "foundation/classlib/class_library.h"
#include "platform/scope_guard.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/toolbars/dock_resources.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz::test {
namespace {

// Answers CanClose and HasSelection from flags that a test sets, and records each command id that
// reaches HandleCommand. It has neither owner nor host window unless a test gives it a parent.
class RecordingPalette final : public FloatingPalette {
public:
    RecordingPalette() : FloatingPalette(nullptr, Text255("palette"), nullptr) {
        MoveTo(10, 20);
        ResizeTo(200, 100);
        SetActive(true);
    }
    // Dispose is called here while the object is still a RecordingPalette; once the base
    // destructor runs, virtual calls no longer reach these overrides.
    ~RecordingPalette() override { Dispose(); }

    bool CanClose(bool) override { return mayClose; }
    bool HasSelection() const override { return selection; }
    // Always claims the command, so a false answer from HandleMessage shows that this method did
    // not supply it.
    bool HandleCommand(Pane*, int32_t command, MessageData) override {
        commands.push_back(command);
        return true;
    }

    bool mayClose = true;
    bool selection = false;
    std::vector<int32_t> commands;
};

class Palettes : public ControlsTest {
protected:
    AreaEvent Event(int16_t what, int32_t message = 0, int32_t when = 0) {
        AreaEvent event;
        event.what = what;
        event.message = message;
        event.when = when;
        return event;
    }
    // The palette writes its answer into the same event, so callers read message and modifiers
    // from it after the call.
    void Send(AreaEvent& event) {
        PaletteAreaEvent area{&event, nullptr, nullptr};
        palette.HandleAreaEvent(area);
    }

    RecordingPalette palette;
};

TEST_F(Palettes, EventsItDoesNotTakeAreAnsweredAsSuch) {
    const struct {
        int16_t what;
        int32_t message;
        int32_t when;
        int16_t modifiers;
        int32_t answer;
    } cases[] = {
        {kAreaUpdateEvent, 0, 1, palette_answer::kNotTaken, 0},  // not the palette's update
        {99, 0, 0, palette_answer::kNotTaken, 0},                // a code it does not know
        {80, 0, 0, 0, 0},                                        // known, and nothing to do
        {kAreaQueryEvent, 0, 0, 0, palette_answer::kTakesFocus},
    };
    // The answer uses two fields: modifiers tells whether the event was taken, and message carries
    // the result. Code 80 therefore leaves both at 0, while the query leaves modifiers at 0 and
    // puts kTakesFocus into message.
    for (const auto& each : cases) {
        AreaEvent event = Event(each.what, each.message, each.when);
        Send(event);
        EXPECT_EQ(event.modifiers, each.modifiers) << each.what;
        EXPECT_EQ(event.message, each.answer) << each.what;
    }
}

TEST_F(Palettes, ACloseThatTheOwnerForcesClosesEvenWhenThePaletteRefuses) {
    palette.mayClose = false;
    AreaEvent asked = Event(kAreaReleaseEvent);
    Send(asked);
    EXPECT_EQ(asked.message, palette_answer::kCloseRefused);
    EXPECT_FALSE(palette.IsClosed());
    // The message field works in both directions: it carries the force flag in, and in the case
    // above it carried the refusal out. Since mayClose is still false, only the flag can explain
    // the close.
    AreaEvent forced = Event(kAreaReleaseEvent, palette_answer::kForcedClose);
    Send(forced);
    EXPECT_TRUE(palette.IsClosed());
}

TEST_F(Palettes, WithoutOwnerCommandsGoToThePaletteAndEditCommandsToTheFocusedPaneAlone) {
    EXPECT_TRUE(palette.HandleMessage(&palette, 120, 0));
    EXPECT_EQ(palette.commands, (std::vector<int32_t>{120}));
    EXPECT_FALSE(palette.HandleMessage(&palette, CommandTable::kCopy, 0)) << "no pane has focus";
    EXPECT_EQ(palette.commands.size(), 1u) << "the palette does not take an edit command itself";
    EXPECT_FALSE(palette.HandleMessage(&palette, -5000, 0));
}

TEST_F(Palettes, WithoutFocusedPaneUndoFromTheEditMenuReachesAPaletteWithASelectionAndCutNothing) {
    // Both commands are put into the palette's table first, so a missing cut below cannot be
    // blamed on a missing command.
    for (const int32_t command : {CommandTable::kUndo, CommandTable::kCut})
        ASSERT_NE(palette.AddCommand(command, Text255("edit")), nullptr);
    palette.selection = true;
    // Event 30 leads to undo and 31 to cut. With no focused pane, the selection lets undo through
    // to the palette, but cut still goes nowhere.
    AreaEvent undo = Event(30);
    Send(undo);
    AreaEvent cut = Event(31);
    Send(cut);
    EXPECT_EQ(palette.commands, (std::vector<int32_t>{CommandTable::kUndo}));
    palette.RemoveCommand(CommandTable::kUndo);
    Send(undo);
    EXPECT_EQ(palette.commands.size(), 1u) << "a command the palette lacks is not sent";
}

// The panes in a palette ask for their visible part with an empty region, which the palette
// starts from its own frame. Without a host window the palette is the root, at (0, 0) of the
// window's coordinates.
TEST_F(Palettes, APaneInsideIsVisibleWithinThePalettesFrame) {
    auto* inside = new ClickPane(&palette, 30, 10, 50, 40);
    // The pane reaches 180 + 50 = 230 across and 70 + 40 = 110 down, past the palette's 200 by
    // 100, so 20 by 30 stays visible. The palette's own place of (10, 20) does not shift the
    // result.
    auto* across = new ClickPane(&palette, 180, 70, 50, 40);
    RegionShape region;
    inside->ClipToVisible(region);
    EXPECT_EQ(ToRect(region), ToRect(30, 10, 50, 40));
    RegionShape cut;
    across->ClipToVisible(cut);
    EXPECT_EQ(ToRect(cut), ToRect(180, 70, 20, 30)) << "the palette's edge cuts it";
}

// Dock descriptions -------------------------------------------------------------------------------

class DockDescriptions : public ControlsTest {
protected:
    // Resource indexes start at 1. The ids are sorted so that the comparisons do not depend on the
    // order in which the file stores them.
    static std::vector<int16_t> IdsOf(PackedResourceFile& packed, FourCharCode type) {
        std::vector<int16_t> ids;
        for (int32_t index = 1; index <= packed.CountResources(type); ++index)
            ids.push_back(packed.GetIndResourceId(type, index));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(DockDescriptions, AProfileChoosesWhatIsCopiedAndStampsItsVersion) {
    for (int16_t id : {99, 100, 150, 199, 200})
        AddResource("XBUT"_code, id, ResourceBytes(57).Bytes());
    AddResource("XMBU"_code, 5, ResourceBytes(64).Bytes());
    const Text255 name("Editor");
    {
        // The caller owns the returned handle and has to dispose of it. With no profile in the
        // file, everything added above is copied.
        Handle built = FloatingPalette::BuildDockDescription(file, name);
        PackedResourceFile packed(built, PackedImage::Read);
        EXPECT_EQ(IdsOf(packed, "XBUT"_code), (std::vector<int16_t>{99, 100, 150, 199, 200}));
        EXPECT_EQ(IdsOf(packed, "XMBU"_code), (std::vector<int16_t>{5}));
        EXPECT_EQ(ReadDescriptionVersion(CopyResourceBytes(packed, "XDVE"_code, 0)), 0)
            << "without a profile";
        HandleManager::DisposeHandle(built);
    }
    ResourceBytes profile(6 + 8);
    // Version 7 at offset 0, one entry at 4, then the entry itself: type XBUT and ids 100 to 199.
    // Both ends count, so 100, 150 and 199 are copied while 99 and 200 are not; XMBU has no entry
    // and is left out entirely.
    profile.Long(0, 7).Short(4, 1).Long(6, "XBUT"_code).Short(10, 100).Short(12, 199);
    // The profile carries the same name that BuildDockDescription is given, and its size is 6 + 8
    // = 14 bytes.
    ASSERT_EQ(file.AddResource("XPRF"_code, 1, &name, profile.Bytes().data(), 14), 1);
    Handle built = FloatingPalette::BuildDockDescription(file, name);
    PackedResourceFile packed(built, PackedImage::Read);
    EXPECT_EQ(IdsOf(packed, "XBUT"_code), (std::vector<int16_t>{100, 150, 199}));
    EXPECT_TRUE(IdsOf(packed, "XMBU"_code).empty());
    EXPECT_EQ(ReadDescriptionVersion(CopyResourceBytes(packed, "XDVE"_code, 0)), 7);
    HandleManager::DisposeHandle(built);
}

TEST_F(DockDescriptions, SavingWritesTheRowsShownChoiceAndOrderIntoTheDescription) {
    // LoadDockDescription is given only a name, so the fixture's file has to stand as the
    // application's resources while the test runs; the scoped value puts the old one back.
    const ScopedValue<ResourceFile*> library(ApplicationResources, &file);
    for (int16_t row : {1, 2}) {
        ResourceBytes bytes(44);
        bytes.Byte(0, static_cast<uint8_t>(DockSide::Top)).Byte(1, row_flag::kShown);
        AddResource("XBAR"_code, row, bytes.Bytes());
    }
    // The count 2 is at offset 4 and the row ids 1 and 2 follow at 6 and 8, in the order that the
    // save is expected to change.
    AddResource("XDOK"_code, 500, ResourceBytes(10).Short(4, 2).Short(6, 1).Short(8, 2).Bytes());
    RecordingPalette palette;
    palette.SetParent(window.get());
    const Text255 name("Editor");
    palette.LoadDockDescription(name);
    ASSERT_NE(palette.GetDockDescription(), nullptr);
    ASSERT_EQ(palette.CountRows(), 2);
    ToolBarRow* first = palette.FindRow(1);
    first->SetRowShown(false, Remember::Yes);
    // The row leaves its old side before it is docked on the new one; layout waits until the
    // second call, when the row has its place again.
    palette.UndockRow(first, Layout::Later);
    palette.DockRow(first, DockSide::Left, kNoPosition, kNoPosition, Layout::Now);
    // The result concerns the copy for the preferences file. The description held by the palette
    // is updated all the same, and the checks below read that one.
    EXPECT_EQ(palette.SaveDockDescription(name), kNotAvailable) << "no preferences file here";
    PackedResourceFile saved(palette.GetDockDescription(), PackedImage::Read);
    const auto row = ReadRowDescription(CopyResourceBytes(saved, "XBAR"_code, 1));
    EXPECT_EQ(row->flags & row_flag::kShown, 0);
    EXPECT_EQ(row->side, static_cast<uint8_t>(DockSide::Left));
    // Row 1 is now on the left and row 2 still on top, so the loaded order 1, 2 is saved as 2, 1.
    EXPECT_EQ(ReadDockDescription(CopyResourceBytes(saved, "XDOK"_code, 500))->rowIds,
              (std::vector<int16_t>{2, 1}))
        << "top rows first, then the left";
    // The palette is a local object, so it is detached from the window before it is destroyed at
    // the end of the test.
    palette.SetParent(nullptr);
}

}  // namespace
}  // namespace kz::test
