#include "debugger/window/process_viewer.h"

#include <algorithm>

#include "debugger/call_chain.h"
#include "debugger/explorer/explorer_texts.h"
#include "forms/runtime/windows/window_kinds.h"
#include "foundation/classlib/text/strings.h"
#include "language/compiled_code.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/scroll/scroller_pane.h"

namespace kz {

namespace {

constexpr int kSlowestSeconds = 3;
constexpr int32_t kLeftMargin = 40;
constexpr int32_t kMeterWidth = 45;
constexpr int32_t kOpenerWidth = 24;
constexpr int32_t kGridStep = 6;
// A process that runs all the time uses 60 ticks a second; the graphs scale to half of that.
constexpr int32_t kFullScaleTicks = 60;
constexpr int32_t kGraphScale = 30;
constexpr int32_t kGraphBaseOffset = 13;
constexpr int32_t kStripOffset = 6;
constexpr int16_t kStripWidth = 3;
constexpr int32_t kNowMargin = 9;
constexpr int32_t kMeterTextRoom = 20;
constexpr int32_t kLevelStep = 4;
constexpr int32_t kBarOuter = 12;
constexpr int32_t kBarInner = 2;
constexpr int16_t kTextFontRole = 5;

constexpr WindowsColor kGraphGround = 0x000000;
constexpr WindowsColor kGridColour = 0x006400;
constexpr WindowsColor kCpuLineColour = 0x00C800;
constexpr WindowsColor kMeterLit = 0x00FF00;
constexpr WindowsColor kSelectionColour = 0xE8C8A0;
constexpr WindowsColor kEndedTextColour = 0x808080;
constexpr WindowsColor kTextColour = 0x000000;

// By state 0 to 6: running, delayed, waiting for an event, on a counter, on a word, paused,
// hidden.
constexpr WindowsColor kStateColours[] = {0x00C000, 0x00C0C0, 0xC0C000, 0x0080FF,
                                          0x0060D0, 0x0000C0, 0x808080};
constexpr WindowsColor kNotCreatedColour = 0x303030;
constexpr int16_t kLastState = 6;

int16_t StateOf(int process) {
    return static_cast<int16_t>(GetProcessState(process));
}

void DrawLabel(GdiPort& port, std::string_view text, int16_t align, int32_t left, int32_t top,
               int32_t width, int32_t height) {
    if (text.empty()) return;
    port.DrawStringTruncated(Text255(text, TextEncoding::Mac), align, text_align::kMiddle, left,
                             top, width, height, true);
}

}  // namespace

// States --------------------------------------------------------------------------------------

ProcessStateLabel GetProcessStateLabel(int16_t state, int process) {
    if (state == static_cast<int16_t>(ProcessState::NoSuchProcess) || process > ProcessCount)
        return {};
    if (state >= 0 && state <= kLastState) {
        return {ExplorerText(explorer_text::kProcessStates, static_cast<int16_t>(state + 1)),
                kStateColours[state]};
    }
    if (FindProcessRecord(process) != nullptr && FindLiveProcess(process) == nullptr)
        return {ExplorerText(explorer_text::kProcessTexts, explorer_text::kEndedProcess), 0};
    return {"Not created yet", kNotCreatedColour};
}

bool ViewerCommandAllowed(int32_t command, int process) {
    using namespace process_command;
    if (process < 1 || process == CurrentProcessNumber || FindLiveProcess(process) == nullptr ||
        command < kPause || command > kAbort) {
        return false;
    }
    const bool engineOwn = process == UserProcessNumber || process == FlushProcessNumber ||
                           process == HighLevelEventProcessNumber;
    const bool protectedProcess = process == 2 || process == WebListenerProcessNumber;
    switch (command) {
        case kTrace: return !engineOwn && !CompiledMode && !protectedProcess;
        case kHide: return process != kFirstProcess && process != UserProcessNumber;
        case kShow: return process != UserProcessNumber;
        case kBringToFront: return true;
        default: return process != kFirstProcess && !engineOwn && !protectedProcess;
    }
}

// Histories ------------------------------------------------------------------------------------

void ProcessHistory::Add(int16_t state, int32_t cpu) {
    if (states_.size() < kHistoryLength) {
        states_.push_back(state);
        cpu_.push_back(cpu);
        position_ = states_.size() % kHistoryLength;
        return;
    }
    states_[position_] = state;
    cpu_[position_] = cpu;
    position_ = (position_ + 1) % kHistoryLength;
}

int16_t ProcessHistory::StateBack(size_t age) const {
    if (age >= states_.size()) return kNotCreatedYet;
    return states_[(position_ + kHistoryLength - 1 - age) % kHistoryLength % states_.size()];
}

int32_t ProcessHistory::CpuBack(size_t age) const {
    if (age >= cpu_.size()) return 0;
    return cpu_[(position_ + kHistoryLength - 1 - age) % kHistoryLength % cpu_.size()];
}

void TakeSamples(ProcessHistory& history, int16_t state, int32_t totalTicks, int elapsedSeconds) {
    const int seconds = std::max(elapsedSeconds, 1);
    if (history.lastTotal < 0) history.lastTotal = totalTicks;
    const int32_t cpu = std::max(totalTicks - history.lastTotal, 0) / seconds;
    for (int i = 0; i < seconds; ++i) history.Add(state, cpu);
    history.lastCpu = cpu;
    history.lastState = state;
    history.lastTotal = totalTicks;
}

// The list -------------------------------------------------------------------------------------

ProcessListPane::ProcessListPane(ContainerPane* parent) : RowListPane(parent) {
    UpdateProcessViewer(true);
}

void ProcessListPane::SetSpeed(int speed) {
    intervalSeconds_ = kSlowestSeconds - std::clamp(speed, 0, kSlowestSeconds - 1);
}

const ProcessHistory* ProcessListPane::History(int process) const {
    if (process < 1 || static_cast<size_t>(process) > histories_.size()) return nullptr;
    return &histories_[static_cast<size_t>(process - 1)];
}

void ProcessListPane::UpdateProcessViewer(bool force) {
    const uint32_t now = TbTickCount();
    const uint32_t passed = now - lastUpdate_;
    if (!force && passed <= static_cast<uint32_t>(intervalSeconds_ * kTicksPerSecond)) return;
    const int elapsed = std::max(static_cast<int>(passed / kTicksPerSecond), 1);
    lastUpdate_ = now;
    ++updates_;
    if (histories_.size() < static_cast<size_t>(ProcessCount)) histories_.resize(ProcessCount);
    totalCpu_ = 0;
    for (int process = 1; process <= static_cast<int>(histories_.size()); ++process) {
        ProcessHistory& history = histories_[static_cast<size_t>(process - 1)];
        const int16_t state = StateOf(process);
        if (FindLiveProcess(process) == nullptr || state < 0) {
            history.lastState = state;
            history.lastCpu = 0;
            continue;
        }
        int32_t recent = kPeekRecentTicks;
        TakeSamples(history, state, GetProcessTime(process, recent), force ? 1 : elapsed);
        totalCpu_ += history.lastCpu;
    }
    LayOut();
}

void ProcessListPane::UpdateContents(int32_t flag) {
    RowListPane::UpdateContents(flag);
    UpdateProcessViewer(false);
}

void ProcessListPane::LayOut() {
    RowsChanged();
    SetContentHeight(ProcessTop(static_cast<int>(histories_.size()) + 1), true, false);
    InvalidateAll(false);
}

int32_t ProcessListPane::ProcessTop(int process) const {
    int32_t top = kTitleHeight;
    for (int n = 1; n < process && static_cast<size_t>(n) <= histories_.size(); ++n)
        top += kRowHeight + (histories_[static_cast<size_t>(n - 1)].expanded ? kDetailHeight : 0);
    return top;
}

int ProcessListPane::GetSelectedProcess() const {
    return GetSelectedRow() + 1;
}

void ProcessListPane::SelectProcess(int process) {
    SelectRow(process - 1);
}

RowListPane::RowView ProcessListPane::GetShownRow(int32_t row) {
    const int process = row + 1;
    const ProcessRecord* record = FindLiveProcess(process);
    const ProcessHistory& history = histories_.at(static_cast<size_t>(row));
    RowView view{.opener = history.expanded ? Opener::Open : Opener::Closed};
    view.first = "(" + std::to_string(process) + ") " +
                 (record != nullptr ? record->name.ToString() : std::string());
    int32_t recent = kPeekRecentTicks;
    const int32_t seconds =
        record != nullptr ? GetProcessTime(process, recent) / kTicksPerSecond : 0;
    view.second = GetProcessStateLabel(history.lastState, process).text + "  " +
                  std::to_string(seconds) + " s";
    return view;
}

void ProcessListPane::ToggleRow(int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= histories_.size()) return;
    histories_[static_cast<size_t>(row)].expanded = !histories_[static_cast<size_t>(row)].expanded;
    LayOut();
}

void ProcessListPane::GetColumnTitles(std::string& first, std::string& second) {
    first = ExplorerText(explorer_text::kCategoryNames, 10);
    second.clear();
}

void ProcessListPane::Click(const PanePoint& point) {
    for (int process = 1; process <= static_cast<int>(histories_.size()); ++process) {
        const int32_t top = ProcessTop(process);
        if (point.GetV() < top || point.GetV() >= top + kRowHeight) continue;
        SelectProcess(process);
        const auto* timed = dynamic_cast<const TimedPoint*>(&point);
        if (point.GetH() < kOpenerWidth || (timed != nullptr && timed->IsDoubleClick()))
            ToggleRow(process - 1);
        return;
    }
}

void ProcessListPane::ObeyProcessCommand(int32_t command) {
    using namespace process_command;
    const int process = GetSelectedProcess();
    if (!ViewerCommandAllowed(command, process)) return;
    switch (command) {
        case kPause: PauseProcess(process); break;
        case kResume: ResumeProcess(process); break;
        case kTrace: EnterTraceMode(2); break;
        case kHide:
            DiscardResult(HideProcess(process), "a process that shows a dialog stays");
            break;
        case kShow: ShowProcess(process); break;
        case kBringToFront: BringProcessToFront(process); break;
        case kAbort: AbortProcessFromTool(static_cast<ProcessNumber>(process)); break;
        default: break;
    }
    UpdateProcessViewer(true);
}

// Drawing --------------------------------------------------------------------------------------

void ProcessListPane::Draw(GdiPort& port) {
    const int32_t width = GetWidth();
    const int32_t v = GetScrollV();
    port.SetFillRole(27);
    port.FillArea(0, v, width, GetHeight());
    port.UseLookFont(kTextFontRole);
    for (int process = 1; process <= static_cast<int>(histories_.size()); ++process) {
        const int32_t top = ProcessTop(process);
        const ProcessHistory& history = histories_[static_cast<size_t>(process - 1)];
        if (top > v + GetHeight() || top + kRowHeight + kDetailHeight < v) continue;
        const RowView view = GetShownRow(process - 1);
        if (process == GetSelectedProcess()) {
            port.SetFillRGB(kSelectionColour);
            port.DrawFilledArea(kOpenerWidth, top, width - kOpenerWidth, kRowHeight);
        }
        port.SetPenRGB(kTextColour);
        port.FrameArea(6, top + 4, 9, 9);
        port.DrawLine(8, top + 8, 12, top + 8);
        if (!history.expanded) port.DrawLine(10, top + 6, 10, top + 10);
        port.SetColorRGB(FindLiveProcess(process) != nullptr ? kTextColour : kEndedTextColour);
        DrawLabel(port, view.first, text_align::kLeft, kOpenerWidth + 2, top, width / 2,
                  kRowHeight);
        DrawLabel(port, view.second, text_align::kRight, width / 2, top, width / 2 - 4, kRowHeight);
        if (!history.expanded) continue;
        const int32_t detailTop = top + kRowHeight;
        const int32_t graphWidth = std::max(width - kLeftMargin - kMeterWidth, 20);
        DrawTimeline(port, history, process, kLeftMargin, detailTop, graphWidth);
        DrawMeter(port, history, kLeftMargin + graphWidth, detailTop, kMeterWidth);
    }
    std::string first;
    std::string second;
    GetColumnTitles(first, second);
    port.SetFillRGB(0xE0E0E0);
    port.DrawFilledArea(0, v, width, kTitleHeight);
    port.SetColorRGB(kTextColour);
    DrawLabel(port, first, text_align::kLeft, 4, v, width - 4, kTitleHeight);
}

// The newest sample at the right, one pixel to a second, the processor line above the strip of
// states.
void ProcessListPane::DrawTimeline(GdiPort& port, const ProcessHistory& history, int process,
                                   int32_t left, int32_t top, int32_t width) {
    const int32_t height = kDetailHeight;
    port.SetFillRGB(kGraphGround);
    port.DrawFilledArea(left, top, width, height);
    port.SetPenRGB(kGridColour);
    port.SetPenWidth(1);
    const int32_t phase = static_cast<int32_t>(history.Count() % kGridStep);
    for (int32_t y = kGridStep; y < height; y += kGridStep)
        port.DrawLine(left, top + y, left + width - 1, top + y);
    for (int32_t x = width - 1 - phase; x > 0; x -= kGridStep)
        port.DrawLine(left + x, top, left + x, top + height - 1);

    const int32_t base = top + height - kGraphBaseOffset;
    const int32_t newest = left + width - kNowMargin;
    port.SetPenRGB(kCpuLineColour);
    int32_t previousY = base - history.CpuBack(0) * kGraphScale / kFullScaleTicks;
    for (size_t age = 1; age < history.Count() && newest - static_cast<int32_t>(age) >= left;
         ++age) {
        const int32_t x = newest - static_cast<int32_t>(age);
        const int32_t y = base - history.CpuBack(age) * kGraphScale / kFullScaleTicks;
        port.DrawLine(x + 1, previousY, x, y);
        previousY = y;
    }
    port.SetPenWidth(kStripWidth);
    for (size_t age = 0; newest - static_cast<int32_t>(age) >= left; ++age) {
        const int16_t state = history.StateBack(age);
        const int32_t x = newest - static_cast<int32_t>(age);
        port.SetPenRGB(GetProcessStateLabel(state, process).colour);
        port.DrawLine(x, top + height - kStripOffset, x + 1, top + height - kStripOffset);
    }
    port.SetPenWidth(1);
}

void ProcessListPane::DrawMeter(GdiPort& port, const ProcessHistory& history, int32_t left,
                                int32_t top, int32_t width) {
    const int32_t height = kDetailHeight;
    port.SetFillRGB(kGraphGround);
    port.DrawFilledArea(left, top, width, height);
    const int32_t fullScale = std::max(totalCpu_, kFullScaleTicks);
    const int32_t levels = (height - kMeterTextRoom + 1) / kLevelStep;
    const int32_t lit = std::min(history.lastCpu * levels / fullScale, levels - 1);
    const int32_t middle = left + width / 2;
    for (int32_t level = 0; level < levels; ++level) {
        const int32_t y = top + height - kMeterTextRoom - kLevelStep * level;
        port.SetPenRGB(level <= lit && history.lastCpu > 0 ? kMeterLit : kGridColour);
        port.DrawLine(middle - kBarOuter, y, middle - kBarInner, y);
        port.DrawLine(middle + kBarInner, y, middle + kBarOuter, y);
    }
    const int32_t percent = std::clamp(history.lastCpu * 100 / fullScale, 0, 100);
    port.SetColorRGB(kMeterLit);
    DrawLabel(port, std::to_string(percent) + " %", text_align::kCentre, left,
              top + height - kMeterTextRoom + 2, width, kMeterTextRoom - 4);
}

// The palette -----------------------------------------------------------------------------------

ProcessViewerPalette::ProcessViewerPalette(FormController* owner, const String& areaName,
                                           PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    SetActive(true);
    auto* scroller = new ScrollerPane(this, ScrollBars::Vertical);
    SetContent(scroller);
    list_ = new ProcessListPane(scroller);
    scroller->SetContent(list_);
    list_->MakeDefaultFocus();
}

void ProcessViewerPalette::ResizeTo(int32_t width, int32_t height) {
    FloatingPalette::ResizeTo(width, height);
}

}  // namespace kz
