/*
 * Samples the state and processor time of each process and shows them as a list of rows that open
 * to a scrolling graph and a meter. UpdateProcessViewer drives it all: it adds missing rows, puts
 * samples into the ProcessHistory that each timeline pane holds, hands the sums to the meters and
 * lays out again. The list, the graph, the meter and the drag tracker all read from those
 * histories, which also keep whether a row is open. Process numbers count from 1 and row indexes
 * from 0, so the code converts between them throughout. Commands pass through ViewerCommandAllowed
 * before they reach the scheduler.
 */
#include "debugger/window/process_viewer.h"

#include <algorithm>

#include "debugger/call_chain.h"
#include "debugger/explorer/explorer_texts.h"
#include "forms/runtime/windows/window_kinds.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "language/compiled_code.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"
#include "ui/classlib/scroll/scroller_pane.h"

namespace kz {

namespace {

// Also the number of speeds: SetSpeed turns 0, 1 and 2 into 3, 2 and 1 seconds.
constexpr int kSlowestSeconds = 3;
constexpr int32_t kLeftMargin = 40;
constexpr int32_t kMeterWidth = 45;
constexpr int32_t kOpenerWidth = 24;
constexpr int32_t kGridStep = 6;
// A process that runs all the time uses 60 ticks a second; the graphs scale to half of that.
constexpr int32_t kFullScaleTicks = 60;
// In pixels, while kFullScaleTicks is in ticks a second; the CPU line divides one by the other.
constexpr int32_t kGraphScale = 30;
constexpr int32_t kGraphBaseOffset = 13;
constexpr int32_t kStripOffset = 6;
constexpr int16_t kStripWidth = 3;
constexpr int32_t kMeterTextRoom = 20;
constexpr int32_t kLevelStep = 4;
constexpr int32_t kBarOuter = 12;
constexpr int32_t kBarInner = 2;
constexpr int16_t kTextFontRole = 5;
constexpr int16_t kMeterFontSize = 9;
// The peak mark stays for this many draws unless a higher level replaces it.
constexpr int32_t kPeakKeptDraws = 9;
// The meter's tip goes after this many times the tip delay.
constexpr uint32_t kTipKeptDelays = 10;
constexpr const char* kMeterTitle = "CPU Usage";
constexpr const char* kTipFace = "courier";

constexpr WindowsColor kGraphGround = 0x000000;
constexpr WindowsColor kGridColour = 0x006400;
constexpr WindowsColor kCpuLineColour = 0x00C800;
constexpr WindowsColor kMeterLit = 0x00FF00;
constexpr WindowsColor kMeterPeak = 0x00FFFF;
constexpr WindowsColor kSelectionColour = 0xE8C8A0;
constexpr WindowsColor kEndedTextColour = 0x808080;
constexpr WindowsColor kTextColour = 0x000000;

// By state 0 to 6: running, delayed, waiting for an event, on a counter, on a word, paused,
// hidden.
constexpr WindowsColor kStateColours[] = {0x00C000, 0x00C0C0, 0xC0C000, 0x0080FF,
                                          0x0060D0, 0x0000C0, 0x808080};
constexpr WindowsColor kNotCreatedColour = 0x303030;
// The last index of kStateColours. GetProcessStateLabel checks against it before it indexes, so a
// new state needs a colour here and a text in the explorer's list as well.
constexpr int16_t kLastState = 6;

int16_t StateOf(int process) {
    return static_cast<int16_t>(GetProcessState(process));
}

void DrawLabel(GdiPort& port, std::string_view text, int16_t align, int32_t left, int32_t top,
               int32_t width, int32_t height) {
    if (text.empty()) return;
    port.DrawStringTruncated(Text255(text, TextEncoding::Mac), align, text_align::kMiddle, left,
                             top, width, height, BoxText::CutWithEllipsis);
}

}  // namespace

// States --------------------------------------------------------------------------------------

ProcessStateLabel GetProcessStateLabel(int16_t state, int process) {
    // A number past ProcessCount gets an empty label with the default colour, before the record
    // lookups below are tried.
    if (state == static_cast<int16_t>(ProcessState::NoSuchProcess) || process > ProcessCount)
        return {};
    if (state >= 0 && state <= kLastState) {
        // The text list counts from 1 and the states from 0: state 0 takes text 1 and colour 0,
        // state 6 takes text 7 and colour 6.
        return {ExplorerText(explorer_text::kProcessStates, static_cast<int16_t>(state + 1)),
                kStateColours[state]};
    }
    // Only states outside 0 to 6 come this far. A record that is no longer live means the process
    // has ended; everything else, such as the kNotCreatedYet that a history gives for ages it
    // doesn't hold, falls through to the last label.
    if (FindProcessRecord(process) != nullptr && FindLiveProcess(process) == nullptr)
        return {ExplorerText(explorer_text::kProcessTexts, explorer_text::kEndedProcess), 0};
    return {"Not created yet", kNotCreatedColour};
}

namespace {

// The processes that the application's methods, menus and user mode started may be stopped from
// the viewer; the engine's own (the user process, the cache writer, event calls, the web server's,
// the tasks of packages such as the explorer itself) go on as the engine runs them.
bool MayBeStopped(const ProcessRecord& record) {
    return record.kind >= ProcessKind::UserMode;
}

}  // namespace

// Decides for one process and one command. The checks at the top hold for every command: the
// process must be live, must not be the one running this code, and the command must lie between
// kPause and kAbort, so those two constants have to stay the ends of the range.
bool ViewerCommandAllowed(int32_t command, int process) {
    using namespace process_command;
    const ProcessRecord* record = FindLiveProcess(process);
    if (process < 1 || process == CurrentProcessNumber || record == nullptr || command < kPause ||
        command > kAbort) {
        return false;
    }
    const bool engineOwn = process == UserProcessNumber || process == FlushProcessNumber ||
                           process == HighLevelEventProcessNumber;
    switch (command) {
        case kTrace: return !engineOwn && !CompiledMode && process != WebListenerProcessNumber;
        case kHide: return process != kFirstProcess && process != UserProcessNumber;
        case kShow: return process != UserProcessNumber;
        case kBringToFront: return true;
        // Pause, resume and abort land here, as does any command later put inside the range
        // without a case of its own; such a command thus gets the strictest test.
        default:
            return process != kFirstProcess && !engineOwn && process != WebListenerProcessNumber &&
                   MayBeStopped(*record);
    }
}

// Histories ------------------------------------------------------------------------------------

void ProcessHistory::Add(int16_t state, int32_t cpu) {
    // While the history fills, the vectors grow and position_ equals their size; the push that
    // makes them full wraps it to 0, which is the oldest entry and the next to be overwritten.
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

// Age 0 is the newest sample. With three samples position_ is 3, so age 0 gives index 2 and age 2
// gives index 0; once full, with position_ at 0, age 0 gives the last slot. Adding kHistoryLength
// first keeps the unsigned subtraction from going below zero, and the age check keeps an empty
// history from a modulo by 0.
int16_t ProcessHistory::StateBack(size_t age) const {
    if (age >= states_.size()) return kNotCreatedYet;
    return states_[(position_ + kHistoryLength - 1 - age) % kHistoryLength % states_.size()];
}

int32_t ProcessHistory::CpuBack(size_t age) const {
    if (age >= cpu_.size()) return 0;
    return cpu_[(position_ + kHistoryLength - 1 - age) % kHistoryLength % cpu_.size()];
}

// Turns a running total into a rate and stores it once for each second passed, so that one entry
// stays one second whatever the interval. A total that rose by 90 ticks in 3 seconds adds three
// entries of 30.
void TakeSamples(ProcessHistory& history, int16_t state, int32_t totalTicks, int elapsedSeconds) {
    const int seconds = std::max(elapsedSeconds, 1);
    // A negative lastTotal means no sample was taken yet. Taking the present total as the base
    // makes the first rate 0; otherwise all the time used before the viewer opened would show as
    // one peak.
    if (history.lastTotal < 0) history.lastTotal = totalTicks;
    // A total that went down counts as 0, never as a negative rate.
    const int32_t cpu = std::max(totalTicks - history.lastTotal, 0) / seconds;
    for (int i = 0; i < seconds; ++i) history.Add(state, cpu);
    history.lastCpu = cpu;
    history.lastState = state;
    history.lastTotal = totalTicks;
}

// The list -------------------------------------------------------------------------------------

ProcessListPane::ProcessListPane(ContainerPane* parent) : RowListPane(parent) {
    // Sampling at once creates the rows and lays them out before the list is first drawn.
    UpdateProcessViewer(Sampling::Now);
}

void ProcessListPane::SetSpeed(int speed) {
    // Higher speeds mean shorter intervals, and the clamp keeps the interval from 1 to 3 seconds
    // for any input.
    intervalSeconds_ = kSlowestSeconds - std::clamp(speed, 0, kSlowestSeconds - 1);
}

// Null for a number below 1 or beyond the rows made so far; AddRows may lag behind ProcessCount
// until the next sampling.
ProcessTimelinePane* ProcessListPane::GetTimeline(int process) const {
    if (process < 1 || static_cast<size_t>(process) > rows_.size()) return nullptr;
    return rows_[static_cast<size_t>(process - 1)].timeline;
}

CpuUsagePane* ProcessListPane::GetMeter(int process) const {
    if (process < 1 || static_cast<size_t>(process) > rows_.size()) return nullptr;
    return rows_[static_cast<size_t>(process - 1)].meter;
}

const ProcessHistory* ProcessListPane::History(int process) const {
    const ProcessTimelinePane* timeline = GetTimeline(process);
    return timeline != nullptr ? &timeline->History() : nullptr;
}

int32_t ProcessListPane::GraphWidth() const {
    // What the left margin and the meter leave over, but at least kLeftMargin, so a very narrow
    // list never gives a zero or negative width.
    return std::max(GetWidth() - kLeftMargin - kMeterWidth, kLeftMargin);
}

// Rows are only ever appended, which keeps row n - 1 tied to process n. A process that ends keeps
// its row and its history.
void ProcessListPane::AddRows() {
    while (rows_.size() < static_cast<size_t>(ProcessCount)) {
        const int process = static_cast<int>(rows_.size()) + 1;
        rows_.push_back({new ProcessTimelinePane(this, process), new CpuUsagePane(this, process)});
    }
}

void ProcessListPane::UpdateProcessViewer(Sampling sampling) {
    const bool force = sampling == Sampling::Now;
    const uint32_t now = toolbox::TickCount();
    // Unsigned subtraction gives the right span even when the tick counter wraps around between
    // two updates.
    const uint32_t passed = now - lastUpdate_;
    if (!force && passed <= static_cast<uint32_t>(intervalSeconds_ * kTicksPerSecond)) return;
    // A forced update counts as one second however long ago the last was. A due one rounds down to
    // whole seconds: with an interval of 3, the first update comes at 181 ticks and counts as 3.
    const int elapsed = force ? 1 : std::max(static_cast<int>(passed / kTicksPerSecond), 1);
    lastUpdate_ = now;
    ++updates_;
    AddRows();
    totalCpu_ = 0;
    for (int process = 1; process <= static_cast<int>(rows_.size()); ++process) {
        ProcessRow& row = rows_[static_cast<size_t>(process - 1)];
        ProcessHistory& history = row.timeline->History();
        row.timeline->AdvanceGrid(elapsed);
        const int16_t state = StateOf(process);
        // A process that isn't live gets no new samples, so its drawn history stays as it was. Its
        // lastCpu must still go to 0, since the meter is set from it below.
        if (FindLiveProcess(process) == nullptr || state < 0) {
            history.lastState = state;
            history.lastCpu = 0;
            continue;
        }
        int32_t recent = kPeekRecentTicks;
        TakeSamples(history, state, GetProcessTime(process, recent), elapsed);
        totalCpu_ += history.lastCpu;
    }
    // A second loop, because the meters scale to totalCpu_, which is complete only after every row
    // has been sampled.
    for (const ProcessRow& row : rows_)
        row.meter->SetValue(row.timeline->History().lastCpu, totalCpu_);
    LayOut();
}

void ProcessListPane::UpdateContents(int32_t flag) {
    RowListPane::UpdateContents(flag);
    UpdateProcessViewer(Sampling::WhenDue);
}

// The graphs of an opened row lie in its detail part, in the second and third columns.
void ProcessListPane::LayOut() {
    const int32_t graphWidth = GraphWidth();
    for (int process = 1; process <= static_cast<int>(rows_.size()); ++process) {
        const ProcessRow& row = rows_[static_cast<size_t>(process - 1)];
        const bool expanded = row.timeline->History().expanded;
        const int32_t detailTop = ProcessTop(process) + kRowHeight;
        row.timeline->ResizeTo(graphWidth, kDetailHeight);
        row.timeline->MoveTo(kLeftMargin, detailTop);
        row.meter->ResizeTo(kMeterWidth, kDetailHeight);
        row.meter->MoveTo(kLeftMargin + graphWidth, detailTop);
        row.timeline->SetShown(expanded);
        row.meter->SetShown(expanded);
    }
    RowsChanged();
    // The top of the process after the last one is the height of the whole content. With three
    // rows, one of them open, that is kTitleHeight + 3 * kRowHeight + kDetailHeight.
    SetContentHeight(ProcessTop(static_cast<int>(rows_.size()) + 1), TellScroller::Yes);
    InvalidateAll(Redraw::Later);
}

// Adds up the heights of the rows before this one. Click, Draw and LayOut all take their positions
// from here, so a changed row height needs no other edit for them to agree.
int32_t ProcessListPane::ProcessTop(int process) const {
    int32_t top = kTitleHeight;
    for (int n = 1; n < process && static_cast<size_t>(n) <= rows_.size(); ++n) {
        const bool expanded = rows_[static_cast<size_t>(n - 1)].timeline->History().expanded;
        top += kRowHeight + (expanded ? kDetailHeight : 0);
    }
    return top;
}

int ProcessListPane::GetSelectedProcess() const {
    // A selected row of -1 becomes process 0, which ViewerCommandAllowed refuses.
    return GetSelectedRow() + 1;
}

void ProcessListPane::SelectProcess(int process) {
    SelectRow(process - 1);
}

RowListPane::RowView ProcessListPane::GetShownRow(int32_t row) {
    const int process = row + 1;
    // Null once the process has ended; the row then shows its number without a name, and 0
    // seconds.
    const ProcessRecord* record = FindLiveProcess(process);
    const ProcessHistory& history = HistoryAt(row);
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
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    ProcessHistory& history = HistoryAt(row);
    // The flag lives in the history, not in the pane, and LayOut is what makes the change visible.
    history.expanded = !history.expanded;
    LayOut();
}

void ProcessListPane::GetColumnTitles(std::string& first, std::string& second) {
    first = ExplorerText(explorer_text::kCategoryNames, 10);
    second.clear();
}

void ProcessListPane::Click(const PanePoint& point) {
    for (int process = 1; process <= static_cast<int>(rows_.size()); ++process) {
        const int32_t top = ProcessTop(process);
        // Only the header part of a row counts. A point in the detail part of an open row matches
        // no process and leaves the selection alone.
        if (point.GetV() < top || point.GetV() >= top + kRowHeight) continue;
        SelectProcess(process);
        // The cast gives null for a point that carries no click timing; such a click can still
        // toggle the row through the opener.
        const auto* timed = dynamic_cast<const TimedPoint*>(&point);
        // A single click toggles at h 0 to 23; from 24 on it takes a double click.
        if (point.GetH() < kOpenerWidth || (timed != nullptr && timed->IsDoubleClick()))
            ToggleRow(process - 1);
        return;
    }
}

void ProcessListPane::ObeyProcessCommand(int32_t command) {
    using namespace process_command;
    const int process = GetSelectedProcess();
    // Checked here again, so a command that comes in for a process that has ended in the meantime
    // does nothing.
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
    // Samples at once so that the effect of the command shows without waiting for the interval.
    UpdateProcessViewer(Sampling::Now);
}

// Drawing --------------------------------------------------------------------------------------

// The header rows; the graphs of opened rows are child panes and draw themselves.
void ProcessListPane::Draw(GdiPort& port) {
    const int32_t width = GetWidth();
    const int32_t v = GetScrollV();
    port.SetFillRole(27);
    port.FillArea(0, v, width, GetHeight());
    port.UseLookFont(kTextFontRole);
    for (int process = 1; process <= static_cast<int>(rows_.size()); ++process) {
        const int32_t top = ProcessTop(process);
        const ProcessHistory& history = HistoryAt(process - 1);
        // Counts every row as if it were open. A closed row just above the visible part may be
        // drawn needlessly, but a visible one is never skipped.
        if (top > v + GetHeight() || top + kRowHeight + kDetailHeight < v) continue;
        const RowView view = GetShownRow(process - 1);
        if (process == GetSelectedProcess()) {
            port.SetFillRGB(kSelectionColour);
            port.DrawFilledArea(kOpenerWidth, top, width - kOpenerWidth, kRowHeight);
        }
        port.SetPenRGB(kTextColour);
        // The opener is a box of 9 by 9 with its centre at (10, top + 8). The horizontal stroke is
        // there in both states, and the vertical one turns the minus into a plus for a closed row.
        port.FrameArea(6, top + 4, 9, 9);
        port.DrawLine(8, top + 8, 12, top + 8);
        if (!history.expanded) port.DrawLine(10, top + 6, 10, top + 10);
        port.SetColorRGB(FindLiveProcess(process) != nullptr ? kTextColour : kEndedTextColour);
        DrawLabel(port, view.first, text_align::kLeft, kOpenerWidth + 2, top, width / 2,
                  kRowHeight);
        DrawLabel(port, view.second, text_align::kRight, width / 2, top, width / 2 - 4, kRowHeight);
    }
    std::string first;
    std::string second;
    GetColumnTitles(first, second);
    port.SetFillRGB(0xE0E0E0);
    // Drawn last and at the scroll position rather than at 0, so the title stays at the top and
    // covers the rows that scroll under it.
    port.DrawFilledArea(0, v, width, kTitleHeight);
    port.SetColorRGB(kTextColour);
    DrawLabel(port, first, text_align::kLeft, 4, v, width - 4, kTitleHeight);
}

// The timeline ---------------------------------------------------------------------------------

ProcessTimelinePane::ProcessTimelinePane(ContainerPane* parent, int process)
    : Pane(parent, nullptr), process_(process) {
    // Hidden until LayOut shows it for an open row.
    SetShown(false);
}

// Both the state strip and the drag tip ask here, so the tip's text and the colour under the
// cursor agree. Pixels right of the newest sample, or older than the oldest, count as not created
// yet.
ProcessStateLabel ProcessTimelinePane::LabelAt(int32_t x) const {
    const int32_t age = NewestX() - x;
    const int16_t state = age >= 0 && static_cast<size_t>(age) < history_.Count()
                              ? history_.StateBack(static_cast<size_t>(age))
                              : kNotCreatedYet;
    return GetProcessStateLabel(state, process_);
}

void ProcessTimelinePane::Draw(GdiPort& port) {
    port.SetFillRGB(kGraphGround);
    port.FillArea(0, 0, GetWidth(), GetHeight());
    DrawGrid(port);
    DrawCpuLine(port);
    DrawStateStrip(port);
}

void ProcessTimelinePane::DrawGrid(GdiPort& port) {
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    port.SetPenRGB(kGridColour);
    port.SetPenWidth(1);
    for (int32_t y = kGridStep; y < height; y += kGridStep) port.DrawLine(0, y, width - 1, y);
    // The vertical lines start from the right edge and shift left by gridPhase_, which AdvanceGrid
    // gets the elapsed seconds for, so that the grid can move along with the graph.
    for (int32_t x = width - 1 - gridPhase_; x > 0; x -= kGridStep)
        port.DrawLine(x, 0, x, height - 1);
}

// Newest at the right, a pixel to a second; a whole processor reaches kGraphScale pixels.
void ProcessTimelinePane::DrawCpuLine(GdiPort& port) {
    const int32_t base = GetHeight() - kGraphBaseOffset;
    const int32_t newest = NewestX();
    // Y grows downwards, so use is subtracted from the base line: 30 ticks a second lie 15 pixels
    // above it, 60 lie 30 above. The multiplication comes first, as kGraphScale / kFullScaleTicks
    // would be 0 in integers.
    const auto levelAt = [&](size_t age) {
        return base - history_.CpuBack(age) * kGraphScale / kFullScaleTicks;
    };
    port.SetPenRGB(kCpuLineColour);
    port.SetPenWidth(1);
    int32_t previousY = levelAt(0);
    // Stops at the end of the history or at the left edge, whichever comes first. Each step joins
    // the point one pixel to the right to this one.
    for (size_t age = 1; age < history_.Count() && newest - static_cast<int32_t>(age) >= 0; ++age) {
        const int32_t x = newest - static_cast<int32_t>(age);
        const int32_t y = levelAt(age);
        port.DrawLine(x + 1, previousY, x, y);
        previousY = y;
    }
    // The stretch before the first sample is drawn flat on the base line. With the newest at 99
    // and 10 samples, the oldest is at 90 and the line runs from 0 to 90; an empty history gives a
    // line over the whole width.
    const int32_t oldestX = newest - static_cast<int32_t>(history_.Count()) + 1;
    if (oldestX > 0) port.DrawLine(0, base, oldestX, base);
}

// Each run of equal states is one bar, kStripWidth high, centred kStripOffset above the bottom.
void ProcessTimelinePane::DrawStateStrip(GdiPort& port) {
    const int32_t top = GetHeight() - kStripOffset - kStripWidth / 2;
    int32_t runEnd = NewestX();
    for (int32_t x = NewestX(); x >= 0; --x) {
        const WindowsColor colour = LabelAt(x).colour;
        // Goes on while the next pixel to the left has the same colour; at x 0 the bar is always
        // drawn, so the last run is not lost. With the newest at 99 and a change between 89 and
        // 90, the first bar starts at 90, is 10 wide, and leaves runEnd at 89.
        if (x > 0 && LabelAt(x - 1).colour == colour) continue;
        port.SetFillRGB(colour);
        port.FillArea(x, top, runEnd - x + 1, kStripWidth);
        runEnd = x - 1;
    }
}

void ProcessTimelinePane::Click(const PanePoint& point) {
    // Kept for MouseDragged, so that the tracker starts where the button went down and not where
    // the drag was noticed.
    clickH_ = point.GetH();
}

void ProcessTimelinePane::MouseDragged(const PanePoint& point) {
    ProcessHistoryTracker tracker(*this, clickH_, point.GetV());
    tracker.RunLoop();
}

// The tracker ----------------------------------------------------------------------------------

namespace {
constexpr int32_t kTipWidth = 200;
constexpr int32_t kTipHeight = 20;
constexpr int32_t kTipPadding = 4;
constexpr WindowsColor kCursorColour = 0x7D7D7D;
constexpr WindowsColor kTipGround = 0xE1FFFF;
}  // namespace

// The background buffer has the greatest size a tip can have; PlaceTip must keep to the same
// limits. The upper bound of the clamp is raised to kMinimumX for very narrow graphs, because
// std::clamp is undefined when its bounds are reversed.
ProcessHistoryTracker::ProcessHistoryTracker(ProcessTimelinePane& timeline, int32_t grabH,
                                             int32_t grabV)
    : MouseTracker(&timeline, grabH, grabV),
      timeline_(timeline),
      background_(kTipWidth, kTipHeight, 32),
      cursorX_(std::clamp(grabH, kMinimumX, std::max(timeline.NewestX(), kMinimumX))) {}

void ProcessHistoryTracker::Begin(GdiPort& port) {
    DrawFeedback(port, Feedback::Show);
}

void ProcessHistoryTracker::TrackTo(GdiPort& port, Pane* /*oldTarget*/, Pane* /*newTarget*/,
                                    int32_t dh, int32_t /*dv*/) {
    const int32_t moved =
        std::clamp(cursorX_ + dh, kMinimumX, std::max(timeline_.NewestX(), kMinimumX));
    // Without a change of pixel nothing is redrawn, which avoids flicker on vertical movement.
    if (moved == cursorX_) return;
    // Hiding has to come before cursorX_ changes: it draws the XOR line again at the old position
    // and restores the old tip rectangle.
    DrawFeedback(port, Feedback::Hide);
    cursorX_ = moved;
    DrawFeedback(port, Feedback::Show);
}

void ProcessHistoryTracker::End(GdiPort& port, Pane* /*target*/) {
    DrawFeedback(port, Feedback::Hide);
}

// Beside the cursor on its right, or on its left where the graph ends first.
void ProcessHistoryTracker::PlaceTip(GdiPort& port) {
    tipText_ = timeline_.LabelAt(cursorX_).text;
    port.SetFontName(Text255(kTipFace));
    port.SetFontSize(12);
    port.ClearStyle();
    const Text255 text(tipText_, TextEncoding::Mac);
    // Width and height are cut to the size of background_, so that all of what the tip covers fits
    // in the buffer.
    const auto width =
        std::min<int32_t>(static_cast<int32_t>(port.MeasureString(text)) + kTipPadding, kTipWidth);
    const int32_t height = std::min<int32_t>(port.GetLineHeight(), kTipHeight);
    int32_t left = cursorX_ + 2;
    // In a graph 300 wide with a tip of 80, a cursor at 250 would end the tip at 332, so it starts
    // at 169 and ends just left of the cursor. Where neither side has room, the tip starts at 0
    // and may lie under the cursor.
    if (left + width > timeline_.GetWidth()) left = cursorX_ - 1 - width;
    tipRect_ = RectShape(std::max(left, 0), 0, width, height);
}

// Showing keeps what the tip covers, draws the tip and then the cursor; hiding undoes the
// cursor and puts back what was kept, so the two undo each other exactly.
void ProcessHistoryTracker::DrawFeedback(GdiPort& port, Feedback feedback) {
    const RectShape kept(0, 0, tipRect_.GetWidth(), tipRect_.GetHeight());
    // A line drawn twice in XOR mode restores the pixels. The former transfer mode is put back so
    // that the drawing that follows isn't XORed as well.
    const auto drawCursor = [&] {
        const int16_t mode = port.SetTransferMode(port_mode::kXor);
        port.SetPenRGB(kCursorColour);
        port.SetPenWidth(1);
        port.DrawLine(cursorX_, 0, cursorX_, timeline_.GetHeight() - 1);
        port.SetTransferMode(mode);
    };
    if (feedback == Feedback::Hide) {
        // The reverse of the order when showing: the cursor went on last and may cross the tip, so
        // it comes off first.
        drawCursor();
        background_.CopyBits(kept, port, tipRect_, port_mode::kCopy);
        return;
    }
    // Replaces tipRect_, so the rectangle for the buffer is worked out again after it; the one at
    // the top belongs to the tip shown before.
    PlaceTip(port);
    const RectShape keep(0, 0, tipRect_.GetWidth(), tipRect_.GetHeight());
    port.CopyBits(tipRect_, background_, keep, port_mode::kCopy);
    port.SetFillRGB(kTipGround);
    port.SetFillPattern(port_pattern::kSolid);
    port.SetPenRGB(kTextColour);
    port.DrawFilledRect(tipRect_);
    port.SetColorRGB(kTextColour);
    port.DrawStringTruncated(Text255(tipText_, TextEncoding::Mac), text_align::kCentre,
                             text_align::kMiddle, tipRect_.GetLeft(), tipRect_.GetTop(),
                             tipRect_.GetWidth(), tipRect_.GetHeight(), BoxText::Wrapped);
    drawCursor();
}

// The meter ------------------------------------------------------------------------------------

CpuUsagePane::CpuUsagePane(ContainerPane* parent, int process)
    : Pane(parent, nullptr), process_(process) {
    SetShown(false);
}

// Only stores the values; the LayOut at the end of UpdateProcessViewer asks for the redraw.
void CpuUsagePane::SetValue(int32_t cpu, int32_t allCpu) {
    cpu_ = cpu;
    allCpu_ = allCpu;
}

// At least kFullScaleTicks, which also rules out a division by 0. A process using 30 ticks alone
// shows 50 %; one using 60 while all use 120 shows 50 % too.
int32_t CpuUsagePane::FullScale() const {
    return std::max(allCpu_, kFullScaleTicks);
}

int32_t CpuUsagePane::GetPercent() const {
    // Multiplied in 64 bits so that a large tick count can't overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{cpu_} * 100 / FullScale(), 0, 100));
}

void CpuUsagePane::Draw(GdiPort& port) {
    const int32_t height = GetHeight();
    port.SetFillRGB(kGraphGround);
    port.FillArea(0, 0, GetWidth(), height);
    // A pane 60 high leaves 41 / 4 = 10 levels above the text. Use of 30 out of 60 gives lit 5;
    // full use would give 10 and is held at 9, the top level. A pane too low for any level still
    // gets one.
    const int32_t levels = std::max((height - kMeterTextRoom + 1) / kLevelStep, 1);
    const int32_t lit =
        std::min(static_cast<int32_t>(int64_t{cpu_} * levels / FullScale()), levels - 1);
    // Age is counted in draws, not in time. When the peak runs out it falls to the present level
    // rather than to 0.
    if (peakAge_ > kPeakKeptDraws || lit > peak_) {
        peak_ = lit;
        peakAge_ = 0;
    }
    ++peakAge_;
    DrawLevels(port, levels, lit);
    port.SetFontSize(kMeterFontSize);
    port.SetColorRGB(kMeterLit);
    DrawLabel(port, std::to_string(GetPercent()) + " %", text_align::kCentre, 0,
              height - kMeterTextRoom + 2, GetWidth(), kMeterTextRoom - 4);
}

void CpuUsagePane::DrawLevels(GdiPort& port, int32_t levels, int32_t lit) {
    const int32_t middle = GetWidth() / 2;
    const auto drawLevel = [&](int32_t level, int32_t outer) {
        // Level 0 lies right above the text and each further level is kLevelStep higher; the two
        // strokes leave a gap around the middle.
        const int32_t y = GetHeight() - kMeterTextRoom - kLevelStep * level;
        port.DrawLine(middle - outer, y, middle - kBarInner, y);
        port.DrawLine(middle + kBarInner, y, middle + outer, y);
    };
    port.SetPenWidth(1);
    for (int32_t level = 0; level < levels; ++level) {
        // Without the test of cpu_ an idle process would light level 0, since lit is 0 then as
        // well.
        port.SetPenRGB(level <= lit && cpu_ > 0 ? kMeterLit : kGridColour);
        drawLevel(level, kBarOuter);
    }
    port.SetPenRGB(kMeterPeak);
    drawLevel(peak_, kBarOuter);
}

void CpuUsagePane::MouseEntered(const PanePoint& /*point*/) {
    // Only Idle starts a wait, so Done holds until the mouse has left the pane and come back.
    if (tip_ != TipState::Idle) return;
    tip_ = TipState::Waiting;
    const bool tipShowing = TheTipController != nullptr && TheTipController->GetTipFlag() == 0;
    // With the controller's tip flag at 0 the start is set back by the whole delay, so the next
    // UpdateContents shows this tip without a wait.
    hoverTick_ = toolbox::TickCount() - (tipShowing ? SystemServices::GetTipDelay() : 0);
}

void CpuUsagePane::MouseExited(const PanePoint& /*point*/) {
    tip_ = TipState::Idle;
}

void CpuUsagePane::Click(const PanePoint& /*point*/) {
    // Ends a wait that is still running, so no tip comes up after a press; MouseExited makes the
    // next one possible.
    tip_ = TipState::Done;
}

void CpuUsagePane::MouseDragged(const PanePoint& /*point*/) {
    tip_ = TipState::Done;
}

void CpuUsagePane::UpdateContents(int32_t flag) {
    Pane::UpdateContents(flag);
    // Both limits count from hoverTick_, which isn't set anew when the tip appears. With a delay
    // of 30 ticks the tip is shown at 30 and the state turns to Done at 300, not at 330.
    const uint32_t waited = toolbox::TickCount() - hoverTick_;
    const auto delay = static_cast<uint32_t>(SystemServices::GetTipDelay());
    if (tip_ == TipState::Waiting && waited >= delay) {
        tip_ = TipState::Shown;
        if (TheTipController != nullptr)
            TheTipController->ShowTip(Text255(kMeterTitle, TextEncoding::Mac), *this, nullptr);
    } else if (tip_ == TipState::Shown && waited >= delay * kTipKeptDelays) {
        tip_ = TipState::Done;
    }
}

// The palette -----------------------------------------------------------------------------------

ProcessViewerPalette::ProcessViewerPalette(FormController* owner, const String& areaName,
                                           PaletteAreaEvent* area)
    : FloatingPalette(owner, areaName, area) {
    SetActive(true);
    // Each pane is created with the one around it as its parent: the scroller in the palette, the
    // list in the scroller. SetContent then tells each container which child it is to show.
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
