// Stand-ins for what is declared but not written yet.
#include "web/pages/form_pages.h"
#include "web/server/web_contexts.h"
#include "web/server/web_pages.h"

namespace kz {

ResultCode ServePictureUrl(std::string_view, size_t) {
    return kNotAvailable;
}

ResultCode ServeMenuBarPage(int16_t) {
    return kNotAvailable;
}

ResultCode RenderFormPage(PageExtent, PageCell, Handle, std::string&) {
    return kNotAvailable;
}

ResultCode RenderListPage(PageExtent, const ListColumns*, const ListColumns*, std::string&) {
    return kNotAvailable;
}

}  // namespace kz
