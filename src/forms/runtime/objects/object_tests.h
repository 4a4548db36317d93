// Small questions that every part of the form runtime asks about form objects: which kind an
// object is, whether it receives a form event, whether it is a plug-in area, where it lies in its
// window, and how to read and write the variable it shows. Beside them, two lists that a form
// window keeps: the native controls of each page, shown and withdrawn as the page changes, and the
// splitter moves that wait for the end of the current event.
//
// Every test answers false, null or 0 for a null object handle. Nothing here yields, except
// SendPluginAreaEvent, which runs the package's code.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/runtime/events/form_event.h"
#include "foundation/classlib/base_object.h"
#include "language/values/value_cell.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/toolbox/controls.h"

namespace kz {

struct AreaEvent;

struct FieldArray;
enum class AreaEventKind;
struct FormWindow;
class RecordBuffer;

// True for an active object of display type 10 or 11.
bool IsPluginAreaObject(Handle object);

// Unmasked and During reach every object; every object but a form header receives every event; a
// form header receives those of its event mask, and a double click also through the bit of the
// click.
bool IsFormEventEnabled(Handle object, FormEvent event);

// The same test against the object's own mask, for a field, an active object or a form header;
// other kinds have an empty mask. When a double click passes by the click's bit, `effective`
// becomes the click, else the event asked.
bool IsObjectEventEnabled(Handle object, FormEvent event, FormEvent* effective = nullptr);

// The field (and table) that the language's go-to-area command names, until the form handles it;
// 0 for none.
struct GotoFieldRequest {
    int16_t field = 0;
    int16_t table = 0;
};
inline GotoFieldRequest PendingGotoField;

// True when the number differs from the field of the pending go-to request.
bool IsNotGotoField(int16_t field);

// The last plug-in area (display type 10) of the chain whose rectangle, moved by minus the
// offsets, holds the point; null when none, or when the point lies outside the clip.
Handle FindPluginAreaAt(Handle chain, int16_t offsetH, int16_t offsetV, Point point);

// The scroll bar of a text field or text variable area, or the control of an active object (a
// scrollable area's scroll bar, a hierarchical list's pane); null when none.
ControlHandle ObjectScrollBar(Handle object);
void SetObjectScrollBar(Handle object, ControlHandle control);

// Posts a key-down of the character with the modifiers.
void PostKeyEvent(uint8_t character, uint16_t modifiers);

// Hands the area the event of that kind through the plug-in host, as an inside-plug-in call. When
// the package asked for a redraw meanwhile, the current form window's values are redrawn; else
// the window's record is refreshed from its own subtable path. Yields.
void SendPluginAreaEvent(Handle area, AreaEventKind kind);

// Sends the area of the window the event with that message, drawn in the window's scrolled form
// area, as SendPluginAreaEvent does; answers what the routine left in the message. Yields.
int32_t SendAreaEventInWindow(Handle area, int16_t what, int32_t message, const FormWindow& window);
// The same with the whole event given: its time and modifiers too. Yields.
int32_t SendAreaEventInWindow(Handle area, const AreaEvent& event, const FormWindow& window);

// Which of its edges places an object in a band of a list form.
enum class BandEdge : bool { Top, Bottom };
// What IsInListDetail answers for an object below the detail band.
enum class BelowDetail : bool { Outside, Inside };

// An object together with the form window that shows it, or with none.
class FormObjectRef : public BaseObject {
public:
    FormObjectRef(Handle object, FormWindow* window) : object_(object), window_(window) {}

    Handle Object() const { return object_; }
    FormWindow* Window() const { return window_; }

    // Where the object is in form coordinates: a hidden object keeps its rectangle 10000 pixels up
    // and left, which these undo and redo.
    Rect GetRect() const;
    void SetRect(const Rect& rect);
    // In the window: moved by the scroll offsets, or for a list window by the band it belongs to.
    Rect GetWindowRect() const;
    // What must be redrawn for it: grown for custom looks, default buttons and scroll bars.
    Rect GetUpdateRect() const;
    void Invalidate() const;

    bool IsInListHeader(BandEdge edge) const;
    bool IsInListDetail(BandEdge edge, BelowDetail below) const;
    // Whether its top lies in the band below the detail that the list draws at the bottom of its
    // rows' area, under the last row shown; where that band is drawn in the window.
    bool IsInListBottomBand() const;
    Rect ListBottomBandArea() const;

    // Converts the value into the variable's type and stores it; an interpreted structure takes
    // the value as it is when there is no conversion. The value is consumed.
    void SetValue(OwnedValue value) const;
    // A real as is, an integer or longint, an array's selected element number; 0 otherwise.
    double GetNumber() const;
    void SetLong(int32_t value) const;
    bool HasCustomLook() const;
    // The field of a field object with the fields and record of the table it shows: a related
    // table's current record, the included-list row being entered, or the window's own record.
    bool GetFieldRef(const FieldArray*& fields, int16_t& field, RecordBuffer*& record) const;

private:
    Handle object_;
    FormWindow* window_;
};

// The native controls that belong to the pages of a form window, sorted by control.
struct PageControl {
    ControlHandle control = nullptr;
    int16_t page = 0;
    bool withdrawn = false;
};
struct PageControlList {
    std::vector<PageControl> controls;
};

void AddPageControl(FormWindow& window, ControlHandle control, int16_t page);
bool IsPageControl(const FormWindow& window, ControlHandle control);
void DisposePageControls(FormWindow& window);
// Draws the page's controls that are not withdrawn.
void DrawPageControls(FormWindow& window, int16_t page);
// Withdraws the visible controls of other pages and gives back the withdrawn ones of this page.
void ShowPageControls(FormWindow& window, int16_t page);

// A splitter's move that drawing noted, applied at the end of the event.
struct SplitterMove {
    Handle object = nullptr;
    int32_t value = 0;
};
struct SplitterMoves {
    std::vector<SplitterMove> moves;
};

void NoteSplitterMove(FormWindow& window, Handle object, int32_t value);
// From the last noted to the first, moves the objects for every move whose low word is not 0, and
// forgets them all.
void ApplySplitterMoves(FormWindow& window);

}  // namespace kz
