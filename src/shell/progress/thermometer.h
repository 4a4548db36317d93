// The object behind a process's thermometer. The base keeps the values and decides when a redraw
// is due; ThermometerWindow shows them, in a routine from outside or in a window of its own.
//
// Redraws adapt to the speed of the operation: the number of steps between two redraws grows or
// shrinks until they come every kShortestRedrawTicks to kLongestRedrawTicks.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/classlib/base_object.h"
#include "platform/toolbox/windows.h"
#include "shell/progress.h"
#include "shell/progress/progress_routine.h"

namespace kz {

constexpr uint32_t kShortestRedrawTicks = 10;
constexpr uint32_t kLongestRedrawTicks = 16;
// For a thermometer that redraws by the clock.
constexpr int32_t kTimedRedrawTicks = 13;
constexpr int32_t kDelayedThermometerTicks = 60;

class ThermometerBase : public BaseObject {
public:
    ThermometerBase(PStringView title, ProgressKind kind, ProgressFlags flags);

    // Shows the values.
    virtual void Update() {}
    // For an inner operation, which brings its own title. The delay of the first stays.
    virtual void Restart(PStringView title, ProgressKind kind, ProgressFlags flags);
    virtual void SetTemporaryTitle(PStringView title);
    virtual void RestoreTitle();

    // Stores the values unless `store` is false, and redraws when that is due. Does not yield.
    void Advance(int32_t current, int32_t total, bool store = true);
    // Whether a redraw is due now. When it is, the next one is planned.
    bool ProgressIsDue();

    const PString255& Title() const { return title_; }
    ProgressFlags Flags() const { return flags_; }
    int32_t Current() const { return current_; }
    int32_t Total() const { return total_; }

protected:
    ProgressFlags flags_;
    ProgressKind kind_;
    int32_t current_ = 0;
    int32_t total_ = 0;
    PString255 title_;
    bool restarted_ = false;

private:
    std::optional<uint32_t> lastRedraw_;
    int32_t step_ = 31;
    int32_t nextRedraw_ = 0;
    std::optional<PString255> savedTitle_;
};

class ThermometerWindow final : public ThermometerBase {
public:
    // Shows itself at once unless kProgressDelayed says to wait.
    ThermometerWindow(PStringView title, ProgressKind kind, ProgressFlags flags, int32_t look);
    // Closes the display, and keeps the window's place for the process's next thermometer.
    ~ThermometerWindow() override;

    // Can yield.
    void Update() override;
    void Restart(PStringView title, ProgressKind kind, ProgressFlags flags) override;
    void SetTemporaryTitle(PStringView title) override;
    void RestoreTitle() override;

    // Null while the window is not shown, or a routine from outside shows the values.
    WindowPtr Window() const { return window_; }
    // Where the Stop button lies in the window, while the window is shown.
    Rect StopButton() const { return stop_; }

private:
    void Show();
    void Close();
    void BuildWindow();
    // Whether a routine from outside took the message. It may stop the operation.
    bool Send(EventRecord& event);
    bool SendMessage(EventKind message);
    void Invalidate();
    void Draw();
    void HandleEvent(EventRecord& event);
    void PressStop();

    int32_t look_;
    uint32_t created_;
    bool shown_ = false;
    ProgressHandler handler_;
    Ref32<WindowRecord> routineWindow_{};
    WindowPtr window_ = nullptr;
    Rect bar_;
    Rect stop_;
};

}  // namespace kz
