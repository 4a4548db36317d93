// The kit's one-field text editor: a text-edit record of the layer in the item's frame, inside a
// field frame drawn by the looks. It takes the focus, blinks its caret while its text is active,
// obeys the arrows and the edit commands, and takes text dropped on it from another item.
#pragma once

#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class EditTextItem : public PaneBase {
public:
    EditTextItem();
    ~EditTextItem() override;

    // Fits the frame's height to whole lines by growing it by the remainder, and makes the record.
    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    void AdjustCursor(Point point, EventModifiers modifiers) override;
    bool ContainsPoint(Point point) const override;
    bool Idle() override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    // Enter, Tab, Return and Escape are left to the window.
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    bool CanFocus() const override { return true; }
    bool Cut() override;
    bool Copy() override;
    bool Paste() override;
    bool Clear() override;
    bool SelectAll() override;
    // The active text item moves the focus on before it goes inactive.
    void SetActive(bool active, bool redraw) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    // A zero-terminated text.
    void SetText(const char* text) override;
    FourCharCode AcceptDrag(Point point, PaneBase* source, Region& hilite,
                            DragRecord& drag) override;
    int ReceiveDrop(PaneBase* source, Point point, const void* data, int32_t length,
                    FourCharCode flavor) override;
    void FocusChanged(FocusChange change) override;

    // Only the window calls it, for its one active text item: all the text is selected.
    void SetTextActive(bool active);

    bool IsTextActive() const { return textActive_; }
    TextEditHandle GetEditRecord() const { return edit_; }
    int16_t GetMaximumLength() const { return maximumLength_; }

private:
    bool textActive_ = false;
    TextEditHandle edit_ = nullptr;
    bool editable_ = true;
    int16_t maximumLength_ = -1;
    int32_t editValueA_ = 0;
    int32_t editValueB_ = 0;
};

}  // namespace kz
