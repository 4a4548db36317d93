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

void HierListView::BeginEdit(HierItemId item, bool secondColumn) {
    if ((flags & view_flag::kEditable) == 0 || !IsItem(item) || window == nullptr) return;
    HierViewNotice notice{item, {.value = At(item).value, .userData = At(item).userData}};
    if (Notify(notice, secondColumn ? HierViewCode::EditingSecond : HierViewCode::EditingFirst))
        return;
    if (!IsItem(item)) return;
    const int row = RowOf(item);
    if (row < 0) return;
    const Texts texts = TextsOf(item);
    const RowPlace place = PlaceRow(item, row, texts);
    Rect view = secondColumn ? place.secondText : place.text;
    if (view.IsEmpty()) return;
    view.right = static_cast<int16_t>(
        secondColumn || (flags & view_flag::kTwoColumns) == 0 ? Content().right : divider_);
    const ScopedPort port(window);
    const ScopedDrawingState saved;
    TbTextFont(font_);
    TbTextSize(size_);
    TbTextFace(kPlainFace);
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
    edit_ = TbTENew(Rect(view.top, view.left, view.bottom, view.left + 32000), view);
    if (edit_ == nullptr) return;
    editedItem_ = item;
    editingSecond_ = secondColumn;
    TbTEAutoView(true, edit_);
    TbTESetText(secondColumn ? texts.second : texts.first, edit_);
    TbTESetSelect(0, kMaxEditLength, edit_);
    TbEraseRect(view);
    TbFrameRect(view.Inset(-2, -2));
    TbTEActivate(edit_);
    TbTEUpdate(view, edit_);
}

void HierListView::EndEdit(EditEnd end) {
    if (edit_ == nullptr) return;
    TextEditRecord** edit = edit_;
    const HierItemId item = editedItem_;
    const bool second = editingSecond_;
    std::string text(EditedText(edit));
    if (text.size() > kMaxPStringLength) text.resize(kMaxPStringLength);
    edit_ = nullptr;
    editedItem_ = kNoHierItem;
    {
        const ScopedPort port(window);
        TbInvalRect((*edit)->viewRect.Inset(-2, -2));
    }
    TbTEDispose(edit);
    if (end == EditEnd::Discard || !IsItem(item)) return;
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
    if ((notice.info.flags & item_flag::kExpandable) != 0) record.flags |= kExpandable;
    int32_t& slot = second ? record.secondText : record.firstText;
    if (slot >= 0)
        texts_[static_cast<size_t>(slot)] = text;
    else
        slot = StoreText(text);
    RedrawItem(item);
}

bool HierListView::EditCommand(ViewEditCommand command) {
    if (edit_ == nullptr) return false;
    const ScopedPort port(window);
    switch (command) {
        case ViewEditCommand::Cut: TbTECut(edit_); break;
        case ViewEditCommand::Copy: TbTECopy(edit_); break;
        case ViewEditCommand::Paste: TbTEPaste(edit_); break;
        case ViewEditCommand::Clear: TbTEDelete(edit_); break;
        case ViewEditCommand::SelectAll: TbTESetSelect(0, kMaxEditLength, edit_); break;
    }
    return true;
}

}  // namespace kz
