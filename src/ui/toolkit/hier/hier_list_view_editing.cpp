// Editing an item's text in place in the drawn tree view. Ending an edit notifies the owner and
// so can yield.
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list_view.h"

namespace kz {

// The owner is asked first and can refuse the edit by answering the notice with true. An open edit
// must be ended beforehand, as Click does, because edit_ is overwritten here without being
// disposed.
void HierListView::BeginEdit(HierItemId item, bool secondColumn) {
    if ((flags & view_flag::kEditable) == 0 || !IsItem(item) || window == nullptr) return;
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    if (Notify(notice, secondColumn ? HierViewCode::EditingSecond : HierViewCode::EditingFirst))
        return;
    // The owner may have deleted the item while it handled the notice, so the number is checked
    // again before it is used as an index.
    if (!IsItem(item)) return;
    const int row = RowOf(item);
    if (row < 0) return;
    const Texts texts = TextsOf(item);
    const RowPlace place = PlaceRow(item, row, texts);
    Rect view = secondColumn ? place.secondText : place.text;
    if (view.IsEmpty()) return;
    // The edit gets more room than the text's own rectangle: up to the divider for the first of
    // two columns, otherwise up to the content's right edge.
    view.right = static_cast<int16_t>(
        secondColumn || (flags & view_flag::kTwoColumns) == 0 ? Content().right : divider_);
    const ScopedPort port(window);
    const ScopedDrawingState saved;
    toolbox::SetTextFont(font_);
    toolbox::SetTextSize(size_);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    // The destination is 32000 wide, so a long text stays on one line instead of wrapping at the
    // edge of the view rectangle.
    edit_ = toolbox::TextEditNew(Rect(view.top, view.left, view.bottom, view.left + 32000), view);
    if (edit_ == nullptr) return;
    editedItem_ = item;
    editingSecond_ = secondColumn;
    toolbox::TextEditAutoView(true, edit_);
    toolbox::TextEditSetText(secondColumn ? texts.second : texts.first, edit_);
    toolbox::TextEditSetSelection(0, kMaxEditLength, edit_);
    toolbox::EraseRect(view);
    toolbox::FrameRect(view.Inset(-2, -2));
    toolbox::TextEditActivate(edit_);
    toolbox::TextEditUpdate(view, edit_);
}

// Both endings close the edit and invalidate its place; only Store goes on to ask the owner and
// keep the text. A true answer leaves the old text as it was.
void HierListView::EndEdit(EditEnd end) {
    if (edit_ == nullptr) return;
    TextEditRecord** edit = edit_;
    const HierItemId item = editedItem_;
    const bool second = editingSecond_;
    std::string text(EditedText(edit));
    if (text.size() > kMaxPStringLength) text.resize(kMaxPStringLength);
    // The members are cleared before the owner is notified. If the notice leads back here, the
    // null test at the top ends that call at once.
    edit_ = nullptr;
    editedItem_ = kNoHierItem;
    {
        const ScopedPort port(window);
        toolbox::InvalidateRect((*edit)->viewRect.Inset(-2, -2));
    }
    toolbox::TextEditDispose(edit);
    if (end == EditEnd::Discard || !IsItem(item)) return;
    // Only the edited column is filled in: "abc" typed in the second column gives a firstLength of
    // 0, a null firstText and a secondLength of 3. The pointers lead into the local string, so
    // they hold only during the notice.
    HierViewNotice notice{item,
                          {.firstLength = static_cast<int16_t>(second ? 0 : text.size()),
                           .firstText = second ? nullptr : text.data(),
                           .secondLength = static_cast<int16_t>(second ? text.size() : 0),
                           .secondText = second ? text.data() : nullptr,
                           .value = At(item).value,
                           .userData = At(item).userData}};
    if (Notify(notice, HierViewCode::Edited) || !IsItem(item)) return;
    Item& record = At(item);
    record.value = notice.info.value;
    // The answer can make the item expandable but cannot take that away.
    if ((notice.info.flags & item_flag::kExpandable) != 0) record.flags |= kExpandable;
    // A negative number means that the column has no stored text yet, so one is allotted;
    // otherwise the existing entry is overwritten and keeps its number.
    int32_t& slot = second ? record.secondText : record.firstText;
    if (slot >= 0)
        texts_[static_cast<size_t>(slot)] = text;
    else
        slot = StoreText(text);
    RedrawItem(item);
}

// False tells the caller that no edit was open to take the command.
bool HierListView::EditCommand(ViewEditCommand command) {
    if (edit_ == nullptr) return false;
    const ScopedPort port(window);
    switch (command) {
        case ViewEditCommand::Cut: toolbox::TextEditCut(edit_); break;
        case ViewEditCommand::Copy: toolbox::TextEditCopy(edit_); break;
        case ViewEditCommand::Paste: toolbox::TextEditPaste(edit_); break;
        case ViewEditCommand::Clear: toolbox::TextEditDelete(edit_); break;
        case ViewEditCommand::SelectAll:
            toolbox::TextEditSetSelection(0, kMaxEditLength, edit_);
            break;
    }
    return true;
}

}  // namespace kz
