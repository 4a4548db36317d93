// The process viewer: every process with its state and running time and, for an opened one, a
// timeline of its states and processor use over the last minutes and a meter of its share of the
// processor now. The runtime explorer places it in its area "vZoneScript" and sends it the
// process commands of its buttons.
//
// Samples are taken once a second, gathered at each update (every 1 to 3 seconds, as the speed
// setting says): one state and one processor figure (ticks of running time in that second) per
// process, at most kHistoryLength of each, as a ring. Graphs draw only at updates.
//
// Process commands can yield (aborting waits for the process); nothing else here does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debugger/window/row_list_pane.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/events/mouse_tracker.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

// The process commands of the explorer's buttons, in the order of the buttons.
namespace process_command {
constexpr int32_t kPause = 27;
constexpr int32_t kResume = 28;
constexpr int32_t kTrace = 29;
constexpr int32_t kHide = 30;
constexpr int32_t kShow = 31;
constexpr int32_t kBringToFront = 32;
constexpr int32_t kAbort = 33;
}  // namespace process_command

// Whether the command may be given to that process (numbers from 1): never to the running
// process or an ended one; pause, resume and abort only to a process that the application
// started; trace to none of the engine's own, nor while compiled code runs; hide neither to the
// first process nor the user process, show not to the user process; bring to front to any.
bool ViewerCommandAllowed(int32_t command, int process);

// The label of a state as the viewer shows it, and the colour of its samples.
struct ProcessStateLabel {
    std::string text;
    uint32_t colour = 0;  // 0x00BBGGRR
};
ProcessStateLabel GetProcessStateLabel(int16_t state, int process);

constexpr size_t kHistoryLength = 1024;
// The state that a sample has before the process existed.
constexpr int16_t kNotCreatedYet = 7;

// What the viewer has seen of one process: samples as a ring, the newest at `position`.
class ProcessHistory {
public:
    void Add(int16_t state, int32_t cpu);
    size_t Count() const { return states_.size(); }
    // From 0, the newest; past the count a sample of kNotCreatedYet.
    int16_t StateBack(size_t age) const;
    int32_t CpuBack(size_t age) const;

    int32_t lastTotal = -1;
    int32_t lastCpu = 0;
    int16_t lastState = 0;
    bool expanded = false;

private:
    std::vector<int16_t> states_;
    std::vector<int32_t> cpu_;
    size_t position_ = 0;  // where the next sample goes
};

// One sample a second for the seconds that passed, each with the processor use of the whole
// time: what a process ran in that time, spread evenly.
void TakeSamples(ProcessHistory& history, int16_t state, int32_t totalTicks, int elapsedSeconds);

// The timeline of one process in its opened row: a grid that scrolls with time, the processor
// line above a strip of states, the newest sample kNowMargin pixels from the right edge and one
// pixel to a second. It keeps the process's samples. A drag shows the state of the sample under
// the cursor in a tip.
class ProcessTimelinePane final : public Pane {
public:
    static constexpr int32_t kNowMargin = 9;

    // `process` counts from 1.
    ProcessTimelinePane(ContainerPane* parent, int process);

    ProcessHistory& History() { return history_; }
    const ProcessHistory& History() const { return history_; }
    // The grid moves on by the seconds of an update.
    void AdvanceGrid(int seconds) { gridPhase_ = (gridPhase_ + seconds) % kGridStep; }
    // The label of the sample drawn at x; kNotCreatedYet's left of the oldest.
    ProcessStateLabel LabelAt(int32_t x) const;
    // Where the cursor of a drag may go: from 0 to the newest sample.
    int32_t NewestX() const { return GetWidth() - kNowMargin; }

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    // Follows the mouse until the button goes up. Does not yield.
    void MouseDragged(const PanePoint& point) override;

private:
    static constexpr int32_t kGridStep = 6;

    void DrawGrid(GdiPort& port);
    void DrawCpuLine(GdiPort& port);
    void DrawStateStrip(GdiPort& port);

    int process_;
    ProcessHistory history_;
    int32_t gridPhase_ = 0;
    int32_t clickH_ = 0;
};

// The cursor and tip of a drag in a timeline. The cursor line is drawn in exclusive or, the tip
// over the graph's top beside it, and what the tip covered is kept aside and put back as the
// cursor moves. The cursor stays between kMinimumX and the newest sample.
class ProcessHistoryTracker final : public MouseTracker {
public:
    static constexpr int32_t kMinimumX = 6;

    ProcessHistoryTracker(ProcessTimelinePane& timeline, int32_t grabH, int32_t grabV);

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;
    void DrawFeedback(GdiPort& port, Feedback feedback) override;

    int32_t GetCursorX() const { return cursorX_; }
    // What the tip shows and where, in the timeline's coordinates.
    const std::string& GetTipText() const { return tipText_; }
    const RectShape& GetTipRect() const { return tipRect_; }

private:
    void PlaceTip(GdiPort& port);

    ProcessTimelinePane& timeline_;
    DibSectionPort background_;
    int32_t cursorX_;
    std::string tipText_;
    RectShape tipRect_;
};

// The meter of a process's share of the processor now: levels of two bars, lit up to the share,
// with a mark at the recent peak and the percentage below. Resting the mouse on it shows its title
// in a tip.
class CpuUsagePane final : public Pane {
public:
    enum class TipState : uint8_t { Idle, Waiting, Shown, Done };

    CpuUsagePane(ContainerPane* parent, int process);

    // Ticks per second of the process and of all processes.
    void SetValue(int32_t cpu, int32_t allCpu);
    // Of the full scale, which is the processes' sum and at least a whole processor.
    int32_t GetPercent() const;
    TipState GetTipState() const { return tip_; }

    void Draw(GdiPort& port) override;
    void MouseEntered(const PanePoint& point) override;
    void MouseExited(const PanePoint& point) override;
    void Click(const PanePoint& point) override;
    void MouseDragged(const PanePoint& point) override;
    // The tip's wait and its end.
    void UpdateContents(int32_t flag) override;

private:
    int32_t FullScale() const;
    void DrawLevels(GdiPort& port, int32_t levels, int32_t lit);

    int process_;
    int32_t cpu_ = 0;
    int32_t allCpu_ = 0;
    int32_t peak_ = 0;
    int32_t peakAge_ = 0;
    TipState tip_ = TipState::Idle;
    uint32_t hoverTick_ = 0;
};

class ProcessListPane final : public RowListPane {
public:
    static constexpr int16_t kDetailHeight = 50;

    explicit ProcessListPane(ContainerPane* parent);

    // Takes the samples of the seconds since the last update when the interval has passed, or at
    // once as one second's.
    enum class Sampling : uint8_t { WhenDue, Now };
    void UpdateProcessViewer(Sampling sampling);
    void UpdateContents(int32_t flag) override;
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;

    // The speed setting 0 to 2: updates every 3 - speed seconds.
    void SetSpeed(int speed);
    // Numbers from 1; 0 for none.
    int GetSelectedProcess() const;
    void SelectProcess(int process);
    void ObeyProcessCommand(int32_t command);
    const ProcessHistory* History(int process) const;
    // The graphs of a process's opened row; null for a number without a row.
    ProcessTimelinePane* GetTimeline(int process) const;
    CpuUsagePane* GetMeter(int process) const;
    int32_t CountUpdates() const { return updates_; }

protected:
    int32_t CountShownRows() override { return static_cast<int32_t>(rows_.size()); }
    RowView GetShownRow(int32_t row) override;
    void ToggleRow(int32_t row) override;
    void OpenRow(int32_t row, Column) override { ToggleRow(row); }
    void GetColumnTitles(std::string& first, std::string& second) override;

private:
    struct ProcessRow {
        ProcessTimelinePane* timeline;  // owned by the list as its child panes
        CpuUsagePane* meter;
    };

    int32_t ProcessTop(int process) const;
    int32_t GraphWidth() const;
    void AddRows();
    void LayOut();
    ProcessHistory& HistoryAt(int32_t row) {
        return rows_[static_cast<size_t>(row)].timeline->History();
    }

    std::vector<ProcessRow> rows_;
    uint32_t lastUpdate_ = 0;
    int intervalSeconds_ = 2;
    int32_t totalCpu_ = 0;
    int32_t updates_ = 0;
};

// The palette that the explorer's area holds: the list, at the area's size.
class ProcessViewerPalette final : public FloatingPalette {
public:
    ProcessViewerPalette(FormController* owner, const String& areaName, PaletteAreaEvent* area);
    ProcessListPane* GetList() const { return list_; }
    void ResizeTo(int32_t width, int32_t height) override;

private:
    ProcessListPane* list_ = nullptr;
};

}  // namespace kz
