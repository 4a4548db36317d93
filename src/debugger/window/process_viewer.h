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

// Whether the command may be given to that process (numbers from 1).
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

class ProcessListPane final : public RowListPane {
public:
    static constexpr int16_t kDetailHeight = 50;

    explicit ProcessListPane(ContainerPane* parent);

    // Takes the samples of the seconds since the last update, when the interval has passed.
    void UpdateProcessViewer(bool force);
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
    int32_t CountUpdates() const { return updates_; }

protected:
    int32_t CountShownRows() override { return static_cast<int32_t>(histories_.size()); }
    RowView GetShownRow(int32_t row) override;
    void ToggleRow(int32_t row) override;
    void OpenRow(int32_t row, Column) override { ToggleRow(row); }
    void GetColumnTitles(std::string& first, std::string& second) override;

private:
    int32_t ProcessTop(int process) const;
    void DrawTimeline(GdiPort& port, const ProcessHistory& history, int process, int32_t left,
                      int32_t top, int32_t width);
    void DrawMeter(GdiPort& port, const ProcessHistory& history, int32_t left, int32_t top,
                   int32_t width);
    void LayOut();

    std::vector<ProcessHistory> histories_;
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
