// Forms and methods in transfer files: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpListFormResources, AnswerNotAvailable},  {KZEpExportForms, AnswerNotAvailable},
    {KZEpImportForms, AnswerNotAvailable},        {KZEpSetFormComment, AnswerNotAvailable},
    {KZEpListFormsOfFile, AnswerNotAvailable},    {KZEpFindMethodByName, AnswerNotAvailable},
    {KZEpFindMethodByNameEx, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> TransferSelectors() {
    return kSelectors;
}

}  // namespace kz
