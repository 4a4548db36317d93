// The forms' share of a process record.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/list_display_state.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct ListValueCache;
class RecordBuffer;

// A rectangle that holds every coordinate the forms use.
constexpr Rect kWholePlane{-32767, -32767, 32767, 32767};

struct FormWindow;

// What the process's last drag of a form object started from, as the language asks for it.
struct FormDragRecord {
    int16_t state = 0;
    int32_t words[2] = {};  // cleared at the start of a drag
    int32_t marker = -1;    // -1 at the start of a drag
    Handle sourceObject = nullptr;
    int32_t spare = 0;
    int32_t sourceRow = -1;  // -1 none
    int16_t sourceProcess = 0;
    FormWindow* sourceWindow = nullptr;
    PString31 sourceVariable;  // an active object's variable
    bool interprocess = false;
    int16_t sourceField = 0;  // a field object's field and table
    int16_t sourceTable = 0;
};

struct FormProcessState {
    // In the port's coordinates: all form drawing is clipped to it. A list that draws its rows
    // one band at a time narrows it to the band.
    Rect drawRect = kWholePlane;
    // Set while buttons are left out of what the process draws.
    bool suppressButtons = false;
    // Another process called this one: its front form window runs its outside-call event at the
    // next idle pass.
    bool outsideCallRequested = false;

    // The form window whose event is being handled, or whose loop is waiting for one.
    FormWindow* currentFormWindow = nullptr;
    // Set while a form event is handled: the commands that act on the running form need it.
    bool inFormEvent = false;
    // Set while a command shows a form (as a dialog, a selection, a drawn or a printed record) and
    // while the web server shows one: the printing of a record's detail then counts as entering it.
    bool showingFormForCommand = false;
    // The field that a method rejected the value of, for the entry to return to (0 for none).
    int16_t rejectedField = 0;
    int16_t rejectedTable = 0;
    // The output list the process draws: its bands, row height and scroll.
    ListDisplayState list;
    ListDisplayState savedGeometry;  // see SaveListGeometry
    // The process window's content less its two scroll bars.
    Rect listArea;
    // Set while the header's or a row's display events run.
    bool listEventsRunning = false;
    // The cache that the redraw in progress records into or replays from; not owned.
    ListValueCache* listValueCache = nullptr;
    FormDragRecord drag;

    // Set while a form runs as a dialog whose variables keep the values given before it opened.
    bool keepFormVariables = false;
    // The tables that the process's open form windows show; a window adds its table at open and
    // takes it out at close only when it was the one that added it.
    std::bitset<256> tablesShownInForms;

    // By display level, 1 to 31 (slot 0 unused): the record that the form at that level shows,
    // and the record stamps of every table when the level began.
    std::array<RecordBuffer*, 32> displayRecords{};
    std::array<std::optional<std::vector<uint32_t>>, 33> stampSnapshots;

    // Set while a plug-in area's package is being called, and when it asked, from inside that
    // call, for the form's values to be redrawn.
    bool insidePluginCall = false;
    bool redrawRequested = false;
    // What the methods of the form event that runs answered; 3 refuses the window's ending.
    int32_t eventAnswer = 0;
};

// The share of the running process.
FormProcessState& CurrentFormState();

}  // namespace kz
