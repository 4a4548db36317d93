// Hot links: not offered by this engine yet; each answers that it is not available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpPublishHotLink, AnswerNotAvailable},   {KZEpUnpublishHotLink, AnswerNotAvailable},
    {KZEpNotifyHotLink, AnswerNotAvailable},    {KZEpGetHotLinkData, AnswerNotAvailable},
    {KZEpChooseHotLink, AnswerNotAvailable},    {KZEpSubscribeHotLink, AnswerNotAvailable},
    {KZEpHotLinkExists, AnswerNotAvailable},    {KZEpUnsubscribeHotLink, AnswerNotAvailable},
    {KZEpHotLinkReachable, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> HotLinkSelectors() {
    return kSelectors;
}

}  // namespace kz
