// The list of a table's forms. The forms themselves are resources of their own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

constexpr size_t kMaxBreakLevels = 9;

// Where the bands of an output form end, from the form's top.
struct FormMarkers {
    int16_t headerBottom = 0;
    // Between the header and the detail, for the break levels from 1 on.
    std::vector<int16_t> breakHeaders;
    int16_t detailBottom = 0;
    // The break areas below the detail, from the top; the last is `breakBottom`.
    std::vector<int16_t> breaks;
    int16_t breakBottom = 0;
    int16_t footerBottom = 0;
};

struct FormListEntry {
    PString31 name;
    // Its 'FOKZ' resource.
    int16_t formId = 0;
    // 0 for none, as are the next two.
    int16_t menuBar = 0;
    int16_t codeId = 0;
    int16_t accessGroup = 0;
    std::array<uint8_t, 120> printSettings{};
    FormMarkers markers;
};

// Every FieldArray of a structure that was read from a file has one.
struct TableFormList {
    // Forms are numbered from 1; 0 for none.
    int16_t defaultOutputForm = 0;
    int16_t defaultInputForm = 0;
    std::vector<FormListEntry> forms;

    // Null when there is no such form.
    const FormListEntry* Find(int number) const {
        const auto index = static_cast<size_t>(number) - 1;
        return index < forms.size() ? &forms[index] : nullptr;
    }
};

// The number of the form with that name, letter case and accents aside; `otherwise` when none has
// it.
int FindIncludedFormByName(PStringView name, int otherwise, const TableFormList& list);

struct FieldArray;

// A picture of the form for a list of forms to show. This platform keeps none, so the answer is
// always null.
inline Handle GetFormPreview(const FieldArray& /*fields*/, int /*form*/) {
    return nullptr;
}

}  // namespace kz
