/*
 * Looks a form up by name and gives its number, counted from 1; of several matching forms the
 * first one wins.
 */
#include "db/files/form_list.h"

#include <algorithm>

#include "language/text/collation.h"

namespace kz {

int FindIncludedFormByName(PStringView name, int otherwise, const TableFormList& list) {
    const auto found = std::ranges::find_if(
        list.forms, [&](const FormListEntry& form) { return SameText(form.name, name); });
    return found != list.forms.end() ? static_cast<int>(found - list.forms.begin()) + 1 : otherwise;
}

}  // namespace kz
