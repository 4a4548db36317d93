#include "editors/pictures/window/picture_library_window.h"

#include <algorithm>

#include "api/bridge/tasks/engine_task.h"
#include "api/engine_bridge.h"
#include "db/files/structure_file.h"
#include "editors/pictures/window/library_form.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/res_file.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// The window kind of the engine's modeless document windows.
constexpr int16_t kLibraryWindowKind = 6;
// The class library's list of the picture editor's messages.
constexpr int16_t kEditorMessages = 551;

PictureLibraryWindow* OpenWindow = nullptr;

}  // namespace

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

PictureLibraryWindow::PictureLibraryWindow(int16_t requestedId, EngineTask* task)
    : FormController(nullptr, library_form::kName),
      store_(StructureResourceFile),
      requestedId_(requestedId),
      task_(task) {
    SetWindowKind(kLibraryWindowKind, WindowBoxes::None, 1);
    store_.AddCompanionType(kPictureSettingsType);
    settings_ = ReadLibraryWindowSettings(StructureResourceFile, CurrentUserNumber);
    InitHierList(&names_, PresetSelection::Yes, library_form::kNameLength);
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
    if (area.EqualsCString(library_form::kEditorArea)) {
        palette_ = new PictureEditorPalette(this, area, &record);
        palette_->SetHandler(this);
        return palette_;
    }
    if (area.EqualsCString(library_form::kThumbnailArea)) {
        auto* bar = new PictureThumbnailBar(this, area, &record);
        thumbnailBar_ = bar;
        bar->SetHandler(this);
        thumbnailPane_ = new PictureThumbnailPane(bar->GetView(), &thumbnails_, store_);
        bar->GetView()->SetContent(thumbnailPane_);
        thumbnailPane_->SetActive(true);
        return bar;
    }
    if (area.EqualsCString(library_form::kCommandArea)) {
        commandBar_ = new PictureLibraryCommandBar(this, area, &record);
        commandBar_->SetHandler(this);
        return commandBar_;
    }
    return nullptr;
}

bool PictureLibraryWindow::OnLoad() {
    SetAreaProcedure(library_form::kEditorArea, nullptr);
    SetAreaProcedure(library_form::kCommandArea, nullptr);
    SetAreaProcedure(library_form::kThumbnailArea, nullptr);
    SetLong(library_form::kThumbnailView, settings_.view == LibraryView::Thumbnails ? 1 : 0);
    SetLong(library_form::kNewButton, 0);
    SetLong(library_form::kDeleteButton, 0);
    SetLong(library_form::kNameList, 0);
    SetLong(library_form::kPanelBox, settings_.panel == EditorPanel::Shown ? 1 : 0);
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
    SelectEntry(Reload::Always);
    if (palette_ != nullptr) palette_->InvalidateAll(Redraw::Later);
    FollowClipboard();
    return true;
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
    DropDocument();
    shown_ = -1;
    SelectEntry(Reload::Always);
}

void PictureLibraryWindow::RemoveEntryById(int16_t id) {
    const int index = store_.IndexOfId(id);
    if (index < 0) return;
    if (index == shown_) {
        DropDocument();
        shown_ = -1;
    }
    store_.RemoveEntryForId(id);
    BuildNameList();
    SelectIndex(std::max(index - 1, 0));
    SelectEntry(Reload::Always);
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
