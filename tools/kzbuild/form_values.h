// The values of a form's source that stand alone: event masks, display types, the tables of
// names, patterns, colours, fonts and text settings, and the tables, fields and variables that
// objects name. A value that cannot be read fails the build at its node.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/nodes/form_nodes.h"
#include "forms/runtime/events/form_event.h"
#include "kzbuild/node.h"
#include "platform/graphics/color.h"

namespace kz::build {

constexpr const char* kDefaultFont = "Geneva";
constexpr int16_t kDefaultPoints = 12;

constexpr uint32_t EventBit(FormEvent event) {
    return uint32_t{1} << FormEventNumber(event);
}

// 1 to 15 for "F1" to "F15", else 0.
int FunctionKeyNumber(std::string_view name);

// The events that an object with a method takes when its source names none: those a designer
// ticks for its kind. A button, a box and a choice take the click; an entry and a scale that the
// user drags take the data change; a list also takes the double click; a plug-in area takes the
// click and the requests of its package; a display-only variable, which only code changes, takes
// the load.
uint32_t UsualVariableEvents(uint32_t type);

// A boolean field changes by a click, every other field by entry.
uint32_t UsualFieldEvents(FieldType type);

// The events by the names a source gives them.
constexpr std::pair<std::string_view, FormEvent> kEventNames[] = {
    {"load", FormEvent::Load},
    {"before row save", FormEvent::BeforeRowSave},
    {"click", FormEvent::Click},
    {"header display", FormEvent::HeaderDisplay},
    {"row display", FormEvent::RowDisplay},
    {"outside call", FormEvent::OutsideCall},
    {"activate", FormEvent::Activate},
    {"deactivate", FormEvent::Deactivate},
    {"double click", FormEvent::DoubleClick},
    {"losing focus", FormEvent::LosingFocus},
    {"getting focus", FormEvent::GettingFocus},
    {"drop", FormEvent::Drop},
    {"key", FormEvent::Key},
    {"menu item", FormEvent::MenuItem},
    {"plug-in area request", FormEvent::PluginAreaRequest},
    {"data change", FormEvent::DataChange},
    {"drag over", FormEvent::DragOver},
    {"close box", FormEvent::CloseBox},
    {"close", FormEvent::Close},
    {"own record in full form", FormEvent::OwnRecordInFullForm},
    {"after row in full form", FormEvent::AfterRowInFullForm},
    {"timer", FormEvent::Timer},
    {"after key", FormEvent::AfterKey},
    {"end of event", FormEvent::EndOfEvent},
};

// An event mask: a number, bit N for event N, or the events by name.
uint32_t ReadEvents(const Node* events, uint32_t fallback);

// An explicit mask, 0 included, stands as written; an object without a method keeps none.
void GiveUsualEvents(const Node& source, FormActiveNode& node, uint32_t usual);

// The display types that variables take, by the names a source gives them.
constexpr std::pair<std::string_view, uint32_t> kVariableTypes[] = {
    {"enterable", 0},
    {"display only", 1},
    {"button", 2},
    {"radio button", 3},
    {"check box", 4},
    {"pop-up", 5},
    {"list", 6},
    {"invisible button", 7},
    {"area button", 8},
    {"inverting button", 9},
    {"external area", 10},
    {"plug-in area", 11},
    {"thermometer", 12},
    {"ruler", 13},
    {"dial", 14},
    {"tab strip", 16},
    {"picture pop-up", 17},
    {"bevel button", 18},
    {"look check box", 19},
    {"look radio button", 20},
    {"drop-down list", 21},
    {"cell grid", 22},
    {"hierarchical list", 23},
    {"hierarchical pop-up", 24},
    {"combo box", 25},
    {"look pop-up", 26},
    {"picture button", 27},
    {"default button", 28},
    {"separator", 29},
};

// The keys that make an object of that type without a "type" of its own.
constexpr std::pair<std::string_view, uint32_t> kVariableKeys[] = {
    {"variable", 0},
    {"display only", 1},
    {"button", 2},
    {"default button", 28},
    {"radio button", 3},
    {"check box", 4},
    {"pop-up", 5},
    {"list", 6},
    {"thermometer", 12},
    {"tab strip", 16},
    {"hierarchical list", 23},
    {"separator", 29},
};

constexpr std::pair<std::string_view, uint32_t> kActions[] = {
    {"none", 0},
    {"cancel", 1},
    {"accept", 2},
    {"accept and next", 3},
    {"accept and previous", 4},
    {"accept and first", 5},
    {"accept and last", 6},
    {"delete", 7},
    {"next page", 8},
    {"previous page", 9},
    {"first page", 10},
    {"last page", 11},
    {"open row", 12},
    {"delete row", 13},
    {"add row", 14},
    {"go to page", 15},
    {"splitter", 16},
};

// How the rows of an included list are used: only looked at, picked, or entered in place.
constexpr std::pair<std::string_view, uint32_t> kListRows[] = {
    {"shown", 0},
    {"picked", 1024},
    {"entered", 2048},
};

template <size_t N>
uint32_t Named(const Node& value, const std::pair<std::string_view, uint32_t> (&names)[N]) {
    for (const auto& [name, number] : names) {
        if (value.Source() == name) return number;
    }
    std::string all;
    for (const auto& [name, number] : names) all.append(all.empty() ? "" : ", ").append(name);
    value.Fail("expected one of: " + all);
}

// Wide enough for the text in a proportional font of that size, with a little room to spare.
int TextWidth(std::string_view text, int points);

// A line of text in a font of that size, with a pixel or two to spare above and below. A box of
// entry is as high as its lines: the value is drawn from the box's top, so any more height would
// all lie below it.
int LineHeight(int points);

// A pattern by name, or as its eight rows of pixels from the top, each a byte whose high bit is
// the leftmost pixel.
Pattern ReadPattern(const Node& value);

// The frames of old forms, which a negative pen draws in place of the shape's own line: an etched
// rectangle or line, a raised panel, or the edges of a panel without its fill.
int16_t ReadSpecialFrame(const Node& value, std::string_view kind);

uint32_t ReadColorValue(const Node& value);

TableNumber FindTableNamed(const Node& name);

// Whether the engine loads one record of the other table with each record of the form's: the
// other table is the form's table, or one that it relates to, or one that those relate to in turn,
// as the related record of a related record is loaded too.
bool LoadedAsOne(const FieldArray& form, TableNumber other);

// Whether the other table's records are the many that relate to each record of the form's, which
// the engine selects with it.
bool SelectedAsMany(const FieldArray& form, TableNumber other);

// A list of another table in a form shows the records selected with the form's record; where that
// is a single record, the one that the form's relates to, its field is what to show.
void CheckListedTable(const FieldArray& form, TableNumber listed, const Node& named);

// A name that the language reads as a variable, not as a command, a field or a formula.
void CheckVariableName(const Node& name);

// A subtable field of the form's own table.
int16_t FindSubtableFieldNamed(const FieldArray* table, const Node& name);

int16_t ReadFont(const Node& value);

// The stored codes are the ones the drawing and the format menu read: 10 flush left, 11 centred,
// 9 flush right, 0 the writing system's own direction.
int16_t ReadAlignment(const Node& value);

uint8_t ReadResize(const Node* value);

// The form's text settings, which objects take unless they give their own.
struct TextSettings {
    int16_t font = 0;
    int16_t points = kDefaultPoints;
    int16_t style = 0;
    // A style sheet decides the three others when the form is loaded.
    int16_t styleSheet = FormActiveNode::kNoStyleSheet;
};

TextSettings ReadTextSettings(const Node& source, const TextSettings& inherited);

// How a picture object fills its rectangle, and whether its white shows what lies under it.
void ReadPictureDisplay(const Node& source, FormPictureNode& node, uint8_t alignment);

}  // namespace kz::build
