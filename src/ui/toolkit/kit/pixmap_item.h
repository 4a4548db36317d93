// The kit's tool button: a small bevelled face with a colour icon and, optionally, a title to its
// right. Without a title it reports its command on each click; with one it also keeps an on/off
// value that each click turns over, and shows itself pressed while it is on.
#pragma once

#include "platform/graphics/image_resources.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class PixmapItem : public PaneBase {
public:
    // A tip index below 1 means no tip.
    PixmapItem(int16_t iconId, int32_t command, int16_t tipList, int16_t tipIndex);
    ~PixmapItem() override;

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    void DrawSelf() override;
    void AdjustCursor(Point point, EventModifiers modifiers) override;
    // The press starts tracking; the release inside reports the click.
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    void TrackWhileDown(Point point) override;
    bool Clicked(Point point, EventModifiers modifiers) override;
    void Press(Point point, EventModifiers modifiers) override;
    void SetValue(int16_t value) override;
    // 0 or 1 with a title, -1 without.
    int16_t GetValue() const override;
    void SetCommand(int32_t command) override { command_ = command; }
    int32_t GetCommand() const override { return command_; }

    virtual void DrawNormal();
    virtual void DrawPressed();
    virtual void DrawDisabled() { DrawNormal(); }
    virtual void GetIconSize(int& height, int& width) const;

    bool HasTitle() const { return !title_.empty(); }
    void DrawIcon(const Rect& rect, bool dimmed);
    Rect FitToIcon(const Rect& rect) const;
    void SetIcon(int16_t iconId);
    // The bevelled face: the frame, or with a title the square of the icon at its left, so that
    // the title lies to the right of the face.
    Rect FaceRect() const;

private:
    int16_t iconId_;
    int32_t command_;
    int16_t tipList_;
    int16_t tipIndex_;
    uint8_t trackingState_ = 0;
    bool value_ = false;
    PString255 title_;
    ColorIcon* icon_ = nullptr;
};

}  // namespace kz
