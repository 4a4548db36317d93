// Forms from their text sources, for applications and for the program's own dialogs, through the
// engine's form nodes and its writer of stored forms. The format is told in docs/applications.md.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kzbuild/node.h"
#include "platform/byte_io.h"

namespace kz {
struct FieldArray;
}

namespace kz::build {

struct FormSourceContext {
    // The form's own table, whose fields objects name; null for a dialog.
    const FieldArray* table = nullptr;
    // Compiles the method file that the value names and gives its 'CCKZ' number; null where forms
    // have no methods.
    std::function<int16_t(const Node& file)> compileMethod;
    // Keeps the text of a tip as the help message of the object's help number, or of a number of
    // its own when that is 0, and gives the number; null where forms have no help messages.
    std::function<int16_t(const Node& tip, int16_t help)> addTip;
    // Where the names of included lists' forms go, with the fields whose form list must hold them,
    // to be looked for once every form is known; null where forms have no included lists.
    std::vector<std::pair<const FieldArray*, Node>>* listForms = nullptr;
};

struct CompiledForm {
    std::string name;
    ByteVector data;         // the 'FOKZ' resource
    int16_t formMethod = 0;  // its 'CCKZ', 0 for none
    // Where the header, the detail and the bands below it end, from the form's top; 0 for none.
    int16_t headerBottom = 0;
    int16_t detailBottom = 0;
    int16_t lowerBottom = 0;
    // For printing: where the break headers end, between the header and the detail; where the
    // break areas end, between the detail and the bands below it; where the footer ends.
    std::vector<int16_t> breakHeaders;
    std::vector<int16_t> breaks;
    int16_t footerBottom = 0;
};

CompiledForm CompileFormSource(const Node& form, const FormSourceContext& context);

// The style bits of one style or a list of them: bold, italic, underline, outline, shadow,
// condensed, extended.
int16_t ReadStyle(const Node* styles);

}  // namespace kz::build
