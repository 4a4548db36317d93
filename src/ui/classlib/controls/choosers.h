// Chooser buttons of the drawing palettes: a button face, an optional icon and a swatch of the
// current colour, fill pattern or line width, which pops up a menu to choose another. The choice
// is the command's long value; the menus write it and send the command id themselves.
//
// Values: a colour with high byte 0 is RGB (red in the low byte); with another high byte, its low
// 24 bits name an element of the command's choices. A pattern value k from 2 is the (k - 1)th
// pattern of the list, 1 none. A line width below 1 is none. A command without a value, or with a
// null one, shows a checkered swatch.
//
// Choosers never take the keyboard focus. A click runs the menu modally; the menu's message may
// run engine code that yields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/classlib/controls/control.h"

namespace kz {

// The pattern chooser's values: none, then the patterns of its list from the first.
namespace pattern_value {
constexpr int32_t kNone = 1;
constexpr int32_t kFirst = 2;
}  // namespace pattern_value

class GdiPort;
class IconShape;
class Menu;
class RectShape;
class ResourceFile;
class ResourceMenu;

class ChooserControl : public Control {
public:
    ChooserControl(ContainerPane* parent, int32_t commandId);
    // From 'XCCH'; a missing resource gives (0, 0), 20 by 20.
    ChooserControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                   int32_t commandId);

    bool IsEnabled() const override { return false; }
    void Draw(GdiPort& port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;

    // Draws the value in the rectangle; the checkered swatch without a value.
    virtual void DrawSwatch(GdiPort& port, const RectShape& rect);

    int16_t GetMenuId() const { return menuId_; }
    const IconShape* GetIcon() const { return icon_.get(); }

protected:
    // The swatch without a value; true when that was drawn.
    bool DrawNoValue(GdiPort& port, const RectShape& rect);
    // A name in place of a swatch, left-aligned and centred vertically.
    static void DrawName(GdiPort& port, const String& name, const RectShape& rect);
    // Pops up the menu below the button; it is deleted afterwards.
    void PopUp(Menu& menu);

private:
    std::shared_ptr<IconShape> icon_;
    int16_t menuId_ = 0;
};

class ColourChooserControl final : public ChooserControl {
public:
    using ChooserControl::ChooserControl;
    void DrawSwatch(GdiPort& port, const RectShape& rect) override;
    void Click(const PanePoint& point) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XCCH"_code; }
};

class PatternChooserControl final : public ChooserControl {
public:
    PatternChooserControl(ContainerPane* parent, int32_t commandId);
    PatternChooserControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                          int16_t resourceId, int32_t commandId);
    void DrawSwatch(GdiPort& port, const RectShape& rect) override;
    void Click(const PanePoint& point) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XPCH"_code; }

    // The patterns of the library's pattern list; values 2 to this plus 1 are valid.
    int32_t CountPatterns() const { return static_cast<int32_t>(patterns_.size()); }

private:
    void LoadPatterns();

    std::vector<std::array<uint8_t, 8>> patterns_;
};

class LineChooserControl final : public ChooserControl {
public:
    LineChooserControl(ContainerPane* parent, int32_t commandId);
    // Builds the width menu from the 'XMNU' that the resource names, in the same file.
    LineChooserControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                       int32_t commandId);
    ~LineChooserControl() override;

    void DrawSwatch(GdiPort& port, const RectShape& rect) override;
    // Marks the current width in the menu and pops it up.
    void Click(const PanePoint& point) override;
    // A width chosen in the menu goes into the command and climbs as the command's id.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XLCH"_code; }

    const String& GetNoneText() const { return noneText_; }
    ResourceMenu* GetWidthMenu() const { return widthMenu_.get(); }

private:
    // A clone shares its template's menu, which lives as long as the last of them; the menu
    // sends its choices to the chooser that popped it up.
    std::shared_ptr<ResourceMenu> widthMenu_;
    Text255 noneText_;
};

}  // namespace kz
