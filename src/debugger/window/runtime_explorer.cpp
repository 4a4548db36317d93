#include "debugger/window/runtime_explorer.h"

#include <string>

#include "debugger/break_points.h"
#include "debugger/explorer/category_items.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/process_hooks.h"
#include "debugger/window/break_panes.h"
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/process_viewer.h"
#include "editors/users/current_user.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "language/compiled_code.h"
#include "platform/byte_io.h"
#include "shell/preferences.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

RuntimeInfoController* RuntimeExplorer = nullptr;
int32_t ExplorerRefreshRate = 2;
int16_t ExplorerPage = 1;

namespace {

constexpr FourCharCode kPlaceResource = "exru"_code;
constexpr size_t kPlaceSize = 10;
constexpr int16_t kPageNames = 1107;
constexpr int16_t kAllPages = 4;
constexpr int16_t kCompiledPages = 2;
constexpr int16_t kNoticeList = 540;
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kTaskStack = 22000;
constexpr int16_t kTaskNameItem = 8;

// The buttons of the process commands, in the order of the commands from kPause.
constexpr const char* kProcessButtons[] = {"bPause", "bResume",       "bTrace", "bHide",
                                           "bShow",  "bBringToFront", "bAbort"};
static_assert(std::size(kProcessButtons) == RuntimeInfoController::kProcessCommands);
// The buttons that act on the row chosen in the break point list and in the catch list.
constexpr const char* kBreakButtons[] = {"bToggleBreak", "bDeleteBreak", "bDeleteAllBreak"};
constexpr const char* kCatchButtons[] = {"bToggleCatch", "bDeleteCatch", "bDeleteAllCatch"};
static_assert(process_command::kAbort - process_command::kPause + 1 ==
              RuntimeInfoController::kProcessCommands);

// Set by the key while the window is open; the explorer's process brings it forward.
bool FrontRequested = false;
// From the key to the end of the explorer's process.
bool ExplorerUnderWay = false;
// The process that started the explorer's and waits for its end; 0 while there is none.
int16_t StarterProcess = 0;

int16_t PlaceResourceId() {
    return CurrentUserNumber == 0 ? int16_t{-1} : static_cast<int16_t>(-CurrentUserNumber);
}

// A palette that holds one scrolling pane, which fills it.
template <typename Content, typename... Arguments>
FloatingPalette* MakeListPalette(FormController* owner, const String& area,
                                 PaletteAreaEvent& record, Content*& made, Arguments... arguments) {
    auto* palette = new FloatingPalette(owner, area, &record);
    palette->SetActive(true);
    auto* scroller = new ScrollerPane(palette, ScrollBars::Vertical);
    palette->SetContent(scroller);
    made = new Content(scroller, arguments...);
    scroller->SetContent(made);
    made->MakeDefaultFocus();
    return palette;
}

void TellEnded() {
    Text255 message(ExplorerText(kNoticeList, 1), TextEncoding::Mac);
    // The alert shows its text from the variable of the form.
    struct Notice final : FormController {
        explicit Notice(const String& text) : FormController(nullptr, "xp_Alert"), text_(text) {}
        bool OnLoad() override {
            SetString("vMessage", text_);
            return true;
        }
        Text255 text_;
    } notice(message);
    static_cast<void>(notice.DoModal(0));
}

}  // namespace

// The place ------------------------------------------------------------------------------------

ExplorerPlace DecodeExplorerPlace(ByteSpan bytes) {
    ExplorerPlace place;
    if (bytes.size() < kPlaceSize) return place;
    ByteReader reader(bytes);
    place.window = reader.ReadRect();
    place.page = reader.I16();
    if (place.page < 1) place.page = 1;
    return place;
}

ByteVector EncodeExplorerPlace(const ExplorerPlace& place) {
    ByteWriter writer;
    for (int16_t side : {place.window.top, place.window.left, place.window.bottom,
                         place.window.right, place.page}) {
        writer.I16(side);
    }
    return writer.Take();
}

ExplorerPlace ReadExplorerPlace() {
    uint8_t bytes[kPlaceSize] = {};
    if (GetPreferenceData(kPlaceResource, PlaceResourceId(), MutableByteSpan(bytes, kPlaceSize),
                          PreferenceStore::Structure) != 0) {
        return {};
    }
    return DecodeExplorerPlace(ByteSpan(bytes, kPlaceSize));
}

void WriteExplorerPlace(const ExplorerPlace& place) {
    const ByteVector bytes = EncodeExplorerPlace(place);
    DiscardResult(
        SetPreferenceData(kPlaceResource, PlaceResourceId(), bytes, PreferenceStore::Structure),
        "a structure that cannot be written opens the window at its default place");
}

// The window -----------------------------------------------------------------------------------

RuntimeInfoController::RuntimeInfoController(const ExplorerPlace& place, EngineTask& task)
    : FormController(nullptr, "RuntimeInfos"), place_(place), task_(task) {
    RuntimeExplorer = this;
    const Rect& rect = place_.window;
    if (SystemServices::IsShiftDown())
        SetWindowKind(6, WindowBoxes::Closable | WindowBoxes::Resizable, 1);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
}

RuntimeInfoController::~RuntimeInfoController() {
    if (RuntimeExplorer == this) RuntimeExplorer = nullptr;
}

FloatingPalette* RuntimeInfoController::CreateAreaPane(const String& area,
                                                       PaletteAreaEvent& record) {
    const std::string name = area.ToBytes(TextEncoding::Windows);
    if (name == "xWatches") {
        FloatingPalette* palette =
            MakeListPalette(this, area, record, watches_, ExplorerMode::Watch);
        watches_->ObeyCommand(explorer_command::kResetWatchList);
        watches_->SetRefreshInterval(ExplorerRefreshRate * kTicksPerSecond);
        watches_->SetPaneProcess(watched_);
        return palette;
    }
    if (name == "vZoneScript") {
        auto* palette = new ProcessViewerPalette(this, area, &record);
        viewer_ = palette->GetList();
        viewer_->SetSpeed(1);
        return palette;
    }
    if (name == "xBreaks") return MakeListPalette(this, area, record, breaks_);
    if (name == "xCatches") return MakeListPalette(this, area, record, catches_);
    return nullptr;
}

bool RuntimeInfoController::OnLoad() {
    FillArrayFromResource("fTab", "STR#"_code, kPageNames);
    if (CompiledMode) DeleteArrayElements("fTab", kCompiledPages + 1, kAllPages - kCompiledPages);
    for (const char* area : {"xWatches", "vZoneScript", "xBreaks", "xCatches"})
        SetAreaProcedure(area, nullptr);
    SetLong("vRefreshRate", ExplorerRefreshRate);
    SetLong("thSpeed", 1);
    NewTextArray("ar_ProcessName");
    ListNewProcesses();
    SetLong("ar_ProcessName", 1);
    return true;
}

bool RuntimeInfoController::OnLoadDone() {
    const int16_t pages = CompiledMode ? kCompiledPages : kAllPages;
    GotoPage(std::clamp(place_.page, int16_t{1}, pages));
    EnableButtons();
    return true;
}

bool IsWatchableProcess(int16_t number, int16_t explorer) {
    if (FindLiveProcess(number) == nullptr || number == explorer || number == StarterProcess)
        return false;
    if (number == kFirstProcess) return true;
    // The engine's own are known by the numbers they were given, which depend on the order in
    // which the application started its processes.
    return number != FlushProcessNumber && number != HighLevelEventProcessNumber &&
           number != WebListenerProcessNumber;
}

void RuntimeInfoController::ListNewProcesses() {
    const int16_t own = task_.GetProcessNumber();
    for (int16_t number = static_cast<int16_t>(listedUpTo_ + 1); number <= ProcessCount; ++number) {
        const ProcessRecord* record = FindLiveProcess(number);
        if (!IsWatchableProcess(number, own)) continue;
        offered_.push_back(number);
        const std::string text = "(" + std::to_string(number) + ") " + record->name.ToString();
        SetArrayText("ar_ProcessName", static_cast<int32_t>(offered_.size()),
                     Text255(text, TextEncoding::Mac));
    }
    listedUpTo_ = ProcessCount;
}

void RuntimeInfoController::ChooseProcess(int32_t element) {
    if (element < 1 || static_cast<size_t>(element) > offered_.size()) return;
    int16_t process = offered_[static_cast<size_t>(element - 1)];
    if (FindLiveProcess(process) == nullptr) {
        TellEnded();
        SetLong("ar_ProcessName", 1);
        process = offered_.front();
    }
    watched_ = process;
    if (watches_ != nullptr) watches_->SetPaneProcess(process);
}

RuntimeInfoController::Enabling RuntimeInfoController::WantedEnabling() {
    Enabling wanted{.page = GetPage()};
    const int process = viewer_ != nullptr && viewer_->GetSelectedProcess() > 0
                            ? viewer_->GetSelectedProcess()
                            : kFirstProcess;
    for (size_t i = 0; i < wanted.commands.size(); ++i) {
        wanted.commands[i] =
            ViewerCommandAllowed(process_command::kPause + static_cast<int32_t>(i), process);
    }
    wanted.breakChosen = breaks_ != nullptr && breaks_->GetSelectedRow() >= 0;
    wanted.catchChosen = catches_ != nullptr && catches_->GetSelectedRow() >= 0;
    return wanted;
}

// The form draws a page as it enters it, and a button greyed in the same pass can keep the look it
// was drawn with: the buttons of a new page are drawn again from what they are now.
void RuntimeInfoController::EnableButtons() {
    const int16_t shownPage = shown_.page;
    shown_ = WantedEnabling();
    for (size_t i = 0; i < shown_.commands.size(); ++i)
        EnableObject(kProcessButtons[i], shown_.commands[i]);
    // Break points are set in the margin of a method's source view; the page only lists them.
    EnableObject("bAddBreak", false);
    for (const char* button : kBreakButtons) EnableObject(button, shown_.breakChosen);
    for (const char* button : kCatchButtons) EnableObject(button, shown_.catchChosen);
    if (shown_.page == shownPage) return;
    for (const char* button : kProcessButtons) InvalidateObject(button);
    InvalidateObject("bAddBreak");
    for (const char* button : kBreakButtons) InvalidateObject(button);
    for (const char* button : kCatchButtons) InvalidateObject(button);
}

// Entering a page enables its buttons again, so a new page is told as well.
void RuntimeInfoController::FollowChoices() {
    if (WantedEnabling() == shown_) return;
    EnableButtons();
    RedrawChangedObjects();
}

void RuntimeInfoController::ObeyBreakButton(const std::string& name) {
    using namespace break_command;
    if (breaks_ != nullptr) {
        if (name == "bToggleBreak") breaks_->ObeyCommand(kToggle);
        if (name == "bDeleteBreak") breaks_->ObeyCommand(kDelete);
        if (name == "bDeleteAllBreak") breaks_->ObeyCommand(kDeleteAll);
    }
    if (catches_ != nullptr) {
        if (name == "bAddCatch") catches_->ObeyCommand(kAddCatch);
        if (name == "bToggleCatch") catches_->ObeyCommand(kToggle);
        if (name == "bDeleteCatch") catches_->ObeyCommand(kDelete);
        if (name == "bDeleteAllCatch") catches_->ObeyCommand(kDeleteAll);
    }
    // The lists are the user's, kept with the structure as they change.
    SaveDebugLists();
}

void RuntimeInfoController::OnObjectChanged(const String& object, int16_t /*page*/) {
    ListNewProcesses();
    const std::string name = object.ToBytes(TextEncoding::Windows);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kProcessButtons)); ++i) {
        if (name == kProcessButtons[i] && viewer_ != nullptr)
            viewer_->ObeyProcessCommand(process_command::kPause + i);
    }
    if (name == "vRefreshRate") {
        ExplorerRefreshRate = std::max(GetLong("vRefreshRate"), int32_t{1});
        if (watches_ != nullptr)
            watches_->SetRefreshInterval(ExplorerRefreshRate * kTicksPerSecond);
    } else if (name == "ar_ProcessName") {
        ChooseProcess(GetLong("ar_ProcessName"));
    } else if (name == "bSpeed" && viewer_ != nullptr) {
        viewer_->SetSpeed(GetLong("thSpeed"));
    } else if (name == "fTab") {
        // The tab says the page it shows; the form's page follows once it is drawn.
        ExplorerPage = static_cast<int16_t>(GetLong("fTab"));
    } else if (name.starts_with("b") && name.find("Break") != std::string::npos) {
        ObeyBreakButton(name);
    } else if (name.starts_with("b") && name.find("Catch") != std::string::npos) {
        ObeyBreakButton(name);
    }
    EnableButtons();
}

void RuntimeInfoController::OnUnload() {
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetWindowRect(left, top, width, height);
    const int16_t page = GetPage();
    if (width > 0 && height > 0) {
        place_.window =
            Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                 static_cast<int16_t>(top + height), static_cast<int16_t>(left + width));
    }
    place_.page = page > 0 ? page : place_.page;
    ExplorerPage = place_.page;
    WriteExplorerPlace(place_);
    SaveDebugLists();
    if (RuntimeExplorer == this) RuntimeExplorer = nullptr;
    task_.Stop();
}

// The task -------------------------------------------------------------------------------------

namespace {

// The task copies the name as it is made.
const String* TaskName() {
    static Text255 name;
    name = Text255(ExplorerText(explorer_text::kProcessStates, kTaskNameItem), TextEncoding::Mac);
    return &name;
}

}  // namespace

DebuggerTask::DebuggerTask() : EngineTask(nullptr, TaskName(), kTaskStack, ProcessScope::Listed) {}

// The process has the menus of a menu item's process: while the window is in front the
// application's menus stay, and the Edit menu reaches the window.
void DebuggerTask::OnStart() {
    GiveProcessItsMenus();
    ExplorerPlace place = ReadExplorerPlace();
    const Rect area = SystemServices::GetMainClientArea();
    if (!area.IsEmpty() && (place.window.left >= area.right || place.window.top >= area.bottom)) {
        const int16_t width = place.window.Width();
        const int16_t height = place.window.Height();
        place.window.left = static_cast<int16_t>(area.left + (area.Width() - width) / 2);
        place.window.top = static_cast<int16_t>(area.top + (area.Height() - height) / 2);
        place.window.right = static_cast<int16_t>(place.window.left + width);
        place.window.bottom = static_cast<int16_t>(place.window.top + height);
    }
    controller_ = new RuntimeInfoController(place, *this);
    if (!controller_->DoModeless(0, FormController::Floating::No)) {
        delete controller_;
        controller_ = nullptr;
        Stop();
        return;
    }
    dialog_ = controller_->GetDialog();
}

void DebuggerTask::OnIdle() {
    if (controller_ == nullptr || FindFormController(dialog_) != controller_) return;
    controller_->FollowChoices();
    if (!FrontRequested) return;
    FrontRequested = false;
    controller_->SelectWindow();
}

void DebuggerTask::OnStop() {
    if (controller_ != nullptr && FindFormController(dialog_) == controller_)
        controller_->CloseModeless();
    controller_ = nullptr;
}

// The key --------------------------------------------------------------------------------------

// The key is read by the main loop, which cannot wait: a process of its own starts the task and
// waits for its end, and the task's process runs the window.
void OpenRuntimeExplorer() {
    if (RuntimeExplorer != nullptr) {
        FrontRequested = true;
        return;
    }
    if (ExplorerUnderWay) return;
    ExplorerUnderWay = true;
    constexpr int kOneSliceWithoutWaiting = -1;
    constexpr int32_t kOutOfTheLists = -kDefaultStackSize;
    const ProcessNumber starter = NewProcess(
        [] {
            StarterProcess = static_cast<int16_t>(CurrentProcessNumber);
            DebuggerTask task;
            if (task.Start() == 1) WaitUntil([&task] { return task.GetProcessNumber() == 0; });
            StarterProcess = 0;
            ExplorerUnderWay = false;
        },
        kOneSliceWithoutWaiting, kOutOfTheLists, "Explorer starter");
    if (starter == 0) ExplorerUnderWay = false;
}

}  // namespace kz
