// Forms and their methods from the structure: a form is a 'FOKZ' resource, in the interchange form
// or the old storage form, with a 'FON#' list of the fonts its objects name; a method's code is a
// 'CCKZ' resource. While the running process builds one of the program's own dialogs, both come
// from the open resource files of the layer instead, and the font list is not applied.
//
// The loader leaves its results in hand-over globals, which the caller copies at once: the next
// load overwrites them. Nothing here yields.
//
//   'CCKZ'   0  8  kept for editors        8  2  block count, its sign carries nothing here
//           10     the blocks, each a 16-bit size and that many bytes
#pragma once

#include <cstdint>

#include "forms/form_object.h"
#include "platform/handle.h"
#include "platform/toolbox/resources.h"

namespace kz {

class FontMapList;

// The form header of the last form loaded, or null; the caller owns it from then on.
inline Handle LoadedFormObjects = nullptr;
// The last object of page 1 of the last form loaded in the old storage form, or null.
inline Handle LoadedFormFirstPageTail = nullptr;
// A handle of handles, one for each block of the method's code, or null.
inline Handle LoadedCodeList = nullptr;
// The count as stored: negative counts name as many blocks. 0 without a list.
inline int16_t LoadedCodeCount = 0;

// Loads form `form` into LoadedFormObjects, with LastError 0, a resource or memory error, or
// kUnknownFormFormat (9001) for data of neither storage form. Number 0 loads nothing and
// succeeds. Answers the layer's resource file that held the form while a dialog is being built,
// else 0.
ResourceFileRef LoadForm(int16_t form);

// Loads the code of method resource `code` into LoadedCodeList and LoadedCodeCount. While the
// structure runs compiled methods, outside a dialog, nothing is read: the list is null and the
// count 1.
void LoadFormCodeList(int16_t code);
// Frees the blocks and the list, and leaves them null and 0.
void DisposeFormCodeList(Handle& list, int16_t& count);

// Gives every field, text, group box and active object of the form the local font of its stored
// font number, when the map lists that number.
void RemapFormFonts(const FontMapList& map, Handle header);

}  // namespace kz
