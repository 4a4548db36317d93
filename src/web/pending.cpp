// Stand-ins for what is declared but not written yet.
#include "web/server/web_contexts.h"
#include "web/server/web_pages.h"

namespace kz {

ResultCode ServePictureUrl(std::string_view, size_t) {
    return kNotAvailable;
}

ResultCode ServeMenuBarPage(int16_t) {
    return kNotAvailable;
}

// No page opens a window for another process yet.
bool PagesOpenProcessWindows() {
    return false;
}

// No form is ever shown in a context.
bool ContextHasFormWindow(int32_t) {
    return false;
}

ResultCode RequestFormPage(int32_t) {
    return kNotAvailable;
}

ResultCode ServeFormCommand(std::string_view, size_t) {
    return kNotAvailable;
}

ResultCode ServeFormPost(std::string_view) {
    return kNotAvailable;
}

}  // namespace kz
