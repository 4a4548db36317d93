// The colour and pattern grids: their size, which cell lies under a point, and what choosing does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/image_resources.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/panes/container_pane.h"

namespace kz::test {
namespace {

// The two ids must differ and must not be 0, because Choose answers with the command's id for a
// change and with 0 when nothing was chosen.
constexpr int32_t kColour = 40;
constexpr int32_t kPattern = 41;

// Resolves the grids' commands and writes down what they send.
class GridOwner final : public ContainerPane {
public:
    GridOwner() : ContainerPane(nullptr), commands(nullptr, 0) {
        // Both commands are in the table before a menu is built on this owner, since GetCommandAt
        // looks them up there. An id outside this list, such as the 77 used further down, stands
        // for a menu without a command.
        for (const int32_t id : {kColour, kPattern}) {
            Text255 name;
            name.SetCText(id == kColour ? "Colour" : "Pattern");
            commands.AddCommand(id, name);
        }
    }
    ~GridOwner() override { Dispose(); }
    NamedCommand* GetCommandAt(int32_t id) override { return commands.GetAt(id); }
    // Codes are kept in the order they arrive, so a test can compare the whole list and notice an
    // extra message as well as a missing one.
    bool HandleMessage(Pane*, int32_t code, MessageData) override {
        sent.push_back(code);
        return true;
    }
    CommandTable commands;
    std::vector<int32_t> sent;
};

class Grids : public DesktopTest {
protected:
    // Members are built in the order of their declaration, and each of these takes the one before
    // it: the resource file needs its handle, the context its image and the port its context.
    // Reordering the declarations would hand over members that are not yet built.
    Grids()
        : resourceImage(HandleManager::NewEmptyHandle()),
          resources(resourceImage, PackedImage::Create),
          image(*Image::Create(Rect(0, 0, 300, 300), 32)),
          context(image),
          port(&context) {
        UseProgramResources();
        InitLookRegistry();
        CreateMenuIdTable();
        // The full palette and twelve patterns, as the program's own resources have them.
        Add("pltt"_code, EncodePalette(*StandardColorTable(8)));
        Add("PAT#"_code, EncodePatternList(std::vector<Pattern>(12)));
        ApplicationResources = &resources;
    }
    // The assertion needs a function returning void, which a constructor is not, hence this
    // helper. A failure leaves only the helper, and the fixture's constructor carries on. Both
    // resources share the id 9000 and are told apart by their type.
    void Add(FourCharCode type, const ByteVector& bytes) {
        ASSERT_EQ(resources.AddResource(type, 9000, nullptr, bytes.data(),
                                        static_cast<int32_t>(bytes.size())),
                  9000);
    }
    // The global pointer refers to a member of this fixture, so it is cleared before the members
    // are destroyed.
    ~Grids() override {
        ApplicationResources = nullptr;
        FreeMenuGlobals();
        ShutdownLookRegistry();
        HandleManager::DisposeHandle(resourceImage);
    }

    Handle resourceImage;
    PackedResourceFile resources;
    GridOwner owner;
    Image image;
    DeviceContext context;
    GdiPort port;
};

TEST_F(Grids, ThePaletteMeasuresByFontRoleAndGrowsByItsChoices) {
    PalettePopupMenu palette(&owner, nullptr, kColour);
    int32_t width = 0;
    int32_t height = 0;
    palette.Measure(port, width, height);
    EXPECT_EQ(width, 162);
    EXPECT_EQ(height, 194);
    palette.SetFontRole(1);
    palette.Measure(port, width, height);
    EXPECT_EQ(width, 113);
    EXPECT_EQ(height, 131);

    ObjectArray choices;
    for (const char* text : {"Automatic", "Transparent"}) {
        Text255 choice;
        choice.SetCText(text);
        choices.AppendString(choice);
    }
    // The choices add rows to the palette's height. Going back to role 0 afterwards makes 194 the
    // base again.
    owner.commands.GetAt(kColour)->SetChoices(&choices, true);
    palette.SetFontRole(0);
    palette.Measure(port, width, height);
    // The line height depends on the font in the port, so the role's font is selected before it is
    // read. With a line height of 14, two choices would give 194 + 2 * 16 + 2 = 228.
    port.UseLookFont(0);
    EXPECT_EQ(height, 194 + 2 * (port.GetLineHeight() + 2) + 2);
    // The command belongs to the fixture and outlives the local array whose address it was given,
    // so it is detached before the array goes.
    owner.commands.GetAt(kColour)->SetChoices(nullptr, true);
}

TEST_F(Grids, OnlyCellsThatExistAreFound) {
    PalettePopupMenu palette(&owner, nullptr, kColour);
    palette.BuildNative(nullptr, true);
    ASSERT_EQ(palette.CountColors(), 256);
    int32_t width = 0;
    int32_t height = 0;
    palette.Measure(port, width, height);
    // Cells are numbered from 1, row by row with sixteen to a row, and 0 means no cell. Cell 241
    // is 15 * 16 + 1, the first one in the last row.
    const struct {
        int32_t x;
        int32_t y;
        int16_t cell;
    } colours[] = {
        {1, 5, 0},   {2, 2, 1},     {11, 2, 2},      {158, 2, 16},
        {159, 2, 0}, {2, 151, 241}, {158, 158, 256}, {2, 161, 0},  // the grid's last pixel lines
        {2, 170, 0},                                               // the preview strip
    };
    for (const auto& [x, y, cell] : colours)
        EXPECT_EQ(palette.HiliteAt(port, width, height, x, y, 0), cell) << x << ", " << y;

    PatternPopupMenu patterns(&owner, nullptr, kPattern);
    patterns.BuildNative(nullptr, true);
    ASSERT_EQ(patterns.CountCells(), 13) << "the cell without a pattern and twelve patterns";
    patterns.Measure(port, width, height);
    ASSERT_EQ(width, 158);
    ASSERT_EQ(height, 110);
    // Six cells make a row, so cell 13 is the first of the third row (2 * 6 + 1). The point beside
    // it would be cell 14, which does not exist. The x values fit columns 26 pixels apart from x
    // 1, which end before 1 + 6 * 26 = 157.
    const struct {
        int32_t x;
        int32_t y;
        int16_t cell;
    } cells[] = {
        {0, 5, 0},   {1, 1, 1},   {26, 1, 1},  {27, 1, 2},
        {150, 1, 6}, {1, 37, 13}, {28, 37, 0},  // past the last pattern
        {157, 1, 0}, {1, 109, 0},               // the last pixel lines: no seventh column or row
    };
    for (const auto& [x, y, cell] : cells)
        EXPECT_EQ(patterns.HiliteAt(port, width, height, x, y, 0), cell) << x << ", " << y;
}

TEST_F(Grids, ChoosingStoresTheCellAndSendsOnlyAChange) {
    PalettePopupMenu palette(&owner, nullptr, kColour);
    palette.BuildNative(nullptr, true);
    EXPECT_EQ(palette.Choose(2), kColour);
    // For the palette the command holds the colour itself, whereas the pattern command below holds
    // the number of the cell.
    EXPECT_EQ(static_cast<uint32_t>(owner.commands.GetAt(kColour)->GetLong()), palette.ColorOf(2));
    EXPECT_EQ(palette.Choose(2), 0) << "the colour held already";
    EXPECT_EQ(palette.Choose(300), 0) << "no such choice row";

    PatternPopupMenu patterns(&owner, nullptr, kPattern);
    patterns.BuildNative(nullptr, true);
    EXPECT_EQ(patterns.Choose(3), kPattern);
    EXPECT_EQ(owner.commands.GetAt(kPattern)->GetLong(), 3);
    EXPECT_EQ(patterns.Choose(3), 0);
    EXPECT_EQ(patterns.Choose(20), 0) << "past the last pattern";
    // Six calls to Choose came before this, and just the two that changed a value sent a message.
    EXPECT_EQ(owner.sent, (std::vector<int32_t>{kColour, kPattern}));

    // Cell 2 exists here too, so the 0 comes from the absent command and not from a bad cell
    // number. Drawing has no expectation of its own: it only has to return.
    PatternPopupMenu orphan(&owner, nullptr, 77);
    orphan.BuildNative(nullptr, true);
    EXPECT_EQ(orphan.Choose(2), 0) << "without a command";
    int32_t width = 0;
    int32_t height = 0;
    orphan.Measure(port, width, height);
    orphan.DrawContents(port, width, height);  // no current cell, and nothing to read
    patterns.ReleaseNative(true);
    EXPECT_EQ(patterns.CountCells(), 0) << "released with the native menu";
}

// The grid opened at (200, 200): a click on a cell chooses it, while Escape with the pointer on a
// cell, and a press on a cell released outside the grid, choose nothing.
TEST_F(Grids, OnlyAReleaseOnACellChoosesIt) {
    const Point onCell(230, 230);
    const Point outside(600, 600);
    // The click comes last on purpose of the shared command: the cases before it choose nothing,
    // so the clicked colour is still a change. A colour already held would give 0.
    const struct {
        const char* what;
        std::function<void()> script;
        int32_t sent;
    } cases[] = {
        {"Escape on a cell",
         [&] {
             user::MoveTo(onCell);
             user::MoveTo(onCell + Point(1, 1));
             user::HitKey(VirtualKey::Escape);
         },
         0},
        {"released outside",
         [&] {
             user::Drag({onCell, onCell + Point(5, 5), outside});
         },
         0},
        {"clicked", [&] { user::Click(onCell); }, kColour},
    };
    for (const auto& [what, script, sent] : cases) {
        PalettePopupMenu palette(&owner, nullptr, kColour);
        // The input is prepared before TrackPopup, which returns only once the popup has its
        // result. Whatever it leaves unread is used up afterwards, so that no event reaches the
        // next case.
        script();
        EXPECT_EQ(palette.TrackPopup(200, 200), sent) << what;
        while (!user::IsFinished()) static_cast<void>(NextEvent());
    }
}

}  // namespace
}  // namespace kz::test
