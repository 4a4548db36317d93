// The help content of a form ('FOHE') or a project method ('CCHE'): a styled text kept in the
// structure's resource file under the form's or method's id, turned into plain text for those who
// list the structure. Its stored forms are those of a text pane's help resources
// (ui/classlib/text/help_text.h), in the machine's byte order: the streamed form tagged 'HECO',
// version 128, or the flat form whose header's high half is 1. Anything else holds no text.
//
//   BeginHelpContentReading();
//   for (each form) ReadHelpContentText(text, length, kFormHelpType, id);
//   EndHelpContentReading();
#pragma once

#include <cstdint>
#include <string>

#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/toolbox/text_styles.h"
#include "shell/resources/res_file.h"

namespace kz {

constexpr FourCharCode kFormHelpType = "FOHE"_code;
constexpr FourCharCode kMethodHelpType = "CCHE"_code;

// The reader's buffer: a text with its styles and a selection, which starts as the insertion point
// after the first character.
class HelpContentText {
public:
    HelpContentText();

    int32_t GetLength() const { return static_cast<int32_t>(text_.size()); }
    enum class Part { Whole, Selection };
    // Copies up to `maximum` bytes of the text, or of the selected part; answers how many.
    int32_t CopyText(char* buffer, int32_t maximum, Part part) const;
    const StyleRuns& Styles() const { return styles_; }

    // Empties the text and goes back to the default style: font 1, bold, size 9.
    void Clear();
    void SetText(std::string text, StyleRuns styles);

private:
    std::string text_;
    StyleRuns styles_;
    int32_t selectionStart_ = 1;
    int32_t selectionEnd_ = 1;
};

// One reader for the program, made and destroyed around a listing. Calls between them reuse it.
void BeginHelpContentReading();
void EndHelpContentReading();

// Loads the content (type, id) of the file into the reader, replacing what it held. Answers
// whether the file has a content that holds text. Does nothing without a reader.
bool LoadHelpContent(ResFileRef file, FourCharCode type, int16_t id);

// Loads the content of the structure's resource file; `length` becomes its text's length. When
// that is not 0 the handle is resized to it and receives the text, which is left as it was
// otherwise. A handle that cannot grow gives length 0.
void ReadHelpContentText(Handle text, int32_t& length, FourCharCode type, int16_t id);

}  // namespace kz
