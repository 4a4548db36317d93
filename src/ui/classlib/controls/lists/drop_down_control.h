// The drop-down list ('XDRP'): a field showing the command's value as text, an arrow box, and a
// popup list of the command's choices, so every drop-down bound to one command offers the same
// list. The resource says where the list comes from: the font names, numbers, texts, a string
// list or the names of the resources of one type.
//
// A choice with the mouse, or Return, Enter or Tab after moving with the keys, writes the row into
// the command and sends the command id to the parent; Escape and a press outside the popup leave
// the value as the keys left it and restore the list's current row. The handler's answer decides
// whether the choice is taken: a rejected one keeps the focus in the control.
//
// Choosing and committing send messages that may run engine code, which may yield.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/classlib/controls/lists/list_control.h"

namespace kz {

class HandleArray;
class KeyFilter;
class ResourceFile;
class ScrollerPane;
class ScrollPaneControl;
struct DropDownResource;

class DropDownControl final : public ListControl {
public:
    static constexpr int16_t kDefaultVisibleRows = 5;
    static constexpr int16_t kRowHeight = 14;

    // From 'XDRP'; a missing resource gives (0, 0), 60 by 20. An editable one takes its text in
    // an editor while it has the focus, and typing selects the first row that begins with it.
    DropDownControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                    int32_t commandId);
    // Unbound, showing at most five rows.
    DropDownControl(ContainerPane* parent, int32_t commandId);
    ~DropDownControl() override;

    bool HasChoices() const override;
    int32_t GetListHeight(int32_t availableHeight) const override;
    void DrawField(GdiPort& port, const RectShape& rect) override;
    void BuildPopupContent(NativeControl& popup) override;
    void AfterPopup() override;
    void OpenPopup(const PanePoint& point) override;
    void CreateListEditor() override;
    void SyncFromCommand() override;
    bool HandleKey(const KeyEvent& key) override;
    bool CanLoseFocus() override;
    void OnGainFocus() override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    bool HasSelection() const override;
    int32_t GetCursorAt(const PanePoint& point) const override;
    void UpdateFromCommand() override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XDRP"_code; }

    // Writes the field's value into the command and sends it up once; true when the handler
    // took it, or when there was nothing to commit.
    bool Commit();

    HandleArray* GetChoiceList() const;
    int16_t GetVisibleRows() const { return visibleRows_; }
    ScrollPaneControl* GetPopupList() const { return popupList_; }

private:
    // The list of the resource's source, or null; `owned` says whether the command owns it.
    HandleArray* MakeList(ResourceFile& file, const DropDownResource& resource, bool& owned);
    // Copies the list's current row into the command's value, as text.
    void TakeCurrentRow();
    // The typed text goes into the command and climbs; false when the handler rejects it.
    bool CommitEditor();
    // Typing in the editor while the list is open selects the first row that begins with the text.
    void FollowTyping();

    ScrollerPane* popupScroller_ = nullptr;
    ScrollPaneControl* popupList_ = nullptr;
    std::unique_ptr<KeyFilter> keyFilter_;
    int16_t visibleRows_ = kDefaultVisibleRows;
};

}  // namespace kz
