// The thermometer that a process shows during a long operation. Each process has at most one, which
// nested operations share. Without a desktop nothing is shown.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

// Set when the user stops an operation, as with the thermometer's Stop button. Each process has its
// own, which an operation clears before it begins.
extern bool UserInterrupt;

// Plug-ins see these numbers. Some, not all named here, choose the title of an operation that
// brings none.
enum class ProgressKind : uint8_t {
    InFront = 0,
    InBackground = 1,
    PrintingReport = 10,
    MeasuringReport = 15,
    WritingReport = 19,
};

using ProgressFlags = uint32_t;
constexpr ProgressFlags kProgressAtBottomRight = 0x01;
constexpr ProgressFlags kProgressBehindAll = 0x02;
// Redraws by the clock, for an operation whose value does not rise steadily.
constexpr ProgressFlags kProgressTimed = 0x04;
constexpr ProgressFlags kProgressCannotStop = 0x08;
constexpr ProgressFlags kProgressHasTemporaryTitle = 0x10;
constexpr ProgressFlags kProgressAtEveryStep = 0x20;
// Appears only once a second has passed.
constexpr ProgressFlags kProgressDelayed = 0x40;

constexpr int32_t kDefaultProgressLook = 255;
constexpr int32_t kKeepProgressTotal = -1;

// They nest: an inner one takes over the thermometer of the outer. An empty title stands for that
// of the kind. Only a plug-in's routine reads `look`.
void BeginProgress(PStringView title, ProgressKind kind, ProgressFlags flags,
                   int32_t look = kDefaultProgressLook);
void BeginProgressDefault(PStringView title, ProgressKind kind = ProgressKind::InFront);
// Cheap enough for every record: it redraws four to six times a second. Can yield.
void UpdateProgress(int32_t current, int32_t total = kKeepProgressTotal);
// The same without a new value.
void KeepProgressAlive();
void EndProgress();

PString255 DefaultProgressTitle(ProgressKind kind);

// Begun and not ended, in all processes.
inline int16_t OpenProgressCount = 0;

// The structure's interface look. With 0 the value is shown as a number instead of a bar.
inline int16_t ThermometerLook = 1;

// For the running process.
void SetProgressMessagesOff(bool off);
// Where its next thermometer appears; empty for the usual place.
void SetProgressRect(const Rect& rect);

}  // namespace kz
