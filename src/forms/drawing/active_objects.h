// Active objects: a variable of the language shown as an area, a button, a check box, a pop-up
// menu, a scrollable list, a scale and the other display types, drawn with the variable's value in
// the object's own look or the current one.
#pragma once

#include <string>

#include "forms/form_object.h"
#include "language/values/value_cell.h"

namespace kz {

// The display types of active objects.
namespace active_type {
constexpr uint8_t kEnterable = 0;
constexpr uint8_t kNonEnterable = 1;
constexpr uint8_t kButton = 2;
constexpr uint8_t kRadioButton = 3;
constexpr uint8_t kCheckBox = 4;
constexpr uint8_t kPopUpMenu = 5;
constexpr uint8_t kScrollableArea = 6;
constexpr uint8_t kInvisibleButton = 7;
constexpr uint8_t kAreaButton = 8;
constexpr uint8_t kInvertingButton = 9;
constexpr uint8_t kExternalArea = 10;
constexpr uint8_t kPluginArea = 11;
constexpr uint8_t kThermometer = 12;
constexpr uint8_t kRuler = 13;
constexpr uint8_t kDial = 14;
constexpr uint8_t kTabStrip = 16;
constexpr uint8_t kPicturePopUpMenu = 17;
constexpr uint8_t kBevelButton = 18;
constexpr uint8_t kBevelCheckBox = 19;
constexpr uint8_t kBevelRadioButton = 20;
constexpr uint8_t kDropDownList = 21;
constexpr uint8_t kCellGrid = 22;
constexpr uint8_t kHierarchicalList = 23;
constexpr uint8_t kHierarchicalPopUp = 24;
constexpr uint8_t kComboBox = 25;
constexpr uint8_t kLookPopUpMenu = 26;
constexpr uint8_t kPictureButton = 27;
constexpr uint8_t kDefaultButton = 28;
constexpr uint8_t kSeparatorLine = 29;
}  // namespace active_type

// Draws the object at its rectangle moved by the drawing offsets. `focus` is the object that has
// the window's focus, or null; with `skipExternalAreas` the areas of packages are left out. A
// hidden object draws nothing, not even its border.
void DrawActiveObject(Handle object, Handle focus, bool skipExternalAreas);

// Whether the variable of an active object has its objects disabled; false for other kinds.
bool ActiveObjectDisabled(const FormObject& object);

// A message that draws the part at the rectangle in the object's colours, its border style as the
// variant and its format as the title, enabled. The object must outlive the message.
LookMessage FillActiveLookMessage(const ActiveObject& object, LookPart part, const Rect& rect);

// The value as text in the rectangle, through the object's format and alignment.
void DrawVariableText(const ActiveObject& object, const Rect& rect, const ValueCell& value);

// The text of the current item of a pop-up: the selected element of an array, or the value itself.
// Empty for kinds that have no text.
std::string CurrentItemText(const ActiveObject& object, const ValueCell& value);

// Whether the window of the current port is the active one.
bool PortWindowIsActive();

}  // namespace kz
