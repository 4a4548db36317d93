// Resources and resource files: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpAddResource, AnswerNotAvailable},
    {KZEpRemoveResource, AnswerNotAvailable},
    {KZEpGetResource, AnswerNotAvailable},
    {KZEpGetIndResource, AnswerNotAvailable},
    {KZEpGetUnloadedResource, AnswerNotAvailable},
    {KZEpReleaseResource, AnswerNotAvailable},
    {KZEpWriteResource, AnswerNotAvailable},
    {KZEpCountResources, AnswerNotAvailable},
    {KZEpGetResourceInfo, AnswerNotAvailable},
    {KZEpSetResourceName, AnswerNotAvailable},
    {KZEpCountResourceTypes, AnswerNotAvailable},
    {KZEpGetIndResourceType, AnswerNotAvailable},
    {KZEpLockResource, AnswerNotAvailable},
    {KZEpSetResLoad, AnswerNotAvailable},
    {KZEpGetResourceIds, AnswerNotAvailable},
    {KZEpGetResourceList, AnswerNotAvailable},
    {KZEpGetResourceTypes, AnswerNotAvailable},
    {KZEpOpenEngineResourceFile, AnswerNotAvailable},
    {KZEpOpenResourceFile, AnswerNotAvailable},
    {KZEpCloseResourceFile, AnswerNotAvailable},
    {KZEpCreateResourceFile, AnswerNotAvailable},
    {KZEpGetResourceFileRefs, AnswerNotAvailable},
    {KZEpUpdateResourceFile, AnswerNotAvailable},
    {KZEpSwapResourceFile, AnswerNotAvailable},
    {KZEpUniqueResourceId, AnswerNotAvailable},
    {KZEpGetResourceSize, AnswerNotAvailable},
    {KZEpGetPrinterResourceFile, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> ResourceSelectors() {
    return kSelectors;
}

}  // namespace kz
