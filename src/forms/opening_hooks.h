// What the opening of a database asks of the forms.
#pragma once

namespace kz {

// From the preference 'offs'.
void LoadOffscreenMode();

}  // namespace kz
