// Stand-ins for what is declared but not written yet.
#include "ui/toolkit/form_views.h"

namespace kz {

// No view hosts form objects yet: no standard view is built.
void LayOutHostedView(FormEventContext&) {}
void ResetHostedView(FormEventContext&) {}
bool ShowsHostedView(const FormWindow&) {
    return false;
}

}  // namespace kz
