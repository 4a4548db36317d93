// A window of the class library's controls, for a test to drive on a real display: check boxes,
// push, toggle and radio buttons, a font menu button, an edit field, three drop-down lists (one
// of them editable), a static text, a
// progress bar, a Caps Lock indicator, a drag handle and the colour, pattern and line choosers.
// Each kind is there enabled and, beside it, bound to a disabled command.
//
// It tells what happens on standard output, one line at a time, points in the layer's global
// coordinates:
//   item NAME H V        the middle of a control
//   arrow NAME H V       the middle of a drop-down's arrow box
//   command ID TEXT      a control sent its command up, with the command's value as text
//   look INDEX           the window took the look of that index (the L key goes to the next)
//   ready                once the window is shown and input is awaited
// Escape, SIGTERM and SIGINT end it with 0; without a display it ends with 2.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_order.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "trial_program.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/choosers.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/controls/lists/drop_down_control.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz {
namespace {

constexpr int16_t kEscapeKey = 153;
constexpr int16_t kNextLookKey = 'L';

// Commands: an enabled one and a disabled one of each kind.
enum : int32_t {
    // These numbers are part of what the screen test reads: it waits for lines such as "command 12
    // 0" for the push button or "command 43 4" for the line chooser. A new name put in the middle
    // of a run shifts those after it and breaks the test.
    kBox = 10,
    kBoxOff,
    kPush,
    kPushOff,
    kToggle,
    // The radio buttons report through this one command, with the chosen button's own id as its
    // value: a click on the right button gives "command 20 23".
    kGroup = 20,
    kLeft,
    kCentre,
    kRight,
    kFont = 30,
    kFontOff,
    kFruit,
    kFruitOff,
    kStatus,
    kCaps,
    kName,
    kTown,
    kIcon,
    kGo,
    kColour = 40,
    kNoColour,
    kPattern,
    kLine,
    kColourOff,
    kWidths,
    kWidth0,
    kWidth1,
    kWidth2,
    kWidth4,
};

// The window's 'XCOM' resource, which holds the width group.
constexpr int16_t kWindowCommands = 1;
// Four bytes of command id, then a title of one length byte and at most 31 characters: 4 + 32 =
// 36.
constexpr size_t kCommandEntry = 36;

// Set by Escape and by the close box; the event loop in Run is given it to know when to end.
bool Quit = false;

// The flush matters when the output goes to a pipe, where stdio holds lines back: a test waiting
// for the line would otherwise not see it in time.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Takes h and v relative to the pane and adds the pane's place in the window. The window's port
// has to be current for the conversion, because LocalToGlobal works from the current port. Point
// takes v first, but the text gives h first, as the output format promises.
std::string GlobalPointOf(Pane& pane, int32_t h, int32_t v) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global =
        toolbox::LocalToGlobal(Point(pane.GetWindowV() + v, pane.GetWindowH() + h));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// A resource's bytes, field by field, in the machine's order.
class Bytes {
public:
    // The size is fixed here and fields that are not set stay zero. Long and Short write through a
    // plain pointer, so the caller must keep the whole field inside the buffer; Byte and Title go
    // through at(), which throws when out of range.
    explicit Bytes(size_t size) : bytes_(size, 0) {}
    Bytes& Long(size_t at, int32_t value) {
        StoreInteger(bytes_.data() + at, value, kNativeOrder);
        return *this;
    }
    Bytes& Short(size_t at, int16_t value) {
        StoreInteger(bytes_.data() + at, value, kNativeOrder);
        return *this;
    }
    Bytes& Byte(size_t at, uint8_t value) {
        bytes_.at(at) = value;
        return *this;
    }
    // Writes a length byte and then the characters, without a terminator: Title(20, "Push") puts 4
    // at byte 20 and the letters at 21 to 24. The length has to fit in one byte.
    Bytes& Title(size_t at, std::string_view text) {
        bytes_.at(at) = static_cast<uint8_t>(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            bytes_.at(at + 1 + i) = static_cast<uint8_t>(text[i]);
        return *this;
    }
    // Fills bytes 0 to 19, the common start of most records here, which is why many titles follow
    // at 20.
    Bytes& Place(int32_t command, int32_t left, int32_t top, int32_t width, int32_t height) {
        return Long(0, command).Long(4, left).Long(8, top).Long(12, width).Long(16, height);
    }
    const ByteVector& Get() const { return bytes_; }

private:
    ByteVector bytes_;
};

// Builds, in memory, the resource file from which the window reads its commands and most of its
// controls. It must outlive the window that is given the file.
class Resources {
public:
    // The file is made over image_, so image_ has to stay declared before file_: members are
    // initialised in the order of their declaration.
    Resources() : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        // The test's clicks take this box through the values 1, 2 and then 0.
        Add("XCHK"_code, 1,
            Bytes(55).Place(kBox, 10, 10, 0, 0).Title(20, "Mixed box").Byte(54, 0x80));
        Add("XCHK"_code, 2, Bytes(55).Place(kBoxOff, 160, 10, 0, 0).Title(20, "Off box"));
        Add("XBUT"_code, 1, Bytes(57).Place(kPush, 10, 40, 70, 22).Title(20, "Push"));
        Add("XBUT"_code, 2, Bytes(57).Place(kPushOff, 100, 40, 70, 22).Title(20, "Can't"));
        Add("XBUT"_code, 3,
            Bytes(57).Place(kToggle, 190, 40, 70, 22).Title(20, "Toggle").Byte(56, 0x40));
        Add("XBUT"_code, 4, Bytes(57).Place(kLeft, 10, 72, 70, 22).Title(20, "Left"));
        Add("XBUT"_code, 5, Bytes(57).Place(kCentre, 82, 72, 70, 22).Title(20, "Centre"));
        Add("XBUT"_code, 6, Bytes(57).Place(kRight, 154, 72, 70, 22).Title(20, "Right"));
        // Only the command is filled in at the start; left, top, width and height stay zero, and
        // MakeControls places the font buttons itself.
        Add("XMBU"_code, 1, Bytes(62).Long(0, kFont).Title(20, "Font").Long(56, "FONT"_code));
        Add("XMBU"_code, 2, Bytes(62).Long(0, kFontOff).Title(20, "Font").Long(56, "FONT"_code));
        // Given out of alphabetical order, so that the screen test can tell that the list sorts
        // its rows: Cherry comes first here but is expected in the third row.
        AddDropDown(1, kFruit, 10,
                    {"Cherry", "Apple", "Banana", "Grape", "Damson", "Fig", "Elderberry"});
        AddDropDown(2, kFruitOff, 190, {"Cherry", "Apple"});
        AddDropDown(3, kTown, 370, {"Oslo", "Lyon", "Porto", "Graz"}, 0x80);
        Add("XEDT"_code, 1, Bytes(56).Place(kName, 370, 40, 160, 22));
        // The program's check mark and bullet icons.
        Add("XICO"_code, 1,
            Bytes(64)
                .Place(kIcon, 130, 226, 0, 0)
                .Title(22, "Mark")
                .Short(54, 2)
                .Short(56, 1)
                .Short(58, 7160)
                .Short(60, 2)
                .Short(62, 7161));
        // The icon number 7161 is also the second one in the icon control's resource above.
        Add("XBUT"_code, 7, Bytes(57).Place(kGo, 230, 226, 0, 0).Title(20, "Go").Short(52, 7161));
        Add("XTXT"_code, 1, Bytes(24).Place(kStatus, 10, 170, 300, 20).Short(22, 90));
        Add("XKLI"_code, 1, Bytes(40).Place(-900, 10, 230, 60, 20).Title(22, "CAPS"));
        // Id 4 is left out because the line chooser needs one more field, the id of its menu; it
        // is added on its own below.
        for (const auto& [id, command, left] : {std::tuple{1, kColour, 10},
                                                {2, kNoColour, 60},
                                                {3, kPattern, 110},
                                                {5, kColourOff, 260}}) {
            Add("XCCH"_code, static_cast<int16_t>(id), Bytes(26).Place(command, left, 262, 40, 22));
        }
        // 300 is the id of the 'XMNU' resource added below; the two must stay the same.
        Add("XCCH"_code, 4, Bytes(26).Place(kLine, 160, 262, 90, 22).Short(24, 300));
        MenuResource widths{.title = "Widths", .commandId = kWidths};
        const std::pair<const char*, int32_t> items[] = {
            {"None", kWidth0}, {"Thin", kWidth1}, {"Medium", kWidth2}, {"Thick", kWidth4}};
        int16_t tag = 0;
        for (const auto& [text, command] : items) {
            widths.items.push_back(
                {.text = text, .commandId = command, .kind = menu_kind::kText, .tag = tag});
            // Gives the tags 0, 1, 2 and 4 for None, Thin, Medium and Thick. They are the values
            // the line chooser works with: choosing Thick is reported as "command 43 4".
            tag = static_cast<int16_t>(tag == 0 ? 1 : tag * 2);
        }
        const ByteVector menu = WriteMenuResource(widths, kNativeOrder);
        static_cast<void>(file_.AddResource("XMNU"_code, 300, nullptr, menu.data(),
                                            static_cast<int32_t>(menu.size())));
        // The widths are a radio group that the menu's command leads, so the menu checks the
        // current one.
        Add("XCOM"_code, kWindowCommands,
            Bytes(2 + kCommandEntry).Short(0, 1).Long(2, -kWidths).Title(6, "Widths"));
        // A count in two bytes, then one entry for each width. With four widths the entries start
        // at 2, 38, 74 and 110, and the last ends at 146, the size of the buffer.
        Bytes members(2 + std::size(items) * kCommandEntry);
        members.Short(0, static_cast<int16_t>(std::size(items)));
        size_t at = 2;
        for (const auto& [text, command] : items) {
            members.Long(at, command).Title(at + 4, text);
            at += kCommandEntry;
        }
        // The resource's name repeats the title "Widths" of the entry with the negative id in the
        // resource before it.
        Add("XCOM"_code, kWindowCommands + 1, members, "Widths");
    }
    ~Resources() { HandleManager::DisposeHandle(image_); }
    ResourceFile& File() { return file_; }

private:
    // Without a name the file is given a null pointer rather than an empty name.
    void Add(FourCharCode type, int16_t id, const Bytes& bytes, const char* name = nullptr) {
        const Text255 resourceName(name != nullptr ? name : "");
        static_cast<void>(file_.AddResource(type, id, name != nullptr ? &resourceName : nullptr,
                                            bytes.Get().data(),
                                            static_cast<int32_t>(bytes.Get().size())));
    }
    // The record has 68 bytes of fixed fields and then 66 for each item, a length byte and up to
    // 65 characters. The seven fruits make 68 + 7 * 66 = 530 bytes, the last title starting at
    // 464.
    void AddDropDown(int16_t id, int32_t command, int32_t left,
                     const std::vector<std::string>& items, uint8_t editable = 0) {
        Bytes bytes(68 + 66 * items.size());
        bytes.Place(command, left, 130, 160, 22).Long(58, static_cast<int32_t>("TEXT"_code));
        // The editable bit is joined to the one that all the lists have: 0x10 for the fruits, 0x90
        // for the towns.
        bytes.Byte(63, static_cast<uint8_t>(0x10 | editable))
            .Short(64, static_cast<int16_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) bytes.Title(68 + 66 * i, items[i]);
        Add("XDRP"_code, id, bytes);
    }

    Handle image_;
    PackedResourceFile file_;
};

// The window owns the command table that its controls are bound to. A control's click arrives in
// HandleMessage as a positive code, the command's id, and is printed from there; the names given
// in MakeControls are used only to announce where to click.
class ControlsWindow final : public NativeControlPane {
public:
    explicit ControlsWindow(ResourceFile& file)
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = false, .closeBox = true}),
          commands_(&file, kWindowCommands) {
        // The width commands are not listed, since the table reads them from the 'XCOM' resources.
        // The names must be in the table before the GetAt calls below, whose results are used
        // without a check for null.
        const std::pair<int32_t, const char*> names[] = {{kBox, "Box"},
                                                         {kBoxOff, "Box off"},
                                                         {kPush, "Push"},
                                                         {kPushOff, "Push off"},
                                                         {kToggle, "Toggle"},
                                                         {kGroup, "Side"},
                                                         {kLeft, "Left"},
                                                         {kCentre, "Centre"},
                                                         {kRight, "Right"},
                                                         {kFont, "Font"},
                                                         {kFontOff, "Font off"},
                                                         {kFruit, "Fruit"},
                                                         {kFruitOff, "Fruit off"},
                                                         {kStatus, "Status"},
                                                         {kCaps, "Caps"},
                                                         {kName, "Name"},
                                                         {kTown, "Town"},
                                                         {kIcon, "Icon"},
                                                         {kGo, "Go"},
                                                         {kColour, "Colour"},
                                                         {kNoColour, "No colour"},
                                                         {kPattern, "Pattern"},
                                                         {kLine, "Line"},
                                                         {kColourOff, "Colour off"}};
        for (const auto& [id, name] : names) commands_.AddCommand(id, Text255(name));
        MoveTo(40, 60);
        ResizeTo(560, 300);
        SetTitle(Text255("Controls"));
        MakeControls(file);
        // The controls of these commands show disabled, and clicks on them must report nothing:
        // the test checks that no "command 11" was ever printed.
        for (const int32_t off : {kBoxOff, kPushOff, kFontOff, kFruitOff, kColourOff})
            commands_.GetAt(off)->SetEnabled(false, Redraw::Later);
        // The disabled box is checked while the enabled one starts unchecked.
        commands_.GetAt(kBoxOff)->SetLong(nullptr, 1, Redraw::Later);
        commands_.GetAt(kColour)->SetLong(nullptr, 0x0000CC, Redraw::Later);
        commands_.GetAt(kColourOff)->SetLong(nullptr, 0x00CC00, Redraw::Later);
        commands_.GetAt(kPattern)->SetLong(nullptr, 5, Redraw::Later);
        // The tag of Medium in the widths menu.
        commands_.GetAt(kLine)->SetLong(nullptr, 2, Redraw::Later);
        // The test types Bea after this text and expects "AnnBea".
        commands_.GetAt(kName)->SetText(nullptr, Text255("Ann"), Redraw::Later);
        // Has to be 1 or 2, since HandleMessage changes the icon by taking the value from 3.
        commands_.GetAt(kIcon)->SetLong(nullptr, 1, Redraw::Later);
        commands_.GetAt(kStatus)->SetText(nullptr, Text255("Ready\tRow 12\tColumn 3"),
                                          Redraw::Later);
    }
    // Called here rather than left to the base, because commands_ and this class's overrides are
    // still there while the destructor's body runs.
    ~ControlsWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

    // Positive codes are command ids and are reported; of the others only the close box is dealt
    // with here, and the rest go to the base class.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code == kIcon) {
            // The icon control shows the other icon at each click.
            NamedCommand* icon = commands_.GetAt(kIcon);
            // Swaps the two values, 3 - 1 = 2 and 3 - 2 = 1. It comes before the report below, so
            // the first click prints "command 38 2", the new value.
            icon->SetLong(nullptr, 3 - icon->GetLong(), Redraw::Now);
        }
        if (code > 0) {
            Text255 text;
            // With an id that is not in the table the text stays empty and the line still appears.
            if (const NamedCommand* command = commands_.GetAt(code)) command->GetText(text);
            Say("command " + std::to_string(code) + " " + text.ToBytes());
            return true;
        }
        if (code == message::kClose) {
            Quit = true;
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }

    // The base class goes first, so that the control with the focus can use the key: Escape closes
    // an open list before a second one ends the program, and an L typed into a field does not
    // change the look. Keys that nobody wants stop here as well.
    bool HandleKey(const KeyEvent& key) override {
        if (NativeControlPane::HandleKey(key)) return true;
        if (key.GetKey() == kEscapeKey) Quit = true;
        if (key.GetKey() == kNextLookKey) NextLook();
        return true;
    }

    // The line is printed after the look has changed, so the test can take its picture once it has
    // read it. The first call is expected to give index 0.
    void NextLook() { Say("look " + std::to_string(ShowNextLook(*this))); }

    // Call it once the window is shown and the controls are in place, because the points are
    // worked out at that moment and are not reported again.
    void Announce() {
        for (const auto& [name, pane] : named_)
            Say("item " + name + " " +
                GlobalPointOf(*pane, pane->GetWidth() / 2, pane->GetHeight() / 2));
        for (DropDownControl* list : {fruit_, fruitOff_}) {
            const RectShape arrow = list->ArrowRect();
            Say("arrow " + std::string(list == fruit_ ? "fruit" : "fruit-off") + " " +
                GlobalPointOf(*list, arrow.GetLeft() + arrow.GetWidth() / 2,
                              arrow.GetTop() + arrow.GetHeight() / 2));
        }
    }

private:
    // Notes the control under the name that the test looks for in "item NAME", and hands it back
    // with its own type so that the caller can go on setting it up.
    template <typename Kind>
    Kind* Make(const std::string& name, Kind* control) {
        named_.emplace_back(name, control);
        return control;
    }

    void MakeControls(ResourceFile& file) {
        // The window's port measures the titles.
        GdiPort* port = GetPort();
        Make("box", new CheckBoxControl(this, port, &file, 1, 0));
        Make("box-off", new CheckBoxControl(this, port, &file, 2, 0));
        Make("push", new ButtonControl(this, port, &file, 1, 0));
        Make("push-off", new ButtonControl(this, port, &file, 2, 0));
        Make("toggle", new ButtonControl(this, port, &file, 3, 0));
        std::vector<ButtonControl*> group;
        for (int16_t id = 4; id <= 6; ++id) {
            auto* member = Make(id == 4   ? "left"
                                : id == 5 ? "centre"
                                          : "right",
                                new ButtonControl(this, port, &file, id, 0));
            // Links each button with the one before it in both directions: left with centre, then
            // centre with right.
            if (!group.empty()) {
                group.back()->SetNextInGroup(member);
                member->SetPreviousInGroup(group.back());
            }
            // Binds the button to the shared command as well as its own, which is how a choice
            // comes out as command 20.
            member->BindGroup(kGroup);
            group.push_back(member);
        }
        auto* font = Make("font", new MenuButtonControl(this, port, &file, 1, 0));
        font->MoveTo(10, 100);
        font->ResizeTo(90, 22);
        auto* fontOff = Make("font-off", new MenuButtonControl(this, port, &file, 2, 0));
        fontOff->MoveTo(110, 100);
        fontOff->ResizeTo(90, 22);
        fruit_ = Make("fruit", new DropDownControl(this, port, &file, 1, 0));
        fruitOff_ = Make("fruit-off", new DropDownControl(this, port, &file, 2, 0));
        Make("town", new DropDownControl(this, port, &file, 3, 0));
        Make("name", new EditControl(this, port, &file, 1, 0));
        Make("status", new StaticTextControl(this, port, &file, 1, 0));
        auto* progress = Make("progress", new ProgressControl(this, port, nullptr, 0, 0, 100));
        progress->MoveTo(10, 200);
        progress->ResizeTo(200, 22);
        progress->Advance(60);
        Make("caps", new KeyListControl(this, port, &file, 1, kCaps));
        Make("icon", new IconControl(this, port, &file, 1, 0));
        Make("go", new ButtonControl(this, port, &file, 7, 0));
        auto* grip = Make("grip", new DragControl(this, port));
        grip->MoveTo(100, 226);
        grip->ResizeTo(12, 28);
        Make("colour", new ColourChooserControl(this, port, &file, 1, 0));
        Make("no-colour", new ColourChooserControl(this, port, &file, 2, 0));
        Make("pattern", new PatternChooserControl(this, port, &file, 3, 0));
        Make("line", new LineChooserControl(this, port, &file, 4, 0));
        Make("colour-off", new ColourChooserControl(this, port, &file, 5, 0));
        // Matches the GetPort above, which may have given no port; the controls have been made by
        // now and the titles measured.
        if (port != nullptr) ReleasePort();
    }

    CommandTable commands_;
    // Plain pointers in order of creation, for Announce; the panes have this window as their
    // parent.
    std::vector<std::pair<std::string, Pane*>> named_;
    DropDownControl* fruit_ = nullptr;
    DropDownControl* fruitOff_ = nullptr;
};

// Starts the layer, the resources, drawing and the system services, each before what relies on it,
// and takes them down in the opposite order.
int Run() {
    static_cast<void>(toolbox::InitializeLayer({}));
    if (!ShowOwnDesktop("Controls trial")) return 2;
    static_cast<void>(OpenProgramResourceFile());
    // Wraps whichever resource file is current, so it has to follow the opening of the program's
    // own file.
    ToolboxResourceFile program(toolbox::CurrentResourceFile());
    // The global points at a local object, so it is cleared below before this function returns;
    // the same goes for TheSystem.
    ApplicationResources = &program;
    StartInterfaceDrawing();
    SystemServices system;
    TheSystem = &system;
    system.EnumerateFonts();
    {
        // The inner block ends the window first and then the resources it was built from, both
        // while the system services and drawing are still up.
        Resources resources;
        ControlsWindow window(resources.File());
        window.SetShown(true);
        window.Announce();
        RunTrialEventLoop(Quit);
    }
    TheSystem = nullptr;
    StopInterfaceDrawing();
    ApplicationResources = nullptr;
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
