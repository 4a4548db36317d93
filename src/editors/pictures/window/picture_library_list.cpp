#include "editors/pictures/window/picture_library_window.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "editors/pictures/window/library_form.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// Below the command bar, what only moves as the bar grows; the rest keeps its bottom.
constexpr const char* kBelowBarMoved[] = {"tPictures", library_form::kThumbnailView};

// The store's indices in the order of their names; equal names keep the store's order.
std::vector<int> EntriesByName(const PictureLibraryStore& store) {
    std::vector<int> order(static_cast<size_t>(store.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](int first, int second) {
        return CompareHierTexts(store.NameAt(first).View(), store.NameAt(second).View()) ==
               TextOrder::Less;
    });
    return order;
}

}  // namespace

// --- The list

// An item for each entry, in the order of the names; its value, or its thumbnail's index, is the
// entry's index in the store.
void PictureLibraryWindow::BuildNameList() {
    ClearHierList(&names_);
    names_.editOnDoubleClick = true;
    thumbnails_.RemoveAll(RemovedObjects::Destroy);
    HierListItem* last = nullptr;
    for (const int index : EntriesByName(store_)) {
        const PString31 name = store_.NameAt(index);
        // An entry left out for want of memory cannot be chosen.
        HierListItem* item = AppendHierListItem(&names_, {.text = name.View(), .value = index},
                                                names_.firstItem, last);
        if (item != nullptr) item->editable = true;
        thumbnails_.AddLast(new PictureThumbnailItem(static_cast<int16_t>(index)));
    }
    MarkHierListChanged(&names_);
    SetLong(library_form::kNameList, HierListReference(&names_));
    if (thumbnailPane_ != nullptr) {
        thumbnailPane_->SetItems(&thumbnails_);
        thumbnailPane_->UpdateContentHeight();
        thumbnailPane_->InvalidateAll(Redraw::Later);
    }
}

void PictureLibraryWindow::SortByName() {
    const int selected = SelectedIndex();
    BuildNameList();
    SelectIndex(selected);
}

PictureThumbnailItem* PictureLibraryWindow::ThumbnailOf(int index) {
    const int tile = TileOf(index);
    return tile > 0 ? dynamic_cast<PictureThumbnailItem*>(thumbnails_.GetAt(tile)) : nullptr;
}

int PictureLibraryWindow::TileOf(int index) {
    for (int32_t tile = 1; tile <= thumbnails_.Count(); ++tile) {
        const auto* item = dynamic_cast<PictureThumbnailItem*>(thumbnails_.GetAt(tile));
        if (item != nullptr && item->GetIndex() == index) return tile;
    }
    return 0;
}

void PictureLibraryWindow::ShowView() {
    const bool thumbnails = settings_.view == LibraryView::Thumbnails;
    ShowByVariable(library_form::kNameList, !thumbnails);
    ShowByVariable(library_form::kThumbnailArea, thumbnails);
    if (thumbnailPane_ != nullptr) thumbnailPane_->SetShown(thumbnails);
    SetLong(library_form::kThumbnailView, thumbnails ? 1 : 0);
    if (commandBar_ == nullptr) return;
    using namespace library_command;
    commandBar_->ShowView(thumbnails ? kThumbnailsView : kNamesView);
    commandBar_->InvalidateAll(Redraw::Later);
}

void PictureLibraryWindow::SetView(LibraryView view) {
    settings_.view = view;
    ShowView();
    if (view == LibraryView::Thumbnails && shown_ >= 0 && thumbnailPane_ != nullptr) {
        thumbnailPane_->SelectCell(TileOf(shown_), true);
    }
}

// The bar spans the window within its margins, its rows in as many lines as that width asks; the
// objects below move by the change of its height, those beside the editor keeping their bottoms.
void PictureLibraryWindow::FitCommandBar() {
    if (commandBar_ == nullptr) return;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    GetObjectRect(library_form::kCommandArea, left, top, width, height);
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    GetWindowSize(windowWidth, windowHeight);
    if (const int32_t fitted = windowWidth - 2 * left; fitted > 0 && fitted != width) {
        width = fitted;
        SetObjectRect(library_form::kCommandArea, left, top, width, height);
        commandBar_->ResizeTo(width, commandBar_->GetHeight());
    }
    commandBar_->FitRowsToWidth();
    const int32_t change = commandBar_->NeededHeight() - commandBar_->GetHeight();
    if (change == 0 || height + change <= 0) return;
    SetObjectRect(library_form::kCommandArea, left, top, width, height + change);
    // An area's palette takes the place of its area, but its size only from its own.
    commandBar_->ResizeTo(commandBar_->GetWidth(), commandBar_->GetHeight() + change);
    const std::pair<const char*, Pane*> stretched[] = {
        {library_form::kEditorArea, palette_},
        {library_form::kThumbnailArea, thumbnailBar_},
        {library_form::kNameList, nullptr},
        {library_form::kSeparator, nullptr}};
    for (const auto& [object, pane] : stretched) {
        GetObjectRect(object, left, top, width, height);
        const int32_t shorter = std::max(height - change, 1);
        SetObjectRect(object, left, top + change, width, shorter);
        if (pane != nullptr) pane->ResizeTo(pane->GetWidth(), shorter);
    }
    for (const char* object : kBelowBarMoved) {
        GetObjectRect(object, left, top, width, height);
        SetObjectRect(object, left, top + change, width, height);
    }
}

void PictureLibraryWindow::OnBarRowsChanged() {
    FitCommandBar();
    if (commandBar_ != nullptr) commandBar_->InvalidateAll(Redraw::Later);
    RedrawChangedObjects();
}

// The list and its buttons lie left of the separator.
int32_t PictureLibraryWindow::NarrowWidth() {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    GetObjectRect(library_form::kSeparator, left, top, width, height);
    return left + width + 1;
}

// Hidden, the editor leaves the window to the list, and the window's size with the editor is kept
// to show it again at.
void PictureLibraryWindow::ShowEditorPanel(EditorPanel panel) {
    const bool shown = panel == EditorPanel::Shown;
    if (!shown && settings_.panel == EditorPanel::Shown) {
        GetWindowSize(settings_.expandedWidth, settings_.expandedHeight);
    }
    settings_.panel = panel;
    ShowByVariable(library_form::kEditorArea, shown);
    int32_t width = 0;
    int32_t height = 0;
    GetWindowSize(width, height);
    const int32_t wanted = shown ? settings_.expandedWidth : NarrowWidth();
    if (wanted > 0 && wanted != width) SetWindowSize(wanted, -1);
    SetFlagA(shown ? 1 : 0);
    SetLong(library_form::kPanelBox, shown ? 1 : 0);
    FitCommandBar();
    if (commandBar_ != nullptr) commandBar_->InvalidateAll(Redraw::Later);
    if (shown && palette_ != nullptr) palette_->InvalidateAll(Redraw::Later);
}

int PictureLibraryWindow::SelectedIndex() {
    const HierListItem* item = GetSelectedHierListItem(&names_);
    return item != nullptr && item->value < store_.Count() ? item->value : -1;
}

void PictureLibraryWindow::SelectIndex(int index) {
    if (store_.Count() == 0) return;
    const int chosen = std::clamp(index, 0, store_.Count() - 1);
    SelectHierListItem(&names_, FindHierListItemByValue(&names_, chosen, kAnyHierItemKind),
                       ExpandSelected::No, kAlwaysScroll);
    MarkHierListChanged(&names_);
    if (thumbnailPane_ != nullptr) thumbnailPane_->SelectCell(TileOf(chosen), true);
}

void PictureLibraryWindow::OnObjectChanged(const String& object, int16_t) {
    if (object.EqualsCString(library_form::kNameList)) {
        TakeEditedNames();
        return SelectEntry(Reload::IfAnotherEntry);
    }
    if (object.EqualsCString(library_form::kThumbnailView)) {
        return SetView(GetLong(library_form::kThumbnailView) != 0 ? LibraryView::Thumbnails
                                                                  : LibraryView::Names);
    }
    if (object.EqualsCString(library_form::kPanelBox)) {
        ShowEditorPanel(GetLong(library_form::kPanelBox) != 0 ? EditorPanel::Shown
                                                              : EditorPanel::Hidden);
        return Redraw();
    }
    if (object.EqualsCString(library_form::kNewButton)) return NewPicture();
    if (object.EqualsCString(library_form::kDeleteButton)) return DeleteEntry();
}

// A name edited in the list renames its picture, even to a name that another one has; an emptied
// name, or one that the list cannot be written with, takes the stored name back.
void PictureLibraryWindow::TakeEditedNames() {
    if (names_.edit != nullptr) return;
    bool renamed = false;
    for (HierListItem* item = names_.firstItem; item != nullptr; item = item->next) {
        if (item->value < 0 || item->value >= store_.Count()) continue;
        const PString31 stored = store_.NameAt(item->value);
        if (item->text.View() == stored.View()) continue;
        if (!item->text.empty()) {
            PString31 name;
            name.Assign(item->text.View().substr(0, library_form::kNameLength));
            if (store_.Rename(name, item->value) == kNoError) {
                renamed = true;
                continue;
            }
        }
        SetHierListItemText(&names_, item, stored.View());
        MarkHierListChanged(&names_);
    }
    if (renamed) SortByName();
    InvalidateObject(library_form::kNameList);
}

// An edit under way in the list ends as a click elsewhere would end it.
void PictureLibraryWindow::EndNameEdit() {
    if (names_.edit == nullptr) return;
    if (DialogContext* dialog = DialogOfWindow(GetWindow())) EndDialogListEdit(*dialog, &names_);
    TakeEditedNames();
}

}  // namespace kz
