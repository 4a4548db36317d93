#include "ui/toolkit/hier/hier_tree_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/tree_control.h"
#include "platform/win32/windows.h"

namespace kz {
namespace {

using win32::Message;
using win32::TreeItem;
namespace tm = win32::tree_message;

constexpr uint32_t kTreeStyle = 0x50800007;
constexpr uint32_t kEditableTreeStyle = 0x5080000F;
constexpr size_t kMaxLabel = 254;
constexpr size_t kSecondColumnBuffer = 128;

TreeItem ToControl(HierItemId item) {
    return item == kNoHierItem ? win32::kTreeRoot : static_cast<TreeItem>(item);
}

HierItemId FromControl(intptr_t item) {
    return item == 0 || item == win32::kTreeRoot ? kNoHierItem : static_cast<HierItemId>(item);
}

// To the platform's character set, cut to what a label holds.
std::string LabelText(const char* text, int16_t length) {
    std::string label(text, static_cast<size_t>(std::max<int16_t>(length, 0)));
    if (label.size() > kMaxLabel) label.resize(kMaxLabel);
    toolbox::ConvertToWindowsCharacters(label);
    return label;
}

// The view whose control is at work, which put its procedure in the parent's place.
HierTreeView* Installer = nullptr;

HierTreeView* ViewOf(win32::Window* control) {
    return reinterpret_cast<HierTreeView*>(
        win32::GetWindowLong(control, win32::WindowValue::UserData));
}

}  // namespace

HierTreeView::HierTreeView(uint32_t viewFlags) {
    flags = viewFlags;
}

HierTreeView::~HierTreeView() {
    if (control_ == nullptr) return;
    win32::ShowWindow(control_, win32::ShowCommand::Hide);
    win32::SetWindowLong(control_, win32::WindowValue::UserData, 0);
    win32::DestroyWindow(control_);
}

intptr_t HierTreeView::Send(Message message, uintptr_t wParam, intptr_t lParam) const {
    if (control_ == nullptr) return 0;
    return win32::SendMessage(control_, message, wParam, lParam);
}

bool HierTreeView::Attach(WindowRecord* target) {
    window = target;
    const uint32_t style = (flags & view_flag::kEditable) != 0 ? kEditableTreeStyle : kTreeStyle;
    control_ = toolbox::CreateNativeChildWindow(kTreeControlKind, toolbox::GetNativeWindow(target),
                                                frame, style);
    if (control_ == nullptr) return false;
    controlProcedure_ = win32::SetWindowProcedure(control_, ControlProcedure);
    win32::SetWindowLong(control_, win32::WindowValue::UserData, reinterpret_cast<intptr_t>(this));
    return true;
}

// While the control works, its notices come to this view through the parent's procedure.
intptr_t HierTreeView::ControlProcedure(win32::Window* control, Message message, uintptr_t wParam,
                                        intptr_t lParam) {
    HierTreeView* view = ViewOf(control);
    if (view == nullptr) return 0;
    if (message == Message::LeftDown) view->doubleClick_ = view->dragStarted_ = false;
    win32::Window* parent = win32::GetParent(control);
    const win32::WindowProcedure procedure = view->controlProcedure_;
    if (win32::GetWindowLong(parent, win32::WindowValue::Procedure) ==
        reinterpret_cast<intptr_t>(ParentProcedure))
        return procedure(control, message, wParam, lParam);
    view->parentProcedure_ = win32::SetWindowProcedure(parent, ParentProcedure);
    HierTreeView* const outer = Installer;
    Installer = view;
    const intptr_t answer = procedure(control, message, wParam, lParam);
    Installer = outer;
    win32::SetWindowProcedure(parent, view->parentProcedure_);
    return answer;
}

intptr_t HierTreeView::ParentProcedure(win32::Window* parent, Message message, uintptr_t wParam,
                                       intptr_t lParam) {
    if (message == Message::Notify) {
        auto* notification = reinterpret_cast<win32::TreeNotification*>(lParam);
        if (HierTreeView* view = ViewOf(notification->from)) {
            const intptr_t answer = view->Notice(notification);
            if (answer >= 0) return answer;
            return view->parentProcedure_ != nullptr
                       ? view->parentProcedure_(parent, message, wParam, lParam)
                       : 0;
        }
        // A control whose view has gone refuses what it asks.
        return 1;
    }
    if (Installer != nullptr && Installer->parentProcedure_ != nullptr)
        return Installer->parentProcedure_(parent, message, wParam, lParam);
    return win32::DefWindowProc(parent, message, wParam, lParam);
}

// The owner may change the item's value while it hears of it; the control keeps what it left.
void HierTreeView::KeepNoticedValue(const win32::TreeNotification& notification,
                                    const HierViewNotice& notice) {
    if (notice.info.value == notification.item.parameter) return;
    win32::TreeItemData data{.mask = win32::kTreeParameter,
                             .item = notification.item.item,
                             .parameter = notice.info.value};
    Send(tm::kSetItem, 0, reinterpret_cast<intptr_t>(&data));
}

// An edit that the owner does not refuse gives the item its text.
intptr_t HierTreeView::NoticeEditEnded(const win32::TreeNotification& notification,
                                       HierViewNotice& notice) {
    if (notification.item.text == nullptr) return -1;
    std::string text(notification.item.text);
    toolbox::ConvertFromWindowsCharacters(text);
    notice.info.firstText = text.data();
    notice.info.firstLength = static_cast<int16_t>(std::min<size_t>(text.size(), 255));
    if (Notify(notice, HierViewCode::Edited)) return -1;
    KeepNoticedValue(notification, notice);
    win32::TreeItemData data{
        .mask = win32::kTreeText, .item = notification.item.item, .text = notification.item.text};
    Send(tm::kSetItem, 0, reinterpret_cast<intptr_t>(&data));
    return -1;
}

// The control asks for the texts it shows: the owner fills the first column's in the control's
// buffer, converted to the host's characters, and the second's in a buffer of its own.
intptr_t HierTreeView::NoticeTextsNeeded(win32::TreeNotification& notification,
                                         HierViewNotice& notice) {
    char* buffer = notification.item.text;
    const int size = notification.item.textSize;
    if (buffer == nullptr || size <= 1) return 0;
    char second[kSecondColumnBuffer];
    notice.info.firstText = buffer;
    notice.info.firstLength = static_cast<int16_t>(size - 1);
    if ((flags & view_flag::kTwoColumns) != 0) {
        notice.info.secondText = second;
        notice.info.secondLength = static_cast<int16_t>(sizeof second);
    }
    if (Notify(notice, HierViewCode::TextsNeeded)) {
        const int length = std::clamp<int>(notice.info.firstLength, 0, size - 1);
        std::string text(buffer, static_cast<size_t>(length));
        toolbox::ConvertToWindowsCharacters(text);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    } else {
        buffer[0] = '\0';
    }
    KeepNoticedValue(notification, notice);
    return 1;
}

// The answer for the control, or -1 to pass the notice on.
intptr_t HierTreeView::Notice(void* record) {
    using win32::TreeNotice;
    auto& notification = *static_cast<win32::TreeNotification*>(record);
    const TreeItem item = notification.item.item;
    HierViewNotice notice{FromControl(item),
                          {.value = static_cast<int32_t>(notification.item.parameter)}};
    switch (notification.code) {
        case TreeNotice::EndLabelEdit: return NoticeEditEnded(notification, notice);
        case TreeNotice::BeginLabelEdit: {
            const bool refused = Notify(notice, HierViewCode::EditingFirst);
            KeepNoticedValue(notification, notice);
            return refused ? 1 : 0;
        }
        case TreeNotice::DeleteItem: Notify(notice, HierViewCode::Deleting); return 0;
        case TreeNotice::BeginDrag:
            dragItem = FromControl(item);
            dragStarted_ = true;
            return -1;
        case TreeNotice::ItemExpanded:
            if (notification.action != win32::TreeAction::Collapse) return 0;
            Notify(notice, HierViewCode::Collapsed);
            KeepNoticedValue(notification, notice);
            return 0;
        case TreeNotice::ItemExpanding:
            if (notification.action != win32::TreeAction::Expand) return 0;
            Notify(notice, HierViewCode::Expanding);
            KeepNoticedValue(notification, notice);
            return 0;
        case TreeNotice::GetDisplayInfo: return NoticeTextsNeeded(notification, notice);
        case TreeNotice::DoubleClick: doubleClick_ = true; return -1;
        default: return -1;
    }
}

HierItemId HierTreeView::InsertItem(HierItemId parent, HierItemId previous,
                                    const HierItemInfo& info) {
    if (control_ == nullptr) return kNoHierItem;
    std::string label;
    win32::TreeInsertion insertion{
        .parent = ToControl(parent),
        .insertAfter = previous == kNoHierItem ? win32::kTreeFirst : ToControl(previous)};
    win32::TreeItemData& data = insertion.item;
    data.mask = win32::kTreeText | win32::kTreeParameter | win32::kTreeState |
                win32::kTreeChildren | win32::kTreeImages;
    if (info.firstText != nullptr) {
        label = LabelText(info.firstText, info.firstLength);
        data.text = label.data();
    } else {
        data.text = win32::kTextCallback;
    }
    data.parameter = info.value;
    data.stateMask = win32::kTreeExpanded;
    data.state = (info.flags & item_flag::kExpanded) != 0 ? win32::kTreeExpanded : 0;
    data.children = (info.flags & (item_flag::kHasChildren | item_flag::kExpandable)) != 0 ? 1 : 0;
    data.image = info.openValue + 1;
    data.selectedImage = info.userData + 1;
    return FromControl(Send(tm::kInsertItem, 0, reinterpret_cast<intptr_t>(&insertion)));
}

void HierTreeView::SetFrame(const Rect& rect) {
    HierListViewBase::SetFrame(rect);
    if (control_ != nullptr)
        win32::SetWindowPos(control_, {.rect = frame, .flags = win32::kKeepOrder});
}

void HierTreeView::Draw(bool) {
    if (DrawingAllowed()) Send(Message::Paint);
}

void HierTreeView::RevealItem(HierItemId item, RevealThen) {
    Send(tm::kEnsureVisible, 0, ToControl(item));
}

int32_t HierTreeView::CountItems() {
    return static_cast<int32_t>(Send(tm::kGetCount));
}

bool HierTreeView::Click(Point point, uint16_t, bool& dragStarted) {
    Send(Message::LeftDown, win32::kLeftButtonHeld, win32::PackPoint(point - frame.TopLeft()));
    dragStarted = dragStarted_;
    if (!dragStarted_) {
        while (toolbox::WaitMouseUp()) {
        }
    }
    return doubleClick_;
}

HierItemId HierTreeView::GetRelatedItem(HierItemId item, HierRelation relation) {
    using win32::TreeRelation;
    const TreeItem of = ToControl(item);
    const auto next = [&](TreeRelation which, TreeItem from) {
        return FromControl(Send(tm::kGetNextItem, static_cast<uintptr_t>(which), from));
    };
    switch (relation) {
        case HierRelation::NextSelected: return next(TreeRelation::Caret, of);
        case HierRelation::FirstChild: return next(TreeRelation::Child, of);
        case HierRelation::Parent: return next(TreeRelation::Parent, of);
        case HierRelation::Root: return next(TreeRelation::Root, of);
        case HierRelation::NextSibling: return next(TreeRelation::Next, of);
        case HierRelation::PreviousSibling: return next(TreeRelation::Previous, of);
        case HierRelation::NextShown: return next(TreeRelation::NextVisible, of);
        case HierRelation::PreviousShown: return next(TreeRelation::PreviousVisible, of);
        case HierRelation::DragItem: return dragItem;
        case HierRelation::NextInOrder: {
            if (const HierItemId child = next(TreeRelation::Child, of); child != kNoHierItem)
                return child;
            for (HierItemId each = item; each != kNoHierItem;
                 each = next(TreeRelation::Parent, ToControl(each))) {
                if (const HierItemId sibling = next(TreeRelation::Next, ToControl(each));
                    sibling != kNoHierItem)
                    return sibling;
            }
            return kNoHierItem;
        }
    }
    return kNoHierItem;
}

HierItemId HierTreeView::HitTest(Point point, HierPart& part) {
    win32::TreeHit hit{.point = point - frame.TopLeft()};
    const HierItemId item = FromControl(Send(tm::kHitTest, 0, reinterpret_cast<intptr_t>(&hit)));
    part = (hit.flags & win32::kTreeOnLabel) != 0                              ? HierPart::Text
           : (hit.flags & win32::kTreeOnButton) != 0                           ? HierPart::Triangle
           : (hit.flags & (win32::kTreeOnIcon | win32::kTreeOnStateIcon)) != 0 ? HierPart::Icon
                                                                               : HierPart::Other;
    return item;
}

bool HierTreeView::GetItemInfo(HierItemId item, HierItemInfo& info) {
    if (item == kNoHierItem) return false;
    char label[kMaxLabel + 2] = {};
    win32::TreeItemData data{.mask = win32::kTreeText | win32::kTreeParameter | win32::kTreeState |
                                     win32::kTreeChildren | win32::kTreeImages,
                             .item = ToControl(item),
                             .text = label,
                             .textSize = sizeof label};
    if (Send(tm::kGetItem, 0, reinterpret_cast<intptr_t>(&data)) == 0) return false;
    info.flags = 0;
    if ((data.state & win32::kTreeSelected) != 0) info.flags |= item_flag::kSelected;
    if ((data.state & win32::kTreeExpanded) != 0) info.flags |= item_flag::kExpanded;
    if (data.children != 0) info.flags |= item_flag::kHasChildren;
    info.value = static_cast<int32_t>(data.parameter);
    info.openValue = data.image - 1;
    info.userData = data.selectedImage - 1;
    std::string text(label, strnlen(label, sizeof label));
    toolbox::ConvertFromWindowsCharacters(text);
    CopyItemText(text, info.firstText, info.firstLength);
    info.secondLength = 0;
    return true;
}

void HierTreeView::SetItemInfo(HierItemId item, const HierItemInfo& info) {
    std::string label;
    win32::TreeItemData data{
        .mask = win32::kTreeParameter, .item = ToControl(item), .parameter = info.value};
    if (info.firstText != nullptr) {
        label = LabelText(info.firstText, info.firstLength);
        data.mask |= win32::kTreeText;
        data.text = label.data();
    }
    Send(tm::kSetItem, 0, reinterpret_cast<intptr_t>(&data));
}

bool HierTreeView::HandleKey(uint8_t character, uint16_t) {
    switch (character) {
        case key::kTab: return false;
        case key::kEnter:
        case key::kBackspace:
        case key::kReturn:
        case key::kEscape:
        case key::kDelete:
            if ((flags & view_flag::kEditable) == 0) return false;
            break;
        default: break;
    }
    Send(Message::Character, character);
    return true;
}

void HierTreeView::DeleteItem(HierItemId item) {
    Send(tm::kDeleteItem, 0, ToControl(item));
}

void HierTreeView::Activate(bool active) {
    if (control_ == nullptr) return;
    win32::Window* target = active ? control_ : win32::GetParent(control_);
    if (win32::GetFocus() != target) win32::SetFocus(target);
}

void HierTreeView::RedrawSuspended() {
    Send(Message::SetRedraw, 0);
}

void HierTreeView::RedrawResumed() {
    Send(Message::SetRedraw, 1);
}

bool HierTreeView::BeginDragFeedback(Point point) {
    Send(Message::Paint);
    if (control_ != nullptr) win32::SetCapture(win32::GetParent(control_));
    return HierListViewBase::BeginDragFeedback(point);
}

void HierTreeView::EndDragFeedback() {
    HierListViewBase::EndDragFeedback();
    win32::SetCapture(nullptr);
}

int HierTreeView::GetIndent() {
    return static_cast<int>(Send(tm::kGetIndent));
}

void HierTreeView::SetIndent(int pixels) {
    Send(tm::kSetIndent, static_cast<uintptr_t>(std::max(pixels, 0)));
}

bool HierTreeView::GetItemRegion(HierItemId item, Rect& bounds) {
    win32::TreeItemRect request{.item = ToControl(item), .labelOnly = true};
    if (Send(tm::kGetItemRect, 0, reinterpret_cast<intptr_t>(&request)) == 0) return false;
    bounds = request.rect.Moved(frame.left, frame.top);
    return true;
}

}  // namespace kz
