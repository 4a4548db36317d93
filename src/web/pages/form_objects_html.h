// Each form object of a page as HTML: inputs for what the user may enter, formatted text for what
// is only shown, images for pictures, and radio groups, selection lists and tab links. The inputs
// are named so that a posted form can be applied back to the form window:
//
//   field          "KZField-" table "-" field, with the table's own number
//   variable       "KZVar-" (interprocess) or "KZVar." (process) and its name
//   radio button   "kzradio", "-" or ".", and the first character of its variable's name; the
//                  button's value is the variable's name
//   picture button the picture's web number
//
// Rendering reads the context's records and variables and changes none of them. Runs in the
// context process. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "web/pages/form_pages.h"

namespace kz {

struct ActiveObject;
struct FormWindow;
struct ValueCell;

// What the objects of one chain are rendered for.
struct ObjectPage {
    FormWindow& window;
    Handle chain = nullptr;  // the objects rendered, in order
    PageCell cell = PageCell::Form;
    int16_t browserLevel = 2;
    bool noContextMode = false;
};

// Which objects a page shows at all; invisible ones never. Rectangles only as blocks of HTML 4.0
// pages that are not lists, only static texts without a context.
bool IsRenderableKind(Handle object, int16_t browserLevel, bool listForm, bool noContextMode);
bool IsRenderableObject(const ObjectPage& page, Handle object);
// A picture at the form's corner with the tiled display format: it becomes the page's background.
bool IsBackgroundPicture(Handle object);
// The first background picture of the chain, or null.
Handle FindBackgroundPicture(Handle chain);
// Every object of a list, and every object that a post could not change (IsOfferedForEntry).
bool IsDisplayOnly(const ObjectPage& page, Handle object);

// How a shown text lines up in the width of its object, as a cell's ALIGN word: "RIGHT",
// "CENTER", or empty for the left. Fields that take input, and objects that show no text, have
// none.
std::string_view TextAlignWord(const ObjectPage& page, Handle object);

// Appends the object's HTML; false when it wrote nothing. `row` is the rectangle of the row of
// objects that it joins, for its alignment.
bool RenderFormObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object);

bool RenderFieldObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object);
bool RenderTextObject(std::string& out, const ObjectPage& page, Handle object);
bool RenderActiveObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object);
bool RenderPictureObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object);
bool RenderLineObject(std::string& out, Handle object);

// A check box, or with "yes;no" labels two radio buttons valued "on" and "off".
void WriteBooleanField(std::string& out, std::string_view name, std::string_view format,
                       bool value);
// The functions that the onBlur checks of a page call, once per page.
void WriteEntryCheckScript(std::string& out);
// Whether the structure asks for entry checks in the browser.
bool EntryChecksOn();
void WriteAlignAttribute(std::string& out, const ObjectPage& page, const Rect& row, Handle object);

// Ascent, descent and leading of the font at that size.
int LineHeight(int16_t font, int16_t size);
// No character set is active and "M" is as wide as "i" in the forms' font.
bool UsesMonospacedFont();

// The labels of a tab strip: its array's elements, else the list of values that its form gives it.
std::vector<std::string> TabLabels(const ValueCell& value, const ActiveObject& object);

}  // namespace kz
