// Structure, fields and field values: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpCountTables, AnswerNotAvailable},       {KZEpCountFields, AnswerNotAvailable},
    {KZEpGetTableName, AnswerNotAvailable},      {KZEpGetFieldProperties, AnswerNotAvailable},
    {KZEpGetFieldValue, AnswerNotAvailable},     {KZEpSetFieldValue, AnswerNotAvailable},
    {KZEpFindFieldByName, AnswerNotAvailable},   {KZEpGetFieldAttributes, AnswerNotAvailable},
    {KZEpStructAddTable, AnswerNotAvailable},    {KZEpStructAddField, AnswerNotAvailable},
    {KZEpStructSetRelation, AnswerNotAvailable}, {KZEpStructArrangeTables, AnswerNotAvailable},
    {KZEpCheckFieldIndex, AnswerNotAvailable},   {KZEpVerifyFieldIndex, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> StructureSelectors() {
    return kSelectors;
}

}  // namespace kz
