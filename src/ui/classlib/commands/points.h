// The class library's points: positions in pane coordinates (32-bit, y growing downwards), and a
// mouse position with the time of its event.
//
// The platform's own Point (16-bit, vertical first) is the Toolbox's; this one is the value that
// panes and trackers pass around, hence its own name.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class PanePoint : public BaseObject {
public:
    PanePoint() = default;
    PanePoint(int32_t h, int32_t v) : h_(h), v_(v) {}
    PanePoint(const PanePoint& other) = default;
    PanePoint& operator=(const PanePoint& other) = default;

    int32_t GetH() const { return h_; }
    int32_t GetV() const { return v_; }
    virtual void SetH(int32_t h) { h_ = h; }
    virtual void SetV(int32_t v) { v_ = v; }
    virtual void Set(int32_t h, int32_t v) {
        h_ = h;
        v_ = v;
    }
    virtual void Offset(int32_t dh, int32_t dv) {
        h_ += dh;
        v_ += dv;
    }
    bool Equal(const PanePoint& other) const { return h_ == other.h_ && v_ == other.v_; }

private:
    int32_t h_ = 0;
    int32_t v_ = 0;
};

class TimedPoint final : public PanePoint {
public:
    TimedPoint() = default;
    TimedPoint(int32_t h, int32_t v, int32_t tick) : PanePoint(h, v), tick_(tick) {}

    // In ticks, sixtieths of a second.
    int32_t GetTick() const { return tick_; }
    void SetTick(int32_t tick) { tick_ = tick; }

    // Less than 3 pixels from the last recorded click in both directions, and sooner after it than
    // the double-click interval.
    bool IsDoubleClick() const;
    // The system's running click count when IsDoubleClick holds, else 0.
    int16_t GetClickCount() const;
    bool IsSecondClick() const { return IsDoubleClick() && GetClickCount() > 0; }
    bool IsThirdClick() const { return IsDoubleClick() && GetClickCount() > 1; }
    bool IsFourthClick() const { return IsDoubleClick() && GetClickCount() > 2; }

private:
    int32_t tick_ = 0;
};

}  // namespace kz
