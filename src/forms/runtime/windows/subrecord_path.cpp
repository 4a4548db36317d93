// The process's subrecord path, as a form window keeps it while another form shows a record.
#include <algorithm>
#include <vector>

#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "language/process_state.h"

namespace kz {

void SaveSubrecordPath(SavedSubrecordPath& saved) {
    std::vector<int16_t>& path = CurrentLanguageState().subtablePath;
    saved = {};
    const size_t kept = std::min(path.size(), std::size(saved.fields));
    std::copy_n(path.begin(), kept, saved.fields);
    saved.depth = static_cast<int16_t>(kept);
    path.clear();
}

void RestoreSubrecordPath(const SavedSubrecordPath& saved) {
    const int16_t depth = std::clamp<int16_t>(saved.depth, 0, std::size(saved.fields));
    CurrentLanguageState().subtablePath.assign(saved.fields, saved.fields + depth);
}

}  // namespace kz
