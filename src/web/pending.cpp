// Stand-ins for what is declared but not written yet.
#include "web/pages/form_pages.h"

namespace kz {

ResultCode RenderFormPage(PageExtent, PageCell, Handle, std::string&) {
    return kNotAvailable;
}

ResultCode RenderFormPage32(PageExtent, PageCell, Handle, std::string&) {
    return kNotAvailable;
}

ResultCode RenderFormPage40(PageExtent, PageCell, Handle, std::string&) {
    return kNotAvailable;
}

ResultCode RenderListPage(PageExtent, const ListColumns*, const ListColumns*, std::string&) {
    return kNotAvailable;
}

}  // namespace kz
