// Editable text.
#pragma once

namespace kz {

struct TextEditRecord;
using TextEditHandle = TextEditRecord**;

// Whether the text scrolls to keep the selection in view.
void TbTEAutoView(bool automatic, TextEditHandle text);

}  // namespace kz
