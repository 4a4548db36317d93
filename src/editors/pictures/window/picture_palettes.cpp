#include "editors/pictures/window/picture_palettes.h"

#include <algorithm>
#include <vector>

#include "editors/pictures/picture_selections.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_dialogs.h"
#include "editors/pictures/window/picture_thumbnails.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/toolbars/row_items.h"

namespace kz {
namespace {

// The class library's resources of the editor palette and of the library's command bar.
constexpr int16_t kEditorCommands = 550;
constexpr int16_t kLibraryCommands = 551;

// The items, by their resources: the tools in a column at the left, the colours, the pattern and
// the view's buttons in a row along the top, the library's commands in a row.
constexpr int16_t kToolButtons[] = {5601, 5608, 5602, 5607, 5603, 5604, 5605,
                                    5606, 5611, 5612, 5613, 5609, 5610, 5614};
constexpr struct {
    FourCharCode kind;
    int16_t id;
} kTopItems[] = {{"XCCH"_code, 5621}, {"XCCH"_code, 5622}, {"XPCH"_code, 5625},
                 {"XBUT"_code, 5626}, {"XBUT"_code, 5633}, {"XBUT"_code, 5630},
                 {"XBUT"_code, 5631}, {"XBUT"_code, 5632}};
constexpr int16_t kLibraryItems[] = {5641, 5642, 5643, 5644, 5645, 5646, 5651, 5652,
                                     5653, 5647, 5648, 5649, 5650, 5654, 5655};
// The two views, one of them on, as the members of the view's group.
constexpr int16_t kViewItems[] = {5656, 5657};
// Below the canvas, the status texts: the pointer's place, the band, the picture's and its data's
// sizes.
constexpr int16_t kStatusItems[] = {5660, 5661, 5662, 5663};
constexpr int32_t kItemGap = 4;
constexpr int32_t kToolColumn = 30;
constexpr int32_t kTopRow = 28;
constexpr int32_t kStatusRow = 24;
constexpr int32_t kRowMargin = 2;

// A row (or a column) of stock items, each at its own size, from `start` on.
int32_t PlaceInLine(const std::vector<Pane*>& items, int32_t start, int32_t across, bool column) {
    int32_t along = start;
    for (Pane* item : items) {
        if (column) {
            item->MoveTo(across, along);
            along += item->GetHeight() + 1;
        } else {
            item->MoveTo(along, across);
            along += item->GetWidth() + kItemGap;
        }
    }
    return along;
}

}  // namespace

// The editor's panes: its items and the scroll view with the canvas, placed by the layout itself.
class PictureEditorLayout final : public ContainerPane {
public:
    explicit PictureEditorLayout(ContainerPane* parent) : ContainerPane(parent) {
        for (const int16_t id : kToolButtons) Add(tools_, "XBUT"_code, id);
        for (const auto& [kind, id] : kTopItems) Add(top_, kind, id);
        for (const int16_t id : kStatusItems) Add(status_, "XTXT"_code, id);
        view_ = new ScrollViewPane(this, ScrollBars::Both, false, false);
        canvas_ = new PictureCanvas(view_);
        view_->SetContent(canvas_);
        canvas_->SetActive(true);
    }

    void ResizeTo(int32_t width, int32_t height) override {
        ContainerPane::ResizeTo(width, height);
        PlaceInLine(top_, kToolColumn, 2, false);
        PlaceInLine(tools_, kTopRow, 2, true);
        PlaceInLine(status_, kToolColumn, height - kStatusRow + 2, false);
        view_->MoveTo(kToolColumn, kTopRow);
        view_->ResizeTo(std::max(width - kToolColumn, 1),
                        std::max(height - kTopRow - kStatusRow, 1));
    }

    PictureCanvas* Canvas() const { return canvas_; }

private:
    void Add(std::vector<Pane*>& line, FourCharCode kind, int16_t id) {
        if (Pane* item =
                MakeStockItem(this, nullptr, ApplicationResources, kind, id, ItemHost::Row)) {
            line.push_back(item);
        }
    }

    std::vector<Pane*> tools_;
    std::vector<Pane*> top_;
    std::vector<Pane*> status_;
    ScrollViewPane* view_ = nullptr;
    PictureCanvas* canvas_ = nullptr;
};

namespace {

// Rows of items from the top left: an item that would pass the right edge begins the next row,
// so that every item stays in reach however narrow the bar is. Answers the height the rows take.
int32_t PlaceInRows(const std::vector<Pane*>& items, int32_t width) {
    int32_t h = kItemGap;
    int32_t v = kRowMargin;
    int32_t rowHeight = 0;
    for (Pane* item : items) {
        if (h > kItemGap && h + item->GetWidth() > width - kItemGap) {
            h = kItemGap;
            v += rowHeight + kItemGap;
            rowHeight = 0;
        }
        item->MoveTo(h, v);
        h += item->GetWidth() + kItemGap;
        rowHeight = std::max(rowHeight, item->GetHeight());
    }
    return v + rowHeight + kRowMargin;
}

}  // namespace

// The library's commands in rows, the views' group last.
class LibraryCommandRow final : public ContainerPane {
public:
    explicit LibraryCommandRow(ContainerPane* parent) : ContainerPane(parent) {
        for (const int16_t id : kLibraryItems) Add(id);
        ButtonControl* previous = nullptr;
        for (const int16_t id : kViewItems) {
            auto* member = dynamic_cast<ButtonControl*>(Add(id));
            if (member == nullptr) continue;
            member->BindGroup(library_command::kView);
            member->SetPreviousInGroup(previous);
            if (previous != nullptr) previous->SetNextInGroup(member);
            previous = member;
        }
    }
    void ResizeTo(int32_t width, int32_t height) override {
        ContainerPane::ResizeTo(width, height);
        PlaceInRows(items_, width);
    }
    int32_t HeightFor(int32_t width) { return PlaceInRows(items_, width); }

private:
    Pane* Add(int16_t id) {
        Pane* item =
            MakeStockItem(this, nullptr, ApplicationResources, "XBUT"_code, id, ItemHost::Row);
        if (item != nullptr) items_.push_back(item);
        return item;
    }

    std::vector<Pane*> items_;
};

// --- The editor palette

PictureEditorPalette::PictureEditorPalette(FormController* owner, const String& areaName,
                                           PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    // A palette is active from its making, or it would refuse the focus that the form offers.
    SetActive(true);
    if (ApplicationResources != nullptr) LoadCommands(*ApplicationResources, kEditorCommands);
    auto* layout = new PictureEditorLayout(this);
    SetContent(layout);
    canvas_ = layout->Canvas();
    ShowCanvasState();
}

int32_t PictureEditorPalette::CommandLong(int32_t command) {
    NamedCommand* named = GetCommandAt(command);
    return named != nullptr ? named->GetLong() : 0;
}

void PictureEditorPalette::SetCommandLong(int32_t command, int32_t value) {
    if (NamedCommand* named = GetCommandAt(command)) named->SetLong(this, value, Redraw::Later);
}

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
}

bool PictureEditorPalette::OnItemCommand(int32_t command, int32_t value) {
    using namespace picture_command;
    constexpr auto kToolCount = static_cast<int32_t>(PaintTool::Zoom);
    if (canvas_ == nullptr) return false;
    PictureCanvas& canvas = *canvas_;
    const bool toolCommand =
        command == kTool || (command >= kToolItems && command <= kToolItems + kToolCount);
    // While the cells play, the picture stands still.
    if (canvas.IsPlaying() && (toolCommand || (command >= kUndo && command <= kSelectAll))) {
        return true;
    }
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
        case kTool: canvas.SelectTool(static_cast<PaintTool>(value)); break;
        case kToolItems: canvas.SelectTool(static_cast<PaintTool>(value - kToolItems)); break;
        case kZoomIn: canvas.ZoomIn(); break;
        case kZoomOut: canvas.ZoomOut(); break;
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
            canvas.Settings().penSize =
                static_cast<int16_t>(std::max<int32_t>(CommandLong(kPenSize), 1));
            break;
        default: return false;
    }
    return true;
}

bool PictureEditorPalette::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code == picture_message::kHasFocus && data != 0) {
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
        handler_->RunLibraryCommand(code, 0);
    }
    if (code == picture_message::kMayEdit || code == picture_message::kConverted ||
        code == picture_message::kConversionDeclined || code == picture_message::kPictureChanged) {
        return FloatingPalette::HandleMessage(sender, code, data);
    }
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
    if (canvas_ != nullptr) canvas_->ResizeTo(canvas_->GetWidth(), canvas_->GetHeight());
}

// --- The library's command bar

PictureLibraryCommandBar::PictureLibraryCommandBar(FormController* owner, const String& areaName,
                                                   PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    SetActive(true);
    if (ApplicationResources != nullptr) LoadCommands(*ApplicationResources, kLibraryCommands);
    row_ = new LibraryCommandRow(this);
    SetContent(row_);
}

int32_t PictureLibraryCommandBar::NeededHeight() {
    return row_->HeightFor(row_->GetWidth()) + GetHeight() - row_->GetHeight();
}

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
    TheClipboard->UpdateAvailability();
    EnableCommand(library_command::kFromClipboard, TheClipboard->HasType("PICT"_code));
}

void PictureLibraryCommandBar::MouseEvent(PanePoint& point, MouseButton button,
                                          MouseTransition transition) {
    FollowClipboard();
    FloatingPalette::MouseEvent(point, button, transition);
}

bool PictureLibraryCommandBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code > CommandTable::kLastEditCommand && handler_ != nullptr &&
        handler_->RunLibraryCommand(code, static_cast<int32_t>(data))) {
        return true;
    }
    return FloatingPalette::HandleMessage(sender, code, data);
}

// --- The library's thumbnails

PictureThumbnailBar::PictureThumbnailBar(FormController* owner, const String& areaName,
                                         PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area),
      view_(new ScrollViewPane(this, ScrollBars::Vertical, false, false)) {
    SetActive(true);
    SetContent(view_);
}

bool PictureThumbnailBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code == kSelectThumbnail && handler_ != nullptr &&
        handler_->RunLibraryCommand(code, static_cast<int32_t>(data))) {
        return true;
    }
    return FloatingPalette::HandleMessage(sender, code, data);
}

}  // namespace kz
