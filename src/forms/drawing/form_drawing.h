// Drawing a chain of form objects into the current port, and the small services over chains that
// the form windows, dialogs, the record list and printing share.
//
// Every object's rectangle is moved by DrawOffsetH and DrawOffsetV before it is drawn or tested,
// so that a caller can place the form anywhere in the port, and all drawing is clipped to the
// running process's drawing rectangle. Drawing leaves the port's clip, pen and colours as it found
// them (black on white, normal pen), and the font at font 1, 12 points, plain. Nothing here yields
// or fails.
#pragma once

#include <cstdint>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/form_object.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/scope_guard.h"

namespace kz {

struct FieldArray;
struct FormWindow;
class RecordBuffer;

// Where the chain sits in the port: added to every object's stored rectangle. Normally the
// negated scroll position of the window being drawn, a row's origin while a list row draws.
// Whoever changes the offsets for a call puts them back with a ScopedDrawOffset.
inline int16_t DrawOffsetH = 0;
inline int16_t DrawOffsetV = 0;

// Gives both offsets other values until the scope ends. Without arguments it keeps them as they
// are, so that the scope may change them freely and still leave them as it found them.
class [[nodiscard]] ScopedDrawOffset {
public:
    ScopedDrawOffset() : ScopedDrawOffset(DrawOffsetH, DrawOffsetV) {}
    ScopedDrawOffset(int16_t h, int16_t v) : h_(DrawOffsetH, h), v_(DrawOffsetV, v) {}
    // The window's scroll position, negated.
    explicit ScopedDrawOffset(const FormWindow& window);

private:
    ScopedValue<int16_t> h_;
    ScopedValue<int16_t> v_;
};

// The band under a text, a scrollable area or an included list that holds its horizontal scroll
// bar.
constexpr int kBottomBand = 16;

// In layout drawing fields show no values, variables are empty framed areas and included lists
// are left out.
enum class FormValues : bool { Layout, Shown };
enum class ListPlaceholders : bool { Hidden, Shown };

// `table` is the form's table and `record` its record, either may be null. The window, when
// given, supplies the look of the background and the object that has the focus.
void DrawFormObjects(const FieldArray* table, const RecordBuffer* record, Handle chain,
                     FormValues values, ListPlaceholders placeholders, const FormWindow* window,
                     ExternalAreas externalAreas);

// The same loop over prepared values of `fields`, as a list of several records shows them: no
// look background, only objects that overlap the clip, fields from their prepared values and
// variables without focus (both only with values), lines always, included lists with their
// placeholder only with values.
void DrawFormObjectsPlain(const FieldArray& fields, const PreparedFieldValues& values, Handle chain,
                          FormValues valuesShown);

// The record list's loop: the background takes the look of the chain's first object when that is
// a header, fields and lines are drawn whatever they meet, included lists always show their
// placeholder, and in layout drawing an invisible button without a border is left out.
void DrawListFormObjects(const FieldArray* table, const RecordBuffer* record, Handle chain,
                         FormValues values);

// The chain to draw for a page. For a page above 0 the background page is linked in front of it;
// for page 0 that link is cut again. Anything but a header is answered as it is.
Handle GetPageObjects(Handle headerOrChain, int page);

Rect GetFormObjectRect(Handle object);
// The largest right (bottom) edge of the chain's objects, at least 1.
int GetObjectsMaxRight(Handle chain);
int GetObjectsMaxBottom(Handle chain);

// The first match, through pages 0 to the last for a header; null when none. Names are compared as
// the language compares them.
Handle FindObjectByName(Handle headerOrChain, PStringView name);
Handle FindActiveObjectByVariable(Handle headerOrChain, PStringView variableName);

// 0 for the kinds that have none.
int32_t GetObjectBorderStyle(const FormObject& object);

// Whether the rectangle touches the bounds, edges included; an empty one never does, except a
// line, which is first given one pixel across.
bool ObjectIntersects(const Rect& bounds, const Rect& rect, FormObjectKind kind);

enum class HighlightState : bool { Off, On };
enum class HighlightErase : bool { No, Yes };
// On swaps the area's own colours for the system's selection colours, off swaps them back. With
// erase, turning off erases the area and turning on does nothing.
void HighlightRectNative(const Rect& rect, HighlightState state, HighlightErase erase);
// Before the text of a selected row is drawn over its erased place: the place takes the selection
// colour and the pen the colour of selected text, so that the text's smoothed edges blend into the
// selection instead of being painted over whole. The caller's colour guard restores the pen.
void BeginSelectedTextRow(const Rect& row);

// While the process prints, a rectangle lower than one line of the font grows upward to one line.
void FitTextRectForPrinting(Rect& rect, int16_t font, int16_t size, uint8_t style);

// Sets the port's colours for the object through its look: literal colours as they are, automatic
// ones as the look gives them for the part that the object is drawn as. `fields`, when given,
// tells a field's type.
void SetFormObjectColors(uint32_t foreground, uint32_t background, const FormObject* object,
                         const FieldArray* fields);

}  // namespace kz
