/*
 * Builds the picture window's three floating palettes and routes their messages: the editor
 * palette, the library's command bar and the thumbnail bar. The editor palette turns commands into
 * calls on its current canvas and copies the canvas's tool, colours, pen and pattern back into its
 * items. The two library bars keep no picture state and pass commands to the handler's
 * RunLibraryCommand. A message that is not taken goes on to FloatingPalette::HandleMessage. The
 * first two load their commands and dock rows from the class library's resources as they are made.
 */
#include "editors/pictures/window/picture_palettes.h"

#include <algorithm>

#include "editors/pictures/picture_selections.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_dialogs.h"
#include "editors/pictures/window/picture_thumbnails.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {
namespace {

// The class library's resources of the two palettes: each one's commands ('XCOM') and the other
// number's dock description ('XDOK').
constexpr int16_t kEditorCommands = 550;
constexpr int16_t kEditorDock = 551;
constexpr int16_t kLibraryCommands = 551;
constexpr int16_t kLibraryDock = 550;

// The commands and the rows of the dock, built on a port of the palette's own.
void LoadPalette(FloatingPalette& palette, int16_t commands, int16_t dock) {
    // Without the class library's resources the palette is still made, but with no commands or
    // rows from here. The lookups by command number below therefore all allow for a null result.
    if (ApplicationResources == nullptr) return;
    // Commands are loaded before the dock that presents them.
    palette.LoadCommands(*ApplicationResources, commands);
    // The port is held just while the dock is built, and given back only if there was one.
    GdiPort* port = palette.GetPort();
    static_cast<void>(palette.LoadDock(port, ApplicationResources, dock));
    if (port != nullptr) palette.ReleasePort();
}

}  // namespace

// --- The editor palette

PictureEditorPalette::PictureEditorPalette(FormController* owner, const String& areaName,
                                           PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    // A palette is active from its making, or it would refuse the focus that the form offers.
    SetActive(true);
    LoadPalette(*this, kEditorCommands, kEditorDock);
    auto* view = new ScrollViewPane(this, ScrollBars::Both, SplitBoxes::None);
    SetContent(view);
    canvas_ = new PictureCanvas(view);
    view->SetContent(canvas_);
    canvas_->SetActive(true);
    // Comes last in the constructor: it reads the canvas and writes to the commands, so both must
    // exist by now.
    ShowCanvasState();
}

// Fixes the rows on all four sides in place: they no longer want mouse drags, and a row that has a
// grip has it hidden.
void PictureEditorPalette::KeepRowsDocked() {
    for (const DockSide side : {DockSide::Left, DockSide::Top, DockSide::Right, DockSide::Bottom}) {
        for (ToolBarRow* row : RowsOn(side)) {
            row->SetWantsMouseDrag(false);
            if (Pane* grip = row->GetGrip()) grip->SetShown(false);
            // Its natural size without the grip, and the items laid out again.
            row->ResizeTo(0, 0);
        }
    }
    // One layout after every row has its new size, as a shorter row can shift the others.
    LayOut();
}

// A command that is not loaded reads as 0, which a caller cannot tell from a real value of 0.
int32_t PictureEditorPalette::CommandLong(int32_t command) {
    NamedCommand* named = GetCommandAt(command);
    return named != nullptr ? named->GetLong() : 0;
}

void PictureEditorPalette::SetCommandLong(int32_t command, int32_t value) {
    if (NamedCommand* named = GetCommandAt(command)) named->SetLong(this, value, Redraw::Later);
}

// Carries the canvas's state to the items, the opposite way to OnItemCommand. The group at
// kToolItems holds the chosen item's command number, not the tool's: tool 3 is stored as
// kToolItems + 3. The loop then sets that item to 1 and the other tools' items to 0. Tools count
// from 1 to PaintTool::Zoom, so a tool added after Zoom would get no item here.
void PictureEditorPalette::ShowCanvasState() {
    if (canvas_ == nullptr) return;
    const auto chosen = static_cast<int32_t>(canvas_->GetTool()) + picture_command::kToolItems;
    SetCommandLong(picture_command::kToolItems, chosen);
    for (int32_t tool = 1; tool <= static_cast<int32_t>(PaintTool::Zoom); ++tool) {
        const int32_t item = picture_command::kToolItems + tool;
        SetCommandLong(item, item == chosen ? 1 : 0);
    }
    SetCommandLong(picture_command::kForeground,
                   static_cast<int32_t>(canvas_->Settings().foreground));
    SetCommandLong(picture_command::kBackground,
                   static_cast<int32_t>(canvas_->Settings().background));
    SetCommandLong(picture_command::kPenSize, canvas_->Settings().penSize);
    SetCommandLong(picture_command::kPattern, canvas_->GetPatternValue());
}

// True means the command is used up, even when the canvas had nothing to do; false lets
// HandleMessage pass it to the base class.
bool PictureEditorPalette::OnItemCommand(int32_t command, int32_t value) {
    using namespace picture_command;
    constexpr auto kToolCount = static_cast<int32_t>(PaintTool::Zoom);
    if (canvas_ == nullptr) return false;
    PictureCanvas& canvas = *canvas_;
    const bool toolCommand =
        command == kTool || (command >= kToolItems && command <= kToolItems + kToolCount);
    // While the cells play, the picture stands still.
    if (canvas.IsPlaying() && (toolCommand || (command >= kUndo && command <= kSelectAll))) {
        // Reported as handled, so that nothing further along carries it out either. Commands
        // outside the two ranges, such as the pen size, still run.
        return true;
    }
    // The test leaves out kToolItems itself, which is the group and is handled in the switch by
    // its value.
    if (command > kToolItems && command <= kToolItems + kToolCount) {
        canvas.SelectTool(static_cast<PaintTool>(command - kToolItems));
        ShowCanvasState();
        return true;
    }
    switch (command) {
        case kUndo: canvas.Undo(); break;
        case kCut: canvas.Cut(); break;
        case kCopy: canvas.Copy(); break;
        case kPaste: canvas.Paste(); break;
        case kClear: canvas.Clear(); break;
        case kSelectAll: canvas.SelectAll(); break;
        // Here the value is the tool's own number; in the next case it is an item's command
        // number, so kToolItems is taken off first.
        case kTool: canvas.SelectTool(static_cast<PaintTool>(value)); break;
        case kToolItems: canvas.SelectTool(static_cast<PaintTool>(value - kToolItems)); break;
        case kZoomIn: canvas.ZoomIn(); break;
        case kZoomOut: canvas.ZoomOut(); break;
        // The setting is read from the command's stored value and not from the message's data. The
        // colours, pattern, zoom and pen size do the same.
        case kGrid: canvas.SetGridMode(static_cast<int16_t>(CommandLong(kGrid))); break;
        case kForeground:
            canvas.Settings().foreground = static_cast<WindowsColor>(CommandLong(kForeground));
            break;
        case kBackground:
            canvas.Settings().background = static_cast<WindowsColor>(CommandLong(kBackground));
            break;
        case kPattern: canvas.SetPattern(static_cast<int16_t>(CommandLong(kPattern))); break;
        case kFillSelection: canvas.FillSelection(); break;
        case kZoomMenu: canvas.SetZoom(static_cast<int16_t>(CommandLong(kZoomMenu))); break;
        case kPenSize:
            // The pen is at least 1 wide: a stored 0, or the 0 of a missing command, becomes 1.
            canvas.Settings().penSize =
                static_cast<int16_t>(std::max<int32_t>(CommandLong(kPenSize), 1));
            break;
        default: return false;
    }
    return true;
}

// The order of the tests matters: the canvas's notices are sorted out first, and only what is left
// is tried as a command.
bool PictureEditorPalette::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code == picture_message::kHasFocus && data != 0) {
        // The canvas that reports the focus becomes the target of every later command, and the
        // message still goes on.
        canvas_ = FromMessageData<PictureCanvas>(data);
        return FloatingPalette::HandleMessage(sender, code, data);
    }
    if (code == picture_message::kEditText && data != 0) {
        EnterTextDialog dialog(*FromMessageData<TextBlock>(data));
        dialog.DoModal(0);
        return true;
    }
    // The canvas's own messages go on to the form; the items' commands are the palette's. A
    // picture that has just become editable can now be discarded, which the library's bar shows.
    if (code == picture_message::kConverted && handler_ != nullptr) {
        // The handler's answer is ignored, because the form must hear of the conversion too,
        // through the base class below.
        handler_->RunLibraryCommand(code, 0);
    }
    if (code == picture_message::kMayEdit || code == picture_message::kConverted ||
        code == picture_message::kConversionDeclined || code == picture_message::kPictureChanged) {
        return FloatingPalette::HandleMessage(sender, code, data);
    }
    // An edit command sent by the canvas itself is not run on it again but goes to the base class.
    // Commands above the edit range are tried whoever sent them.
    if (code >= CommandTable::kUndo && code <= CommandTable::kLastEditCommand &&
        sender != canvas_ && OnItemCommand(code, static_cast<int32_t>(data))) {
        return true;
    }
    if (code > CommandTable::kLastEditCommand && OnItemCommand(code, static_cast<int32_t>(data))) {
        return true;
    }
    return FloatingPalette::HandleMessage(sender, code, data);
}

// The area gives the palette its place before its panes lay out: they follow it again, every
// time, so that they draw where the area is.
void PictureEditorPalette::MoveTo(int32_t h, int32_t v) {
    FloatingPalette::MoveTo(h, v);
    ContainerPane::MoveTo(h, v);
}

void PictureLibraryCommandBar::MoveTo(int32_t h, int32_t v) {
    FloatingPalette::MoveTo(h, v);
    ContainerPane::MoveTo(h, v);
}

void PictureEditorPalette::ResizeTo(int32_t width, int32_t height) {
    FloatingPalette::ResizeTo(width, height);
    // The canvas gets its own size once more, so that its ResizeTo runs after the palette around
    // it has changed.
    if (canvas_ != nullptr) canvas_->ResizeTo(canvas_->GetWidth(), canvas_->GetHeight());
}

// --- The library's command bar

PictureLibraryCommandBar::PictureLibraryCommandBar(FormController* owner, const String& areaName,
                                                   PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    SetActive(true);
    LoadPalette(*this, kLibraryCommands, kLibraryDock);
}

// A row begins the next line when it would pass the right edge; rows that touch count as
// overlapping, so neighbours keep a pixel between them.
void PictureLibraryCommandBar::FitRowsToWidth() {
    // In a bar 300 wide, rows of 180, 100 and 60 go to 0, 181 and, since 282 + 60 passes 300, to 0
    // on the next line. That line starts below the tallest row of the first. A row ending exactly
    // at the edge still fits.
    int32_t h = 0;
    int32_t v = 0;
    int32_t lineHeight = 0;
    for (ToolBarRow* row : RowsOn(DockSide::Top)) {
        if (!row->IsRowShown(ShownState::Requested)) continue;
        // A row wider than the whole bar stays at the start of its line, as no other line would
        // hold it.
        if (h > 0 && h + row->GetWidth() > GetWidth()) {
            h = 0;
            v += lineHeight;
            lineHeight = 0;
        }
        row->MoveTo(h, v);
        h += row->GetWidth() + 1;
        lineHeight = std::max(lineHeight, row->GetHeight());
    }
    LayOut();
}

// Top and bottom rows add up, while side rows count by their lower edge: with 24 on top, none at
// the bottom and a left row at 10 that is 40 high, the answer is 50.
int32_t PictureLibraryCommandBar::NeededHeight() const {
    int32_t height = GetTopHeight() + GetBottomHeight();
    for (DockSide side : {DockSide::Left, DockSide::Right}) {
        for (const ToolBarRow* row : RowsOn(side)) {
            if (row->IsDisplayed()) height = std::max(height, row->GetV() + row->GetHeight());
        }
    }
    return height;
}

// The group's value must be set along with the two items' looks, since HandleMessage reads the
// choice back from the group.
void PictureLibraryCommandBar::ShowView(int32_t view) {
    using namespace library_command;
    if (NamedCommand* group = GetCommandAt(kView)) group->SetLong(this, view, Redraw::Later);
    for (const int32_t member : {kNamesView, kThumbnailsView}) {
        NamedCommand* command = GetCommandAt(member);
        if (command == nullptr) continue;
        command->SetLong(this, member == view ? look_state::kOn : look_state::kNormal,
                         Redraw::Later);
    }
}

void PictureLibraryCommandBar::EnableCommand(int32_t command, bool enabled) {
    if (NamedCommand* named = GetCommandAt(command)) named->SetEnabled(enabled, Redraw::Later);
}

void PictureLibraryCommandBar::FollowClipboard() {
    if (TheClipboard == nullptr) return;
    // The availability is brought up to date before HasType is asked, or the answer could be about
    // earlier contents.
    TheClipboard->UpdateAvailability();
    EnableCommand(library_command::kFromClipboard, TheClipboard->HasType("PICT"_code));
}

void PictureLibraryCommandBar::MouseEvent(PanePoint& point, MouseButton button,
                                          MouseTransition transition) {
    // Done before the event is handled, so that a click meets the command as the clipboard now
    // allows it.
    FollowClipboard();
    FloatingPalette::MouseEvent(point, button, transition);
}

// The view's choice is its group's value: a floating row hands its commands over with the row's
// id as their data.
bool PictureLibraryCommandBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // The handler is only told of the change; the message continues to the base class.
    if (code == message::kRowsChanged && handler_ != nullptr) handler_->OnBarRowsChanged();
    int32_t value = static_cast<int32_t>(data);
    if (code == library_command::kView) {
        const NamedCommand* group = GetCommandAt(code);
        value = group != nullptr ? group->GetLong() : 0;
    }
    // Edit commands never reach the handler from here, and one that it declines falls through to
    // the base class.
    if (code > CommandTable::kLastEditCommand && handler_ != nullptr &&
        handler_->RunLibraryCommand(code, value)) {
        return true;
    }
    return FloatingPalette::HandleMessage(sender, code, data);
}

// --- The library's thumbnails

PictureThumbnailBar::PictureThumbnailBar(FormController* owner, const String& areaName,
                                         PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area),
      view_(new ScrollViewPane(this, ScrollBars::Vertical, SplitBoxes::None)) {
    SetActive(true);
    SetContent(view_);
}

bool PictureThumbnailBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // The message's number is handed over unchanged; if the handler declines it, the base class
    // gets the message.
    if (code == kSelectThumbnail && handler_ != nullptr &&
        handler_->RunLibraryCommand(code, static_cast<int32_t>(data))) {
        return true;
    }
    return FloatingPalette::HandleMessage(sender, code, data);
}

}  // namespace kz
