// The small editor that edit and drop-down controls place inside themselves while they hold the
// focus: a pane over a text-edit record in one font (the look's edit font), with the keyboard
// rules of the class library, a key filter asked before each character, and an undo that takes
// back the value of the owning control's command. It does not scroll; the record's rectangles are
// the pane's own, in window coordinates.
//
// `modified` is set by every key the pane handles and by cut, paste and clear; it is cleared by
// RevertToControlValue and by the owner, which reads it to decide whether to take the text.
//
// The pane owns its record, not its key filter. Click can yield while the mouse is down; nothing
// else here yields.
#pragma once

#include <cstdint>

#include "platform/toolbox/text_edit.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

class KeyFilter;

class PlainTextPane : public Pane {
public:
    // Without a frame the pane is 5 by 5.
    PlainTextPane(ContainerPane* parent, const RectShape* frame);
    ~PlainTextPane() override;

    // Replaces the text and puts the caret at 0; null empties it. `modified` stays as it is.
    void SetText(const String* text);
    void GetText(String& text) const;
    // The text of the owning control's command value; clears `modified`.
    void RevertToControlValue();
    // Only while the pane is displayed and focused.
    void SetSelection(int32_t start, int32_t end);
    void SelectAll();
    void GetSelection(int32_t& start, int32_t& end) const;
    int32_t GetSelStart() const;
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // 0 left, 1 centre, 2 right.
    void SetAlignment(int16_t alignment);
    // The owning control's, which keeps it alive while it is set.
    void SetKeyFilter(const KeyFilter* filter) { keyFilter_ = filter; }
    TextEditHandle GetTextEdit() const { return textEdit_; }

    void MoveTo(int32_t h, int32_t v) override;
    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    void OnLoseFocus(Pane* newFocus) override;
    void OnGainFocus() override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void SetHighlightedAll(bool highlighted) override;
    void UpdateContentsAll(int32_t flag) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    bool AcceptsClipboardType(FourCharCode type) const override;
    uint32_t GetCommandStatus() const override;
    bool HasSelection() const override;

private:
    bool IsLive() const { return IsDisplayed() && IsFocused(); }
    // The pane's rectangle in window coordinates.
    Rect WindowRect() const;
    bool HandleArrow(int16_t key, bool shift);
    bool TypeCharacter(const KeyEvent& key);
    bool DoEditCommand(int32_t code);

    TextEditHandle textEdit_ = nullptr;
    bool modified_ = false;
    bool extendFromStart_ = false;
    const KeyFilter* keyFilter_ = nullptr;
};

}  // namespace kz
