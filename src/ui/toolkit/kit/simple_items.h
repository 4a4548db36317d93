// The simple items of the kit: icons, pictures, etched rectangles and lines, a filled record box,
// static texts, an empty user item, a pop-up placeholder, the separator that the user drags
// between panes, and the item that an interface look draws whole.
#pragma once

#include "ui/toolkit/kit/pane_base.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

// A pixel pattern of its id fills it; failing that, the colour icon of its id is plotted.
class IconItem : public PaneBase {
public:
    IconItem() { classId_ = "ICON"_code; }
    void DrawSelf() override;
    void SetIconId(int16_t id);

private:
    int16_t id_ = 0;
};

// The picture resource of its id, scaled to the frame.
class PictureItem : public PaneBase {
public:
    PictureItem() { classId_ = "PICT"_code; }
    void DrawSelf() override;
    void SetPictureId(int16_t id);

private:
    int16_t id_ = 0;
};

// Shows nothing, but takes the focus and shows the ring.
class UserItem : public PaneBase {
public:
    UserItem() {
        classId_ = "uItm"_code;
        focusable_ = true;
    }
};

// Holds a place for a pop-up that the window draws by other means.
class PopupMenuItem : public PaneBase {};

// Shapes let clicks through to the items below them.
class ShapeItem : public PaneBase {
public:
    bool ContainsPoint(Point /*point*/) const override { return false; }
    bool GetOpaqueRegion(Region& /*region*/) override { return false; }

protected:
    int16_t penHeight_ = 1;
    int16_t penWidth_ = 1;
};

class RectItem : public ShapeItem {
public:
    RectItem() { classId_ = "Rect"_code; }
    void DrawSelf() override;
};

class LineItem : public ShapeItem {
public:
    LineItem() { classId_ = "Line"_code; }
    void DrawSelf() override;
};

class RecordItem : public ShapeItem {
public:
    RecordItem();
    void DrawSelf() override;

private:
    RGBColor fill_;
};

// One text, fitted to its frame: the frame's bottom and right follow the text.
class StaticTextItem : public PaneBase {
public:
    StaticTextItem();
    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    // A length-prefixed text.
    void SetText(const char* text) override;
    void GetText(PString255& text) override { text = text_; }

private:
    void FitFrame();

    PString255 text_;
    RGBColor textColour_;
    RGBColor backColour_;
};

// A bar 5 pixels thick, lying across when it was made wider than tall, that the user drags within
// the window; on release the window lays its panes out around it. Can yield while dragged.
class SeparatorItem : public PaneBase {
public:
    SeparatorItem();
    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    void AdjustCursor(Point point, EventModifiers modifiers) override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;

    bool IsHorizontal() const { return horizontal_; }

private:
    Rect Fitted(const Rect& rect);

    Rect limits_;
    bool horizontal_ = true;
};

// Drawn and tracked whole by the third interface look, which keeps its value.
class LookItem : public PaneBase {
public:
    explicit LookItem(LookPart part);
    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool Clicked(Point point, EventModifiers modifiers) override;
    void Press(Point point, EventModifiers modifiers) override;
    int16_t GetValue() const override { return message_.value; }
    void SetValue(int16_t value) override { message_.value = value; }
    void SetCommand(int32_t command) override { command_ = command; }
    int32_t GetCommand() const override { return command_; }
    bool GetOpaqueRegion(Region& /*region*/) override { return false; }
    // Its owner sets the variant and the flags, such as the mixed state of a check box.
    LookMessage& GetLookMessage() { return message_; }

private:
    void SendToLook(LookMessageCode code);

    // The record is packed; its rectangle still wants its own alignment.
    alignas(8) LookMessage message_;
    PString63 title_;
    int32_t command_ = 0;
};

}  // namespace kz
