/*
 * Looks texts up by number: an enumerator's value is passed on unchanged as the index into its
 * string list.
 */
#include "web/web_texts.h"

#include "foundation/resources.h"

namespace kz {

constexpr int16_t kWebTextList = 401;
constexpr int16_t kWebAlertList = 406;

PString255 WebText(WebTextItem item) {
    return GetIndStringCached(kWebTextList, static_cast<int16_t>(item));
}

PString255 WebAlertText(WebAlert alert) {
    return GetIndStringCached(kWebAlertList, static_cast<int16_t>(alert));
}

}  // namespace kz
