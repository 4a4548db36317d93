// The one-line text field ('XEDT'), bound to a command whose value is a string. While it has the
// keyboard focus it holds a plain text pane, the editor, as a child that does the typing; while
// unfocused it draws its frame and the command's text through the look.
//
//   unfocused (no editor) --gains the focus--> focused (editor made from the command's value)
//   focused --Return, Enter, or the focus about to move--> Commit --accepted--> (focus may move)
//   focused --loses the focus--> unfocused (editor deleted, the field redrawn from the command)
//
// Commit writes the typed text into the command's value and sends the command id up the chain;
// a handler that answers false rejects it: the old value comes back and the field keeps the focus
// with the rejected text selected. Commit may run engine code, which may yield.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/classlib/controls/control.h"

namespace kz {

class GdiPort;
class KeyFilter;
class PlainTextPane;
class ResourceFile;

// The filter codes of the field resources; any other means none.
enum class KeyFilterKind : int16_t {
    SignedInteger = -1,
    UnsignedInteger = -2,
    SignedDecimal = -3,
    UnsignedDecimal = -4,
};

// Null for a code that names no filter.
std::unique_ptr<KeyFilter> MakeKeyFilter(int16_t code);

class EditControl : public Control {
public:
    // From 'XEDT'; a missing resource leaves the pane's default place and size.
    EditControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                int32_t commandId);
    ~EditControl() override;

    virtual void CreateEditor();
    void SetKeyFilter(std::unique_ptr<KeyFilter> filter);
    // Whether the field may give up the focus.
    bool Commit();

    void SetActive(bool active) override;
    void OnGainFocus() override;
    void OnLoseFocus(Pane* newFocus) override;
    bool CanLoseFocus() override { return Commit(); }
    bool HandleKey(const KeyEvent& key) override;
    void Click(const PanePoint& point) override;
    void Draw(GdiPort& port) override;
    void ResizeTo(int32_t width, int32_t height) override;
    void SetShown(bool shown) override;
    void SetHighlighted(bool highlighted) override;
    bool AcceptsClipboardType(FourCharCode type) const override;
    uint32_t GetCommandStatus() const override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    bool HasSelection() const override;
    void Dispose() override;
    void UpdateFromCommand() override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XEDT"_code; }

    PlainTextPane* GetEditor() const { return editor_; }

private:
    void DeleteEditor(Pane* newFocus);

    // A child while it exists, deleted by the field.
    PlainTextPane* editor_ = nullptr;
    std::unique_ptr<KeyFilter> keyFilter_;
};

}  // namespace kz
