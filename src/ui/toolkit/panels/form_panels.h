// The control panel of a form window: a strip of buttons drawn beside or below a form whose page
// has no button of its own, so that the user can still accept, cancel and move between records
// and pages. Its clicks come back as automatic action codes, which the form runtime carries out.
//
// Four variants, chosen by the window's mode in this order:
//   list mode    one button below the list that ends it ("Done");
//   named form   a bar of two buttons, accept and cancel, along the bottom;
//   query mode   a side panel with the two buttons at the left;
//   input form   the navigation panel at the left: record moves, page moves, accept, cancel and
//                delete as icon buttons, and the current record's position and the selection's
//                size.
// A panel at the left moves the form's horizontal origin by its width, so that form coordinate 0
// lies just right of it; the bottom variants take their strip off the bottom of the form area.
//
// Ownership: the form window owns its panel (`controlPanel`), the panel owns its items. Items lie
// at fixed coordinates of the panel, whose origin is the window's top left corner. Nothing here
// yields; tracking a click polls the mouse until the button is released.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz {

struct FormWindow;
class FormControlPanel;

// The commands of panel items: the form runtime's automatic action codes.
namespace panel_command {
constexpr uint8_t kNone = 0;
constexpr uint8_t kCancel = 1;
constexpr uint8_t kAccept = 2;
constexpr uint8_t kNextRecord = 3;
constexpr uint8_t kPreviousRecord = 4;
constexpr uint8_t kFirstRecord = 5;
constexpr uint8_t kLastRecord = 6;
constexpr uint8_t kDelete = 7;
constexpr uint8_t kNextPage = 8;
constexpr uint8_t kPreviousPage = 9;
}  // namespace panel_command

// Whether the command of an icon button may be given in the window as it is now.
bool PanelCommandEnabled(const FormWindow& window, uint8_t command);

class PanelItem : public BaseObject {
public:
    PanelItem(int16_t top, int16_t left) : top_(top), left_(left) {}

    virtual void Draw() {}
    // Called while the button is down over the item; answers the command when it is released
    // inside, 0 otherwise.
    virtual uint8_t Track(Point /*point*/) { return panel_command::kNone; }
    virtual void Offset(int dv, int dh);
    virtual bool Contains(Point /*point*/) const { return false; }
    // Takes the item's state from the form window; true when what it shows changed.
    virtual bool UpdateState() { return false; }

    int16_t Top() const { return top_; }
    int16_t Left() const { return left_; }
    bool IsEnabled() const { return enabled_; }
    FormControlPanel* Owner() const { return owner_; }
    void SetOwner(FormControlPanel* owner) { owner_ = owner; }

protected:
    FormControlPanel* owner_ = nullptr;
    int16_t top_;
    int16_t left_;
    bool enabled_ = false;
};

// A colour icon of the shared item icon cache: the icon's number when enabled, number + 1
// pressed, number + 2 disabled. Its mask is where it takes clicks; with command 0 it takes none.
class PanelIconButton : public PanelItem {
public:
    PanelIconButton(int16_t top, int16_t left, int16_t icon, uint8_t command);

    enum class Face { Normal, Pressed };
    void DrawFace(Face face) const;
    void Draw() override { DrawFace(Face::Normal); }
    uint8_t Track(Point point) override;
    bool Contains(Point point) const override;
    bool UpdateState() override;

    int16_t Icon() const { return icon_; }
    uint8_t Command() const { return command_; }

private:
    int16_t icon_;
    uint8_t command_;
    ListItemIcon hitArea_;  // the enabled face, whose mask takes the clicks
};

// A line in the panel's frame colour from the item's top left to its end point.
class PanelLine : public PanelItem {
public:
    PanelLine(int16_t top, int16_t left, int16_t bottom, int16_t right)
        : PanelItem(top, left), end_{bottom, right} {}
    void Draw() override;
    void Offset(int dv, int dh) override;

private:
    Point end_;  // v bottom, h right
};

// The current record's position in the selection, from 1, or the selection's size, drawn plain in
// the window's text font on the line above the item's top and clipped to its width.
class PanelRecordNumber : public PanelItem {
public:
    enum class Mode : uint8_t { RecordCount = 0, CurrentRecord = 1 };
    PanelRecordNumber(int16_t top, int16_t left, int16_t width, Mode mode)
        : PanelItem(top, left), width_(width), mode_(mode) {}
    void Draw() override;
    bool UpdateState() override;

    // What the item shows in the window now; nullopt when it shows nothing.
    std::optional<int32_t> ValueToShow() const;

private:
    int16_t width_;
    int32_t lastShown_ = -42;
    Mode mode_;
};

// A push button drawn through the current look, bold, in the window's text font. A width of 0
// becomes the title's width + 10, or 80 when that is narrower than 70.
class PanelTextButton : public PanelItem {
public:
    PanelTextButton(int16_t top, int16_t left, int16_t width, int16_t height, uint8_t command,
                    PStringView title);
    void Draw() override;
    uint8_t Track(Point point) override;
    bool Contains(Point point) const override;

    Rect Frame() const;
    // Moves the button so that its top left corner lies there.
    void MoveTo(int16_t top, int16_t left);
    int16_t Width() const { return width_; }
    uint8_t Command() const { return command_; }

private:
    int16_t width_;
    int16_t height_;
    uint8_t command_;
    PString63 title_;
};

// The panel. A variant adds its items and answers its width in CreateItems, draws its ground in
// DrawBackground, and places its items again for a resized window in Relayout.
class FormControlPanel : public BaseObject {
public:
    FormControlPanel() = default;
    ~FormControlPanel() override = default;
    FormControlPanel(const FormControlPanel&) = delete;
    FormControlPanel& operator=(const FormControlPanel&) = delete;

    // Makes this the window's panel: its width, the window's origin, its items' states.
    virtual void Attach(FormWindow& window);
    virtual void Relayout() {}
    virtual int16_t CreateItems() { return 0; }
    // The height of the strip the panel takes off the bottom of the form area; 0 for a panel at
    // the left.
    virtual int16_t BottomStrip() const { return 0; }
    virtual void DrawBackground() {}

    // The item is the panel's from now on; nothing for null (an item that memory could not hold).
    void AddItem(PanelItem* item);
    // Every item takes its state; with Redraw the panel is invalidated when one changed. True
    // when one changed.
    enum class Redraw : bool { No, Yes };
    bool UpdateItems(Redraw redraw);
    // The strip at the left that a side panel takes: top and left 0, the port's height, the
    // panel's width. Like every rectangle of the panel, with the origin at the window's corner.
    Rect PanelRect() const;
    // Where the panel draws: its strip at the left, or the strip along the bottom that a bottom
    // variant erases.
    virtual Rect Area() const;
    // Draws the panel where it meets `area`, given in the port's coordinates as they are. The
    // rectangle is a copy, since a port's regions change their numbers with its origin.
    void Draw(Rect area);
    // The command of the first enabled item containing the point (in the form's coordinates)
    // after tracking it; 0 when none takes the click.
    uint8_t Click(Point point);

    FormWindow* Window() const { return window_; }
    const std::vector<std::unique_ptr<PanelItem>>& Items() const { return items_; }

protected:
    // The window's port rectangle as the panel sees it, with the origin at the window's corner.
    Rect PortRect() const;

    FormWindow* window_ = nullptr;

private:
    std::vector<std::unique_ptr<PanelItem>> items_;
};

// Entry points of the form runtime. Each does nothing for a window without a panel (a window
// showing none, or one whose panel memory could not hold).

// Makes the panel that the window's mode chooses, for a window on screen whose page has no button.
void CreateFormWindowPanel(FormWindow& window);
// Takes the items' states and redraws what changed; the bottom variants have nothing to update.
void UpdateFormWindowPanel(FormWindow& window);
void DisposeFormWindowPanel(FormWindow& window);
// After the window's layout: places the items again and takes the bottom strip off the form area.
void RelayoutFormWindowPanel(FormWindow& window);
// The height of that strip; 0 for a panel at the left and for a window without a panel.
int16_t FormWindowPanelStrip(const FormWindow& window);
// Draws the panel where it meets the window's visible region: during an update, the part that
// must be drawn.
void DrawFormWindowPanel(FormWindow& window);
// A click at a point in the form's coordinates: the command of the panel item that took it, or 0.
// Nothing in a process that runs a dialog.
uint8_t ClickFormWindowPanel(FormWindow& window, Point point);

}  // namespace kz
