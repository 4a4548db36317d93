#include "editors/pictures/window/picture_library_window.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "api/bridge/tasks/engine_task.h"
#include "api/engine_bridge.h"
#include "db/files/structure_file.h"
#include "editors/pictures/picture_pixels.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/files/file_dialog_spec.h"
#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/resources.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/res_file.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kLibraryForm = "ice_PictureLibrary";
constexpr const char* kNameList = "tList1";
constexpr const char* kEditorArea = "r_edit";
constexpr const char* kCommandArea = "xmenu";
constexpr const char* kNewButton = "bNew";
constexpr const char* kDeleteButton = "bDelete";
constexpr const char* kThumbnailArea = "ext_ListImage";
constexpr const char* kThumbnailView = "gopage2";
constexpr const char* kPanelBox = "plus";
constexpr const char* kSeparator = "oSeparator";
// Below the command bar, what only moves as the bar grows; the rest keeps its bottom.
constexpr const char* kBelowBarMoved[] = {"tPictures", kThumbnailView};
constexpr int16_t kNameLength = 31;
constexpr int32_t kKilobyte = 1024;
constexpr const char* kKilobytes = " KO";

// The window kind of the engine's modeless document windows.
constexpr int16_t kLibraryWindowKind = 6;

// The class library's messages of the picture editor.
constexpr int16_t kEditorMessages = 551;
constexpr int16_t kDeleteQuestion = 4;
constexpr int16_t kUnreadablePicture = 5;
constexpr int16_t kNotAPictureFile = 6;

constexpr FourCharCode kPictType = "PICT"_code;
constexpr int kRefusalBeep = 1;

PictureLibraryWindow* OpenWindow = nullptr;

MacText255 EditorMessage(int16_t item) {
    MacText255 text;
    if (ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(text, kEditorMessages, item);
    }
    return text;
}

ByteVector BytesOf(Handle handle) {
    if (handle == nullptr || *handle == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(handle);
    return ByteVector(bytes.begin(), bytes.end());
}

// A white picture of that size, in memory form.
Handle BlankPicture(int16_t width, int16_t height) {
    std::unique_ptr<DibSectionPort> port = NewWhitePort(width, height);
    if (port == nullptr) return nullptr;
    std::unique_ptr<PictureValue> picture = port->GetPicture();
    return picture != nullptr ? picture->DetachHandle() : nullptr;
}

struct PictureSettings {
    bool accepted = false;
    int16_t columns = 1;
    int16_t rows = 1;
    bool matrix = false;
};

// The 'PIWZ' record of the id, repaired when it has another size, or made with the defaults.
PictureSettings ReadSettings(int16_t id) {
    const CurrentResFileScope scope(StructureResourceFile);
    Handle record = ResFileGet1Resource(kPictureSettingsType, id);
    if (record == nullptr) {
        AddPictureSettings(StructureResourceFile, id, false, false, 1, 1);
        return {};
    }
    RepairPictureSettings(record);
    ByteReader in(HandleBytes(record), kNativeOrder);
    in.Skip(8);
    PictureSettings settings;
    settings.accepted = in.I16() != 0;
    settings.columns = std::max<int16_t>(in.I16(), 1);
    settings.rows = std::max<int16_t>(in.I16(), 1);
    settings.matrix = in.I16() != 0;
    return settings;
}

void WriteSettings(int16_t id, const PictureSettings& settings) {
    const CurrentResFileScope scope(StructureResourceFile);
    Handle record = ResFileGet1Resource(kPictureSettingsType, id);
    if (record == nullptr) {
        return AddPictureSettings(StructureResourceFile, id, settings.accepted, settings.matrix,
                                  settings.rows, settings.columns);
    }
    RepairPictureSettings(record);
    ByteWriter out(kNativeOrder);
    out.I16(settings.accepted ? 1 : 0);
    out.I16(settings.columns);
    out.I16(settings.rows);
    out.I16(settings.matrix ? 1 : 0);
    const ByteVector fields = out.Take();
    std::ranges::copy(fields, HandleBytes(record).begin() + 8);
    LastError = MarkResourceChanged(record, FileUpdate::Now);
}

// Cells are numbered in row order.
bool ApplyCellEdit(PictureEditDocument& document, const CellEdit& edit, CellEditKind kind,
                   int16_t columns) {
    using NewCells = PictureEditDocument::NewCells;
    const NewCells cells = edit.blank ? NewCells::Blank : NewCells::Copies;
    const auto cell = [&](int16_t column, int16_t row) {
        return static_cast<int16_t>(row * columns + column);
    };
    if (kind == CellEditKind::Insert) {
        switch (edit.what) {
            case CellEditWhat::Cells:
                return document.InsertCells(cell(edit.column, edit.row), edit.count, cells,
                                            cell(edit.sourceColumn, edit.sourceRow));
            case CellEditWhat::Columns:
                return document.InsertColumns(edit.column, edit.count, cells, edit.sourceColumn);
            case CellEditWhat::Rows:
                return document.InsertRows(edit.row, edit.count, cells, edit.sourceRow);
        }
        return false;
    }
    switch (edit.what) {
        case CellEditWhat::Cells:
            return document.RemoveCells(cell(edit.column, edit.row), edit.count);
        case CellEditWhat::Columns: return document.RemoveColumns(edit.column, edit.count);
        case CellEditWhat::Rows: return document.RemoveRows(edit.row, edit.count);
    }
    return false;
}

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

PictureLibraryWindow::PictureLibraryWindow(int16_t requestedId, EngineTask* task)
    : FormController(nullptr, kLibraryForm),
      store_(StructureResourceFile),
      requestedId_(requestedId),
      task_(task) {
    SetWindowKind(kLibraryWindowKind, false, false, 1);
    store_.AddCompanionType(kPictureSettingsType);
    settings_ = ReadLibraryWindowSettings(StructureResourceFile, CurrentUserNumber);
    InitHierList(&names_, PresetSelection::Yes, kNameLength);
    OpenWindow = this;
}

PictureLibraryWindow::~PictureLibraryWindow() {
    DisposeHierList(&names_);
    thumbnails_.RemoveAll(RemovedObjects::Destroy);
    if (OpenWindow == this) OpenWindow = nullptr;
    if (task_ != nullptr) task_->Stop();
}

// The window's process is the one that pumps its events and runs its palettes' float tasks.
void PictureLibraryWindow::Close() {
    if (task_ == nullptr || TheBridge == nullptr ||
        task_->GetProcessNumber() == TheBridge->GetCurrentProcess()) {
        CloseModeless();
        return;
    }
    task_->Stop();
}

PictureCanvas* PictureLibraryWindow::Canvas() const {
    return palette_ != nullptr ? palette_->GetCurrentCanvas() : nullptr;
}

FloatingPalette* PictureLibraryWindow::CreateAreaPane(const String& area,
                                                      PaletteAreaEvent& record) {
    if (area.EqualsCString(kEditorArea)) {
        palette_ = new PictureEditorPalette(this, area, &record);
        palette_->SetHandler(this);
        return palette_;
    }
    if (area.EqualsCString(kThumbnailArea)) {
        auto* bar = new PictureThumbnailBar(this, area, &record);
        thumbnailBar_ = bar;
        bar->SetHandler(this);
        thumbnailPane_ = new PictureThumbnailPane(bar->GetView(), &thumbnails_, store_);
        bar->GetView()->SetContent(thumbnailPane_);
        thumbnailPane_->SetActive(true);
        return bar;
    }
    if (area.EqualsCString(kCommandArea)) {
        commandBar_ = new PictureLibraryCommandBar(this, area, &record);
        commandBar_->SetHandler(this);
        return commandBar_;
    }
    return nullptr;
}

bool PictureLibraryWindow::OnLoad() {
    SetAreaProcedure(kEditorArea, nullptr);
    SetAreaProcedure(kCommandArea, nullptr);
    SetAreaProcedure(kThumbnailArea, nullptr);
    SetLong(kThumbnailView, settings_.view == LibraryView::Thumbnails ? 1 : 0);
    SetLong(kNewButton, 0);
    SetLong(kDeleteButton, 0);
    SetLong(kNameList, 0);
    SetLong(kPanelBox, settings_.panel == EditorPanel::Shown ? 1 : 0);
    return true;
}

bool PictureLibraryWindow::OnLoadDone() {
    // The window opens at the form's size, which is the size with the editor until the user has
    // hidden it once.
    int32_t width = 0;
    int32_t height = 0;
    GetWindowSize(width, height);
    if (settings_.expandedWidth <= NarrowWidth() || settings_.expandedHeight <= 0) {
        settings_.expandedWidth = width;
        settings_.expandedHeight = height;
    }
    ShowEditorPanel(settings_.panel);
    BuildNameList();
    ShowView();
    const int requested = store_.IndexOfId(requestedId_);
    SelectIndex(requested >= 0 ? requested : 0);
    SelectEntry(true);
    if (palette_ != nullptr) palette_->InvalidateAll(false);
    FollowClipboard();
    return true;
}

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
    SetLong(kNameList, HierListReference(&names_));
    if (thumbnailPane_ != nullptr) {
        thumbnailPane_->SetItems(&thumbnails_);
        thumbnailPane_->UpdateContentHeight();
        thumbnailPane_->InvalidateAll(false);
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
    ShowByVariable(kNameList, !thumbnails);
    ShowByVariable(kThumbnailArea, thumbnails);
    if (thumbnailPane_ != nullptr) thumbnailPane_->SetShown(thumbnails);
    SetLong(kThumbnailView, thumbnails ? 1 : 0);
    if (commandBar_ == nullptr) return;
    using namespace library_command;
    commandBar_->ShowView(thumbnails ? kThumbnailsView : kNamesView);
    commandBar_->InvalidateAll(false);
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
    GetObjectRect(kCommandArea, left, top, width, height);
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    GetWindowSize(windowWidth, windowHeight);
    if (const int32_t fitted = windowWidth - 2 * left; fitted > 0 && fitted != width) {
        width = fitted;
        SetObjectRect(kCommandArea, left, top, width, height);
        commandBar_->ResizeTo(width, commandBar_->GetHeight());
    }
    commandBar_->FitRowsToWidth();
    const int32_t change = commandBar_->NeededHeight() - commandBar_->GetHeight();
    if (change == 0 || height + change <= 0) return;
    SetObjectRect(kCommandArea, left, top, width, height + change);
    // An area's palette takes the place of its area, but its size only from its own.
    commandBar_->ResizeTo(commandBar_->GetWidth(), commandBar_->GetHeight() + change);
    const std::pair<const char*, Pane*> stretched[] = {{kEditorArea, palette_},
                                                       {kThumbnailArea, thumbnailBar_},
                                                       {kNameList, nullptr},
                                                       {kSeparator, nullptr}};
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
    if (commandBar_ != nullptr) commandBar_->InvalidateAll(false);
    RedrawChangedObjects();
}

// The list and its buttons lie left of the separator.
int32_t PictureLibraryWindow::NarrowWidth() {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    GetObjectRect(kSeparator, left, top, width, height);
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
    ShowByVariable(kEditorArea, shown);
    int32_t width = 0;
    int32_t height = 0;
    GetWindowSize(width, height);
    const int32_t wanted = shown ? settings_.expandedWidth : NarrowWidth();
    if (wanted > 0 && wanted != width) SetWindowSize(wanted, -1);
    SetFlagA(shown ? 1 : 0);
    SetLong(kPanelBox, shown ? 1 : 0);
    FitCommandBar();
    if (commandBar_ != nullptr) commandBar_->InvalidateAll(false);
    if (shown && palette_ != nullptr) palette_->InvalidateAll(false);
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
    if (object.EqualsCString(kNameList)) {
        TakeEditedNames();
        return SelectEntry(false);
    }
    if (object.EqualsCString(kThumbnailView)) {
        return SetView(GetLong(kThumbnailView) != 0 ? LibraryView::Thumbnails : LibraryView::Names);
    }
    if (object.EqualsCString(kPanelBox)) {
        ShowEditorPanel(GetLong(kPanelBox) != 0 ? EditorPanel::Shown : EditorPanel::Hidden);
        return Redraw();
    }
    if (object.EqualsCString(kNewButton)) return NewPicture();
    if (object.EqualsCString(kDeleteButton)) return DeleteEntry();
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
            name.Assign(item->text.View().substr(0, kNameLength));
            if (store_.Rename(name, item->value) == kNoError) {
                renamed = true;
                continue;
            }
        }
        SetHierListItemText(&names_, item, stored.View());
        MarkHierListChanged(&names_);
    }
    if (renamed) SortByName();
    InvalidateObject(kNameList);
}

// An edit under way in the list ends as a click elsewhere would end it.
void PictureLibraryWindow::EndNameEdit() {
    if (names_.edit == nullptr) return;
    if (DialogContext* dialog = DialogOfWindow(GetWindow())) EndDialogListEdit(*dialog, &names_);
    TakeEditedNames();
}

// --- Showing and saving

void PictureLibraryWindow::ShowEntry(Drop drop) {
    if (document_ != nullptr && document_->IsEditing() && shown_ >= 0) {
        document_->EndEdit(EndEditing::Save, Ports::Dispose);
        EditedPicture result = document_->TakeResult();
        if (Handle* saved = std::get_if<Handle>(&result); saved != nullptr && *saved != nullptr) {
            const CurrentResFileScope scope(StructureResourceFile);
            if (Handle resource = store_.GetPicture(shown_)) {
                const ByteVector bytes = BytesOf(*saved);
                if (TbSetHandleSize(resource, static_cast<int32_t>(bytes.size())) == kNoError) {
                    std::ranges::copy(bytes, HandleBytes(resource).begin());
                    LastError = MarkResourceChanged(resource, FileUpdate::Now);
                }
            }
            TbDisposeHandle(*saved);
            PictureThumbnailItem* thumbnail = ThumbnailOf(shown_);
            if (thumbnail != nullptr && thumbnailPane_ != nullptr) {
                thumbnailPane_->DropThumbnail(*thumbnail);
            }
            PictureSettings settings = ReadSettings(store_.IdAt(shown_));
            settings.accepted = true;
            document_->GetMatrix(settings.columns, settings.rows,
                                 PictureEditDocument::Sizes::Counts);
            settings.matrix = document_->IsMatrixDefined();
            WriteSettings(store_.IdAt(shown_), settings);
        }
    }
    if (drop == Drop::Keep) return;
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(nullptr);
    document_.reset();
}

// A picture that cannot be read opens empty, and its stored bytes stay as they are until saved.
void PictureLibraryWindow::SelectEntry(bool force) {
    const int selected = SelectedIndex();
    if (selected == shown_ && !force && document_ != nullptr) return;
    ShowEntry(Drop::Document);
    shown_ = selected;
    cellView_ = false;
    if (selected >= 0) {
        const PictureSettings settings = ReadSettings(store_.IdAt(selected));
        ByteVector bytes;
        {
            const CurrentResFileScope scope(StructureResourceFile);
            bytes = BytesOf(store_.GetPicture(selected));
        }
        if (!bytes.empty()) {
            document_ = std::make_unique<PictureEditDocument>(
                bytes, settings.accepted ? Acceptance::Accepted : Acceptance::Ask);
            document_->SetReadOnly(false);
            document_->DefineMatrix(settings.matrix, settings.columns, settings.rows);
            if (document_->IsDamaged() && TheBridge != nullptr) {
                TheBridge->Alert(EditorMessage(kUnreadablePicture));
            }
        }
    }
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(document_.get());
    ShowDataSize();
    UpdateButtons();
    Redraw();
}

// In whole kilobytes of the stored picture.
void PictureLibraryWindow::ShowDataSize() {
    NamedCommand* status =
        palette_ != nullptr ? palette_->GetCommandAt(picture_command::kDataSizeStatus) : nullptr;
    if (status == nullptr) return;
    int32_t bytes = 0;
    if (shown_ >= 0) {
        const CurrentResFileScope scope(StructureResourceFile);
        if (Handle picture = store_.GetPicture(shown_)) bytes = TbGetHandleSize(picture);
    }
    const std::string text = shown_ >= 0 ? std::to_string(bytes / kKilobyte) + kKilobytes : "";
    status->SetText(palette_, Text255(text, TextEncoding::Mac), Redraw::Later);
}

void PictureLibraryWindow::UpdateButtons() {
    EnableObject(kDeleteButton,
                 store_.Count() > 0 && document_ != nullptr && !document_->IsReadOnly());
    if (commandBar_ == nullptr) return;
    using namespace library_command;
    const bool editable = document_ != nullptr && !document_->IsReadOnly();
    commandBar_->EnableCommand(kDiscard, document_ != nullptr && document_->IsEditing());
    commandBar_->EnableCommand(kProperties, editable);
    commandBar_->EnableCommand(kMatrix, editable && cellView_);
    commandBar_->EnableCommand(kInsert, editable && document_->IsMatrixDefined());
    commandBar_->EnableCommand(kRemove, editable && document_->IsMatrixDefined());
    UpdateCellCommands();
}

// The cell view and the moves follow the matrix, and stand still while the cells play; Play is
// offered in the cell view. Outside it the document has no cell to move from.
void PictureLibraryWindow::UpdateCellCommands() {
    using namespace library_command;
    const bool matrix =
        document_ != nullptr && !document_->IsReadOnly() && document_->IsMatrixDefined();
    const bool still = matrix && !IsPlaying();
    const CellMoves moves = still ? document_->GetCellMoves() : CellMoves{};
    commandBar_->EnableCommand(kCellView, still);
    commandBar_->EnableCommand(kPlay, matrix && cellView_);
    commandBar_->EnableCommand(kPreviousColumn, moves.left);
    commandBar_->EnableCommand(kNextColumn, moves.right);
    commandBar_->EnableCommand(kPreviousRow, moves.up);
    commandBar_->EnableCommand(kNextRow, moves.down);
}

void PictureLibraryWindow::Redraw() {
    if (PictureCanvas* canvas = Canvas()) canvas->InvalidateAll(false);
    RedrawChangedObjects();
}

// --- Adding pictures

bool PictureLibraryWindow::AddPicture(const PictureSpec& spec, Handle picture,
                                      Acceptance acceptance) {
    MacText31 name;
    name.SetCText(spec.name.c_str(), TextEncoding::Mac);
    PString31 stored;
    stored.Assign(name.ToBytes().substr(0, 31));
    if (!store_.Add(stored, spec.id, picture)) return false;
    AddPictureSettings(StructureResourceFile, spec.id, acceptance == Acceptance::Accepted,
                       spec.matrix, spec.rows, spec.columns);
    BuildNameList();
    SelectIndex(store_.Count() - 1);
    SelectEntry(true);
    return true;
}

void PictureLibraryWindow::NewPicture() {
    NewPictureDialog dialog(nullptr, store_);
    if (dialog.DoModal(0) != 1) return;
    ShowEntry(Drop::Document);
    CreateBlankPicture(dialog.GetSpec(), Acceptance::Accepted);
}

void PictureLibraryWindow::CreateBlankPicture(const PictureSpec& spec, Acceptance acceptance) {
    if (Handle blank = BlankPicture(spec.width, spec.height)) AddPicture(spec, blank, acceptance);
}

namespace {

// The picture of a picture document that the user chooses; empty when none is chosen or it
// cannot be read. `name` becomes the document's name without its folder and extension.
ByteVector AskPictureDocument(std::string& name) {
    LongArray codes;
    codes.AppendLong(static_cast<int32_t>(kPictType));
    ObjectArray descriptions;
    auto description = std::make_unique<MacText255>();
    description->SetCText("Pictures", TextEncoding::Mac);
    descriptions.AppendObject(std::move(description));
    OpenDialogSpec spec(codes, descriptions, FileCodeKind::FileType);
    MacText255 chosen;
    std::unique_ptr<Win32File> file = TheSystem->AskOpenFile(spec, &chosen);
    if (file == nullptr) return {};
    const std::string path = chosen.ToBytes();
    name = path.substr(path.find_last_of("\\/") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    if (TheSystem->MapExtensionToType(SystemServices::GetExtensionCode(path)) != kPictType ||
        file->Open(FileOpenMode::Read) != FileResult{}) {
        return {};
    }
    const int32_t size = file->GetSize();
    ByteVector document(static_cast<size_t>(std::max(size, 0)));
    int32_t count = size;
    const bool read =
        size > 0 && file->Read(document.data(), count) == FileResult{} && count == size;
    file->Close();
    return read ? PictureOfDocument(document) : ByteVector{};
}

}  // namespace

void PictureLibraryWindow::ImportFile() {
    if (TheSystem == nullptr) return;
    std::string name;
    const ByteVector picture = AskPictureDocument(name);
    if (picture.empty()) {
        if (!name.empty() && TheBridge != nullptr)
            TheBridge->Alert(EditorMessage(kNotAPictureFile));
        return;
    }
    const Rect frame = PictureFrame(picture);
    PictureSpec proposed;
    proposed.name = name;
    proposed.id = store_.NewId();
    proposed.width = static_cast<int16_t>(frame.Width());
    proposed.height = static_cast<int16_t>(frame.Height());
    NewPictureDialog prefilled(&proposed, store_);
    if (prefilled.DoModal(0) != 1) return;
    ShowEntry(Drop::Document);
    PictureSpec chosen = prefilled.GetSpec();
    chosen.id = proposed.id;
    AddPicture(chosen, NewHandleFrom(picture), Acceptance::Ask);
}

void PictureLibraryWindow::NewFromClipboard() {
    if (TheClipboard == nullptr) return;
    Handle data = TheClipboard->GetData(kPictType);
    const ByteVector picture = BytesOf(data);
    TbDisposeHandle(data);
    if (picture.empty()) return;
    const Rect frame = PictureFrame(picture);
    PictureSpec proposed;
    proposed.name = "From ClipBoard";
    proposed.id = store_.NewId();
    proposed.width = static_cast<int16_t>(std::max(frame.Width(), 1));
    proposed.height = static_cast<int16_t>(std::max(frame.Height(), 1));
    NewPictureDialog dialog(&proposed, store_);
    if (dialog.DoModal(0) != 1) return;
    ShowEntry(Drop::Document);
    PictureSpec chosen = dialog.GetSpec();
    chosen.id = proposed.id;
    AddPicture(chosen, NewHandleFrom(picture), Acceptance::Ask);
}

// --- Changing the picture shown

void PictureLibraryWindow::Discard() {
    if (document_ == nullptr || !document_->IsEditing()) return;
    document_->EndEdit(EndEditing::Discard, Ports::Dispose);
    shown_ = -1;
    SelectEntry(true);
}

void PictureLibraryWindow::Properties() {
    if (document_ == nullptr || shown_ < 0) return;
    const int16_t id = store_.IdAt(shown_);
    PictureSettings settings = ReadSettings(id);
    PictureSpec given;
    given.name = std::string(store_.NameAt(shown_).View());
    given.id = id;
    given.width = document_->GetTotalWidth();
    given.height = document_->GetTotalHeight();
    given.matrix = settings.matrix;
    given.rows = settings.rows;
    given.columns = settings.columns;
    NewPictureDialog dialog(&given, store_);
    if (dialog.DoModal(0) != 1) return;
    const PictureSpec& spec = dialog.GetSpec();
    settings.matrix = spec.matrix;
    settings.rows = spec.rows;
    settings.columns = spec.columns;
    WriteSettings(id, settings);
    if (spec.name != given.name) {
        PString31 name;
        name.Assign(spec.name.substr(0, 31));
        DiscardResult(store_.Rename(name, shown_),
                      "a list that cannot be written keeps the old name");
        BuildNameList();
        SelectIndex(shown_);
    }
    if (spec.matrix != given.matrix) {
        if (!spec.matrix && cellView_) SetCellView(false);
        document_->DefineMatrix(spec.matrix, -1, -1);
    }
    if (spec.matrix) document_->DefineMatrix(true, spec.columns, spec.rows);
    const bool resized = spec.width != given.width || spec.height != given.height;
    PictureCanvas* canvas = Canvas();
    if (resized && canvas != nullptr && canvas->PrepareEdit() != EditReadiness::Refused) {
        ResizeShown(spec);
    }
    if (canvas != nullptr) canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

// A matrix keeps its counts, and each cell is resized to its share of the new size with its
// picture centred; a single picture is scaled into it. A picture that cannot be resized keeps its
// size.
void PictureLibraryWindow::ResizeShown(const PictureSpec& spec) {
    if (spec.matrix) {
        if (!cellView_) document_->ApplyMatrix(CellMode::OneCell);
        document_->Resize(CellSide(spec.width, spec.columns).value_or(spec.width),
                          CellSide(spec.height, spec.rows).value_or(spec.height),
                          ResizeMode::CellsCentred);
        if (!cellView_) document_->ApplyMatrix(CellMode::Single);
        return;
    }
    if (cellView_) SetCellView(false);
    document_->Resize(spec.width, spec.height, ResizeMode::Scale);
}

void PictureLibraryWindow::SetCellView(bool on) {
    PictureCanvas* canvas = Canvas();
    if (document_ == nullptr || canvas == nullptr ||
        canvas->PrepareEdit() == EditReadiness::Refused) {
        return;
    }
    canvas->StopPlaying();
    document_->ApplyMatrix(on ? CellMode::OneCell : CellMode::Single);
    cellView_ = on && document_->GetCellMode() == CellMode::OneCell;
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

void PictureLibraryWindow::MatrixSettings() {
    PictureCanvas* canvas = Canvas();
    if (document_ == nullptr || !cellView_ || shown_ < 0 || canvas == nullptr) return;
    int16_t columns = 1;
    int16_t rows = 1;
    document_->GetMatrix(columns, rows, PictureEditDocument::Sizes::Counts);
    PictureWizardSettingDialog dialog(columns, rows);
    if (dialog.DoModal(0) != 1 || !dialog.ShowsOneCell()) return;
    const int16_t id = store_.IdAt(shown_);
    PictureSettings settings = ReadSettings(id);
    settings.columns = dialog.GetColumns();
    settings.rows = dialog.GetRows();
    WriteSettings(id, settings);
    document_->DefineMatrix(true, dialog.GetColumns(), dialog.GetRows());
    document_->ApplyMatrix(CellMode::OneCell);
    // The dialog keeps the cell inside the matrix.
    document_->SelectCell(dialog.GetCellColumn(), dialog.GetCellRow());
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

// Outside the cell view the whole picture is cut into its cells for the change and put together
// again after it.
void PictureLibraryWindow::EditCells(CellEditKind kind) {
    PictureCanvas* canvas = Canvas();
    if (document_ == nullptr || !document_->IsMatrixDefined() || canvas == nullptr ||
        canvas->PrepareEdit() == EditReadiness::Refused) {
        return;
    }
    int16_t columns = 1;
    int16_t rows = 1;
    document_->GetMatrix(columns, rows, PictureEditDocument::Sizes::Counts);
    int16_t column = 0;
    int16_t row = 0;
    document_->GetCell(column, row);
    InsertRemovePictureDialog dialog(columns, rows, kind);
    dialog.SetCurrentCell(column, row);
    if (dialog.DoModal(0) != 1) return;
    if (!cellView_) document_->ApplyMatrix(CellMode::OneCell);
    const bool done = ApplyCellEdit(*document_, dialog.GetEdit(), kind, columns);
    if (!cellView_) document_->ApplyMatrix(CellMode::Single);
    if (!done) TbSysBeep(kRefusalBeep);
    canvas->SetDocument(document_.get());
    UpdateButtons();
    Redraw();
}

void PictureLibraryWindow::DeleteEntry() {
    EndNameEdit();
    const int selected = SelectedIndex();
    if (selected < 0 || TheBridge == nullptr ||
        !TheBridge->Confirm(EditorMessage(kDeleteQuestion))) {
        return;
    }
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(nullptr);
    document_.reset();
    shown_ = -1;
    DiscardResult(store_.RemoveAt(selected),
                  "the picture is gone even when the list is not written");
    BuildNameList();
    SelectIndex(std::max(selected - 1, 0));
    SelectEntry(true);
}

bool PictureLibraryWindow::RunLibraryCommand(int32_t command, int32_t value) {
    using namespace library_command;
    switch (command) {
        case kSelectThumbnail: {
            const auto* item = dynamic_cast<PictureThumbnailItem*>(thumbnails_.GetAt(value));
            if (item == nullptr) break;
            SelectIndex(item->GetIndex());
            SelectEntry(false);
            break;
        }
        case kSortByName: SortByName(); break;
        case kView:
            SetView(value == kThumbnailsView ? LibraryView::Thumbnails : LibraryView::Names);
            break;
        case kNewPicture: NewPicture(); break;
        case kFromFile: ImportFile(); break;
        case kFromClipboard: NewFromClipboard(); break;
        case kDiscard: Discard(); break;
        case kProperties: Properties(); break;
        case kCellView: SetCellView(!cellView_); break;
        case kMatrix: MatrixSettings(); break;
        case kInsert: EditCells(CellEditKind::Insert); break;
        case kRemove: EditCells(CellEditKind::Remove); break;
        case kPreviousColumn:
        case kNextColumn:
        case kPreviousRow:
        case kNextRow:
            if (document_ == nullptr) break;
            if (command == kPreviousColumn) document_->PreviousColumn();
            if (command == kNextColumn) document_->NextColumn();
            if (command == kPreviousRow) document_->PreviousRow();
            if (command == kNextRow) document_->NextRow();
            UpdateButtons();
            Redraw();
            break;
        case kPlay: Play(IsPlaying() ? Playing::Stop : Playing::Start); break;
        case picture_message::kConverted: UpdateButtons(); break;
        default: return false;
    }
    return true;
}

bool PictureLibraryWindow::IsPlaying() const {
    const PictureCanvas* canvas = Canvas();
    return canvas != nullptr && canvas->IsPlaying();
}

void PictureLibraryWindow::Play(Playing playing) {
    PictureCanvas* canvas = Canvas();
    if (canvas == nullptr) return;
    if (playing == Playing::Start && cellView_) {
        canvas->StartPlaying();
    } else {
        canvas->StopPlaying();
    }
    UpdateButtons();
    Redraw();
}

// --- The clipboard

void PictureLibraryWindow::EditCopy() {
    Text255 focus;
    GetFocusObjectName(focus);
    if (!focus.EqualsCString(kNameList)) {
        if (PictureCanvas* canvas = Canvas()) canvas->Copy();
        FollowClipboard();
        return;
    }
    const int selected = SelectedIndex();
    if (selected < 0 || TheClipboard == nullptr) return;
    ShowEntry(Drop::Keep);
    ByteVector bytes;
    {
        const CurrentResFileScope scope(StructureResourceFile);
        bytes = BytesOf(store_.GetPicture(selected));
    }
    if (bytes.empty()) return;
    DiscardResult(TheClipboard->Clear(), "the scrap is rewritten next");
    TheClipboard->PutData(kPictType, bytes.data(), static_cast<int32_t>(bytes.size()));
    SelectEntry(true);
    FollowClipboard();
}

void PictureLibraryWindow::FollowClipboard() {
    if (commandBar_ == nullptr) return;
    commandBar_->FollowClipboard();
    commandBar_->InvalidateAll(false);
}

void PictureLibraryWindow::EditPaste() {
    Text255 focus;
    GetFocusObjectName(focus);
    if (focus.EqualsCString(kNameList)) return NewFromClipboard();
    if (PictureCanvas* canvas = Canvas()) canvas->Paste();
}

// --- Closing and notices

bool PictureLibraryWindow::ValidateObjectA(const String&, int16_t) {
    EndNameEdit();
    ShowEntry(Drop::Document);
    WriteLibraryWindowSettings(StructureResourceFile, CurrentUserNumber, settings_);
    return true;
}

bool PictureLibraryWindow::ValidateObjectB(const String& object, int16_t page) {
    return ValidateObjectA(object, page);
}

void PictureLibraryWindow::Hook8() {
    TakeEditedNames();
    ShowEntry(Drop::Document);
    WriteLibraryWindowSettings(StructureResourceFile, CurrentUserNumber, settings_);
}

void PictureLibraryWindow::OnLibraryChanged(FourCharCode type, int16_t id, LibraryChange change) {
    if (type == kPictureIndexType) return OnListChanged();
    if (type != kLibraryPictureType) return;
    if (change == LibraryChange::Removed) return RemoveEntryById(id);
    if (shown_ >= 0 && store_.IdAt(shown_) == id) ReloadSelected();
}

void PictureLibraryWindow::OnListChanged() {
    if (store_.CheckChanged() == PictureLibraryStore::ListChange::Fewer) return;
    const int selected = SelectedIndex();
    BuildNameList();
    SelectIndex(selected);
    Redraw();
}

// What the editor shows is read again, unless the user is changing it.
void PictureLibraryWindow::ReloadSelected() {
    if (document_ != nullptr && document_->IsEditing()) return;
    if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(nullptr);
    document_.reset();
    shown_ = -1;
    SelectEntry(true);
}

void PictureLibraryWindow::RemoveEntryById(int16_t id) {
    const int index = store_.IndexOfId(id);
    if (index < 0) return;
    if (index == shown_) {
        if (PictureCanvas* canvas = Canvas()) canvas->SetDocument(nullptr);
        document_.reset();
        shown_ = -1;
    }
    store_.RemoveEntryForId(id);
    BuildNameList();
    SelectIndex(std::max(index - 1, 0));
    SelectEntry(true);
}

namespace {

constexpr int32_t kTaskStack = 22000;

// The window's process: it opens the window and pumps its events until the window goes.
class PictureLibraryTask final : public EngineTask {
public:
    explicit PictureLibraryTask(int16_t requestedId)
        : EngineTask(nullptr, TaskName(), kTaskStack, ProcessScope::Listed),
          requestedId_(requestedId) {}

    // The process has the menus of a menu item's process, so that the Edit menu reaches the window.
    void OnStart() override {
        GiveProcessItsMenus();
        window_ = new PictureLibraryWindow(requestedId_, this);
        if (!OpenModelessShown(*window_)) {
            delete window_;
            window_ = nullptr;
            Stop();
            return;
        }
        dialog_ = window_->GetDialog();
    }

    // A window that is being deleted has left OpenWindow already, and stops the task from its
    // destructor: it must not be closed a second time.
    void OnStop() override {
        if (window_ != nullptr && OpenWindow == window_ && FindFormController(dialog_) == window_)
            window_->CloseModeless();
        window_ = nullptr;
    }

private:
    // The task copies the name as it is made.
    static const String* TaskName() {
        static const Text255 name("Picture Library", TextEncoding::Mac);
        return &name;
    }

    int16_t requestedId_;
    PictureLibraryWindow* window_ = nullptr;
    int32_t dialog_ = 0;
};

bool LibraryUnderWay = false;

}  // namespace

// A menu choice is read by the main loop, which cannot wait: a process of its own starts the task
// and waits for its end, and the task's process runs the window.
void OpenPictureLibrary(int16_t requestedId) {
    if (OpenWindow != nullptr) return OpenWindow->SelectWindow();
    if (StructureResourceFile == kNoResFile || LibraryUnderWay) return;
    LibraryUnderWay = true;
    constexpr int kOneSliceWithoutWaiting = -1;
    constexpr int32_t kOutOfTheLists = -kDefaultStackSize;
    const ProcessNumber starter = NewProcess(
        [requestedId] {
            PictureLibraryTask task(requestedId);
            if (task.Start() == 1) WaitUntil([&task] { return task.GetProcessNumber() == 0; });
            LibraryUnderWay = false;
        },
        kOneSliceWithoutWaiting, kOutOfTheLists, "Picture library starter");
    if (starter == 0) LibraryUnderWay = false;
}

bool IsPictureLibraryOpen() {
    return LibraryUnderWay || OpenWindow != nullptr;
}

void ClosePictureLibrary() {
    if (OpenWindow != nullptr && OpenWindow->IsOpen()) OpenWindow->Close();
}

PictureLibraryWindow* GetPictureLibrary() {
    return OpenWindow;
}

void PictureLibraryChanged(int16_t code) {
    if (OpenWindow == nullptr) return;
    using Change = PictureLibraryWindow::LibraryChange;
    OpenWindow->OnLibraryChanged(code < 0 ? kPictureIndexType : kLibraryPictureType, code,
                                 Change::Changed);
}

void PictureLibraryRemoved(int16_t id) {
    if (OpenWindow == nullptr || id < 0) return;
    OpenWindow->OnLibraryChanged(kLibraryPictureType, id,
                                 PictureLibraryWindow::LibraryChange::Removed);
}

}  // namespace kz
