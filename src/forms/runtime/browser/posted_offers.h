// What the last page of a browser-served form window offered its user to enter or press. A posted
// form is applied only within it: a post can name any field, variable or button, so each posted
// name is checked against what the page really showed as an input to this user, and nothing else
// is ever written. The page writer and the post share one test, IsOfferedForEntry, so that what a
// page shows as display-only can never be written back.
//
// The offers are kept for each process and its form window, and replaced whenever a page of the
// window is rendered; a window that has not been rendered yet offers nothing. Nothing here yields.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct FormWindow;

// What a check box with three states posts in its mixed state; any other posted value ticks it.
inline constexpr std::string_view kMixedCheckBoxValue = "mixed";

// How a page offers an object.
enum class OfferedInput : uint8_t {
    None,
    Value,      // a typed value: a field or an enterable variable
    Boolean,    // a boolean field, as a check box or a pair of radio buttons
    Button,     // a push button; it becomes the clicked object
    CheckBox,   // a variable check box
    Radio,      // a radio button of a group
    Choice,     // an element of an array: pop-up menus, lists, tabs
    ImageClick  // a picture under an invisible button
};

// Whether the page offers the object of the window's page, and how. Fields and enterable variables
// are offered only where the user could enter them on the screen, with the right to save the
// table's records; buttons, check boxes and choices while they are neither hidden nor disabled.
// Every object of a list window only shows, except its buttons.
OfferedInput IsOfferedForEntry(const FormWindow& window, Handle object);

struct PageOffers {
    int32_t windowReference = 0;
    // By table (the form's own table by its number, never 0) and field.
    std::set<std::pair<int32_t, int32_t>> fields;
    std::set<std::pair<int32_t, int32_t>> booleanFields;
    // By name and interprocess flag; names compared as they were written.
    std::set<std::pair<std::string, bool>> values;
    std::set<std::pair<std::string, bool>> buttons;
    std::set<std::pair<std::string, bool>> checkBoxes;
    std::set<std::pair<std::string, bool>> radios;
    std::set<std::pair<std::string, bool>> choices;
    std::set<int32_t> images;    // by the picture's web number
    bool defaultAccept = false;  // the list page's own accept button
};

// Notes what the page of the window shown now offers, for the running process.
void NotePageOffers(const FormWindow& window);
// What the last page of that window offered; empty offers for a window whose page was not rendered
// in this process.
const PageOffers& OffersOf(const FormWindow& window);
// Forgets the offers of the running process, as when its window closes.
void ForgetPageOffers();

}  // namespace kz
