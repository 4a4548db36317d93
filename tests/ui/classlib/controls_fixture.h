// A window of controls for tests: it answers commands from its own table, records the command ids
// that reach it, and holds a resource file to build controls from.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz::test {

// Controls placed in this window look up their commands through GetCommandAt and report through
// HandleMessage, so a test can set a command, work a control and then inspect sent.
class ControlWindow final : public NativeControlPane {
public:
    ControlWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, WindowFeatures{}),
          commands_(nullptr, 0) {
        // A fixed place and a shown window let tests compute screen positions and read back
        // pixels.
        MoveTo(100, 100);
        ResizeTo(400, 300);
        SetLook(look_index::kSystem);
        SetShown(true);
    }
    // Disposing here, and not in the base destructor, means that commands_ and the overrides above
    // still exist while the window is taken down.
    ~ControlWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        // Positive codes are commands: they are recorded and answered here and do not reach the
        // base class. Zero and negative codes take the usual path.
        if (code > 0) {
            sent.push_back({code, data});
            return acceptCommands;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }
    NamedCommand* Add(int32_t id, const char* name = "command") {
        return commands_.AddCommand(id, Text255(name));
    }
    CommandTable& Commands() { return commands_; }

    std::vector<std::pair<int32_t, MessageData>> sent;
    // The answer given to a command; a test sets it to false to play a window that refuses.
    bool acceptCommands = true;

private:
    CommandTable commands_;
};

class ControlsTest : public DesktopTest {
protected:
    // The look registry must be up before the window is made, since the window's constructor
    // chooses a look. The window therefore comes last here and goes first in the destructor.
    ControlsTest() : image(HandleManager::NewEmptyHandle()), file(image, PackedImage::Create) {
        UseProgramResources();
        InitLookRegistry();
        CreateMenuIdTable();
        window = std::make_unique<ControlWindow>();
    }
    ~ControlsTest() override {
        window.reset();
        FreeMenuGlobals();
        ShutdownLookRegistry();
        HandleManager::DisposeHandle(image);
    }

    void AddResource(FourCharCode type, int16_t id, const ByteVector& bytes) {
        // The file answers with the id it stored under, so another value means failure. ASSERT_EQ
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(
            file.AddResource(type, id, nullptr, bytes.data(), static_cast<int32_t>(bytes.size())),
            id);
    }

    // A point of the pane, in global coordinates.
    static Point Global(const Pane& pane, int32_t h, int32_t v) {
        int32_t left = 0;
        int32_t top = 0;
        pane.GetScreenOrigin(left, top);
        // Point takes the vertical coordinate first. With a pane origin of left 110 and top 120,
        // (h 5, v 4) becomes Point(124, 115).
        return Point(static_cast<int16_t>(top + v), static_cast<int16_t>(left + h));
    }
    // Takes the press that the script queued and hands it to the pane, as the window would.
    static void TakePress(Pane& pane, int32_t h, int32_t v) {
        // Removes the press from the queue, so that code reading events during Click does not meet
        // it a second time.
        static_cast<void>(NextEvent(kMouseDownMask));
        pane.Click(PanePoint(h, v));
    }

    // Declared before file, which is built on this handle.
    Handle image;
    PackedResourceFile file;
    std::unique_ptr<ControlWindow> window;
};

// A resource's bytes, laid out field by field in the machine's order.
class ResourceBytes {
public:
    // The size is fixed here and the bytes start at zero, so a field that is not set reads as 0.
    explicit ResourceBytes(size_t size, ByteOrder order = kNativeOrder)
        : bytes_(size, 0), order_(order) {}
    ResourceBytes& Long(size_t at, int32_t value) { return Put(at, value); }
    ResourceBytes& Short(size_t at, int16_t value) { return Put(at, value); }
    ResourceBytes& Byte(size_t at, uint8_t value) {
        bytes_.at(at) = value;
        return *this;
    }
    ResourceBytes& Chars(size_t at, std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) bytes_.at(at + i) = static_cast<uint8_t>(text[i]);
        return *this;
    }
    ResourceBytes& Title(size_t at, std::string_view text) {
        // One length byte, then the characters: "Ok" at 20 stores 2 at 20 and the letters at 21
        // and 22. The length must fit in a byte.
        Byte(at, static_cast<uint8_t>(text.size()));
        return Chars(at + 1, text);
    }
    // The head of the layouts with a place.
    ResourceBytes& Place(int32_t command, int32_t left, int32_t top, int32_t width,
                         int32_t height) {
        // Takes bytes 0 to 19, so the size must be at least 20.
        return Long(0, command).Long(4, left).Long(8, top).Long(12, width).Long(16, height);
    }
    // Refers into this object; a chained temporary lives until the end of the full expression,
    // long enough for a call to AddResource.
    const ByteVector& Bytes() const { return bytes_; }

private:
    // T decides the width written: four bytes for Long, two for Short. The caller keeps at +
    // sizeof(T) within the size, since only Byte and Chars go through the checked at().
    template <typename T>
    ResourceBytes& Put(size_t at, T value) {
        StoreInteger(bytes_.data() + at, value, order_);
        return *this;
    }
    ByteVector bytes_;
    ByteOrder order_;
};

}  // namespace kz::test
