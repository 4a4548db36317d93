// The operations of the chart commands that the editor's menus and the other chart modules share
// with the commands, so that a menu and a method reach the same code: menu codes of the language,
// view options, pen and fill settings applied to objects, and the recalculation of a graph after
// a change of its layout. None of these yields.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/document/chart_document.h"
#include "platform/geometry.h"
#include "platform/result_code.h"

namespace kz::chart {

struct Graph;
struct NumberFormat;

// ---- Menus and view options ----

// A menu code of the language (1000 x menu + item, 50000 + n for the first menu) as the editor's
// menu and item. False, leaving both as they were, for a code outside 1 to 50999, a menu outside
// 1 to 25, an item past the menu's items, or an item below 32 that the package never enables.
[[nodiscard]] bool MenuCodeToMenuItem(const ChartDocument& document, int32_t code, int16_t& menu,
                                      int16_t& item);

// Whether the document's objects may be edited: item 14 of the editor's second menu is enabled,
// and allowed by the application while it restricts the menus.
[[nodiscard]] bool IsEditingAllowed(const ChartDocument& document);

// Invalidates the document's whole area, so that the next update draws it again.
void RedrawView(ChartDocument& document);

// Enables or dims the item of the editor's menu by its effective state: the editor's enable bit,
// and the application's while it restricts the menus.
void UpdateMenuItem(ChartDocument& document, int16_t menu, int16_t item);

// The view option numbers of the language: 1 tool strip, 2 and 3 the two view flags, 4 and 5 one
// scroll bar, 6 both, 7 and 8 one ruler, 9 both.
enum class ViewOptionValue : int16_t { Hide = 0, Show = 1, Toggle = 2 };

// Shows, hides or toggles a view option (any value other than 0 and 2 shows). kBadViewOption for
// 4, 5, 7, 8 and numbers outside 1 to 9, changing nothing. `changed` tells whether a setter ran
// that the window must follow.
[[nodiscard]] ResultCode SetViewOptionFromCommand(ChartDocument& document, int16_t option,
                                                  int16_t value, bool& changed);

// ---- Pens and fills of objects ----

// Pattern codes of the language: 1 no paint, 2 an empty shade, 3 a solid shade, 4 to 36 the
// document's patterns 0 to 32. Colours arrive in the language's byte order; -1 leaves the colour,
// a width of -1 leaves the width (document units).
void ApplyPenToObjects(ChartDocument& document, int16_t patternCode, int32_t colour, int32_t width,
                       ChartObjectList& objects);
void ApplyFillToObjects(ChartDocument& document, int16_t patternCode, int32_t colour,
                        ChartObjectList& objects);

// ---- Formats ----

// The chart's list of predefined number formats: numbers, then the dates 19 to 24 and the times
// 25 to 29.
constexpr int16_t kNumberFormats = 14511;
constexpr int kNumberFormatCount = 29;

// The format a text stands for, in a method's argument or a dialog's format text: one or two
// digits name an item of the format list, as the item's text does; items 19 to 24 give the date
// formats 1 to 6, items 25 to 29 the time formats 1 to 5, and the format takes the item's text.
// Any other text is the format's text, with no date or time format; an empty text is no format.
NumberFormat ParseFormatArgument(std::string_view text);

// The item of the format list whose text is `text`; 0 for none.
int FormatItemNamed(std::string_view text);

// ---- Graphs ----

// After a change of a graph's settings: the document is marked changed, the object's changed
// flag set, the graph laid out again to the object's bounds and the object's area invalidated.
void RecalcGraph(ChartDocument& document, ChartObject& graphObject);

// The axis argument of the language (0 categories, 2 values, 1 depth in 3D graphs) as the graph
// record's axis index (0, 1, 2). kBadAxis, leaving `axis` as it was, for any other.
[[nodiscard]] ResultCode AxisArgumentToIndex(int16_t& axis, const Graph& graph);

}  // namespace kz::chart
