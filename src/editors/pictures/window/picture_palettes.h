// The palettes of the picture editor, each in a plug-in area of an engine form. The editor palette
// holds the tools, colours, pattern, pen size, zoom and grid items around a scroll view with the
// canvas, and turns the items' commands into canvas calls; the library's command bar holds the
// library window's commands. Both are tool bars built from the class library's resources: each
// row of items docks where its resource says, and the user drags it by its grip to another edge or
// out into a floating window, hides it and shows it again. Commands reach the palette in the
// process that runs the form, from a floating row too; their state is read from the commands, since
// what a floating row hands over carries the row's id as its data.
#pragma once

#include <cstdint>

#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

class PictureCanvas;
class ScrollViewPane;

// The commands of the editor palette's items, and of the forms that host it.
namespace picture_command {
constexpr int32_t kUndo = 1;
constexpr int32_t kCut = 3;
constexpr int32_t kCopy = 4;
constexpr int32_t kPaste = 5;
constexpr int32_t kClear = 6;
constexpr int32_t kSelectAll = 7;
constexpr int32_t kTool = 100;  // the value is the tool
constexpr int32_t kZoomIn = 200;
constexpr int32_t kZoomOut = 201;
constexpr int32_t kGrid = 202;
constexpr int32_t kForeground = 301;
constexpr int32_t kBackground = 302;
constexpr int32_t kPattern = 305;
constexpr int32_t kFillSelection = 306;
constexpr int32_t kZoomMenu = 310;
constexpr int32_t kPositionStatus = 320;
constexpr int32_t kBandStatus = 321;
constexpr int32_t kCannotEdit = 322;
constexpr int32_t kDataSizeStatus = 323;
constexpr int32_t kPictureSizeStatus = 324;
constexpr int32_t kPenSize = 350;
constexpr int32_t kContextMenu = 360;
// The tool items are kToolItems + tool; kToolItems itself holds the chosen item's number.
constexpr int32_t kToolItems = 900;
}  // namespace picture_command

class LibraryCommandHandler;

class PictureEditorPalette final : public FloatingPalette {
public:
    PictureEditorPalette(FormController* owner, const String& areaName, PaletteAreaEvent* area);

    PictureCanvas* GetCurrentCanvas() const { return canvas_; }
    // One of the commands above with its value; false for another command.
    bool OnItemCommand(int32_t command, int32_t value);
    // The items' states follow the canvas: the chosen tool, the colours, the pen.
    void ShowCanvasState();
    // The rows lose their grips and stay where they are. A modal form wants this: a row floating
    // beside it would lie behind it, out of the user's reach.
    void KeepRowsDocked();

    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void ResizeTo(int32_t width, int32_t height) override;
    void MoveTo(int32_t h, int32_t v) override;

    // The library window, told when the canvas's picture becomes editable; not owned.
    void SetHandler(LibraryCommandHandler* handler) { handler_ = handler; }

private:
    int32_t CommandLong(int32_t command);
    void SetCommandLong(int32_t command, int32_t value);

    PictureCanvas* canvas_ = nullptr;
    LibraryCommandHandler* handler_ = nullptr;
};

// The commands of the library window's command bar.
namespace library_command {
constexpr int32_t kNewPicture = 1001;
constexpr int32_t kFromFile = 1002;
constexpr int32_t kFromClipboard = 1004;
constexpr int32_t kDiscard = 1005;
constexpr int32_t kProperties = 2001;
constexpr int32_t kCellView = 2002;
constexpr int32_t kMatrix = 2003;
constexpr int32_t kInsert = 2004;
constexpr int32_t kRemove = 2005;
constexpr int32_t kPreviousColumn = 915;
constexpr int32_t kNextColumn = 916;
constexpr int32_t kPreviousRow = 917;
constexpr int32_t kNextRow = 918;
constexpr int32_t kPlay = 921;
// The view: a group whose value is the command of the member that is on.
constexpr int32_t kView = 4001;
constexpr int32_t kNamesView = 4002;
constexpr int32_t kThumbnailsView = 4003;
constexpr int32_t kSortByName = 4004;
}  // namespace library_command

// Whoever carries out the command bar's commands.
class LibraryCommandHandler {
public:
    virtual ~LibraryCommandHandler() = default;
    // False for a command it does not know.
    virtual bool RunLibraryCommand(int32_t command, int32_t value) = 0;
    // A row of the bar was hidden, shown again or docked again: the bar may need other lines.
    virtual void OnBarRowsChanged() {}
};

// The library's commands in rows along the top, in lines as wide as the bar.
class PictureLibraryCommandBar final : public FloatingPalette {
public:
    PictureLibraryCommandBar(FormController* owner, const String& areaName, PaletteAreaEvent* area);
    void EnableCommand(int32_t command, bool enabled);
    // Places the rows docked on the top, in their order, in lines of the bar's width, so that a
    // bar made narrower keeps every row in view; then lays out.
    void FitRowsToWidth();
    // The height that shows every docked row: the depth of the docked rows, at least.
    int32_t NeededHeight() const;
    // The view's group shows `view`, kNamesView or kThumbnailsView, as the one on.
    void ShowView(int32_t view);
    void MoveTo(int32_t h, int32_t v) override;
    // New from the clipboard is enabled exactly while the clipboard holds picture data.
    void FollowClipboard();
    // Before a click, New from the clipboard follows what the clipboard holds.
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;

    // Where the bar's commands go; not owned.
    void SetHandler(LibraryCommandHandler* handler) { handler_ = handler; }

private:
    LibraryCommandHandler* handler_ = nullptr;
};

// The library's sheet of thumbnails: a vertical scroll view, whose content the library window
// gives, and whose tiles' choices go to the handler as its commands.
class PictureThumbnailBar final : public FloatingPalette {
public:
    PictureThumbnailBar(FormController* owner, const String& areaName, PaletteAreaEvent* area);
    ScrollViewPane* GetView() const { return view_; }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void SetHandler(LibraryCommandHandler* handler) { handler_ = handler; }

private:
    ScrollViewPane* view_;
    LibraryCommandHandler* handler_ = nullptr;
};

}  // namespace kz
