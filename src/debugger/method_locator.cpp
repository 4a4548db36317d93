#include "debugger/method_locator.h"
#include "debugger/stream_steps.h"

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/form_objects.h"
#include "foundation/resources.h"
#include "foundation/swap_stream.h"
#include "language/code/code_text.h"
#include "language/fields/field_access.h"
#include "language/runtime/methods.h"

namespace kz {
namespace {

constexpr int16_t kNameSeparatorItem = 3;
constexpr int16_t kFormulaItem = 50;
constexpr int16_t kTriggerItem = 52;
constexpr int16_t kDatabaseMethodNamesListId = 405;
constexpr std::string_view kUnknownName = "??";
constexpr int16_t kMaxPathLength = 5;
constexpr ResultCode kBadPath = -1;
constexpr size_t kLongestObjectName = 62;
constexpr int kDatabaseMethodCount = 8;

PString255 Joined(std::initializer_list<std::string_view> parts) {
    const PString255 separator = GetIndStringCached(kProgramTextsList, kNameSeparatorItem);
    std::string text;
    for (const std::string_view part : parts) {
        if (!text.empty()) text += separator.View();
        text += part;
    }
    return PString255(text);
}

const FormListEntry* FormAt(const FieldArray* table, int index) {
    if (table == nullptr || table->formList == nullptr || index < 1) return nullptr;
    return table->formList->Find(index);
}

// The number of the form with the id in the table's list; 0 when none.
int FormIndexOfId(const FieldArray* table, int16_t formId) {
    if (table == nullptr || table->formList == nullptr) return 0;
    const std::vector<FormListEntry>& forms = table->formList->forms;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].formId == formId) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

std::string TableReferenceText(const FieldArray* table) {
    if (table == nullptr) return {};
    return FieldReferenceText(*table, 0, kMaxPStringLength, TableNameUse::Shown);
}

ResultCode WriteFieldToken(SwapStream& stream, const FieldArray* table) {
    if (table == nullptr) return stream.PutShort(0);
    const FieldToken token = MakeFieldToken(*table, 0);
    ResultCode status = stream.PutShort(token.table);
    if (status == 0) status = stream.PutShort(token.field);
    if (status == 0) status = stream.PutShort(token.pathLength);
    for (int16_t i = 0; i < token.pathLength && status == 0; ++i) {
        status = stream.PutShort(token.path[i]);
    }
    return status;
}

ResultCode ReadFieldToken(SwapStream& stream, FieldArray*& table) {
    table = nullptr;
    int16_t tableNumber = 0;
    ResultCode status = stream.GetShort(tableNumber);
    if (status != 0 || tableNumber == 0) return status;
    int16_t field = 0;
    int16_t pathLength = 0;
    status = ChainSteps(stream.GetShort(field), [&] { return stream.GetShort(pathLength); });
    if (status != 0) return status;
    if (pathLength < 0 || pathLength > kMaxPathLength) return kBadPath;
    FieldToken token = FieldToken::Of(tableNumber, field);
    token.pathLength = pathLength;
    for (int16_t i = 0; i < pathLength && status == 0; ++i) {
        int16_t step = 0;
        status = stream.GetShort(step);
        token.path[i] = step;
    }
    if (status == 0) table = ResolveFieldToken(token).fields;
    return status;
}

std::unique_ptr<MethodLocator> CreateMethodLocator(MethodLocatorKind kind) {
    switch (kind) {
        case MethodLocatorKind::ProjectMethod: return std::make_unique<ProjectMethodLocator>();
        case MethodLocatorKind::ObjectMethod: return std::make_unique<ObjectMethodLocator>();
        case MethodLocatorKind::FormMethod: return std::make_unique<FormMethodLocator>();
        case MethodLocatorKind::TableMethod: return std::make_unique<TableMethodLocator>();
        case MethodLocatorKind::DatabaseMethod: return std::make_unique<DatabaseMethodLocator>();
        case MethodLocatorKind::Trigger: return std::make_unique<TriggerLocator>();
        default: return nullptr;
    }
}

ResultCode WriteWithKind(SwapStream& stream, MethodLocator& locator) {
    return ChainSteps(stream.PutShort(static_cast<int16_t>(locator.Kind())),
                      [&] { return locator.WriteToSwapStream(stream); });
}

std::unique_ptr<MethodLocator> ReadWithKind(SwapStream& stream, ResultCode& status) {
    int16_t kind = 0;
    status = stream.GetShort(kind);
    if (status != 0) return nullptr;
    std::unique_ptr<MethodLocator> locator =
        CreateMethodLocator(static_cast<MethodLocatorKind>(kind));
    if (locator == nullptr) {
        status = kBadPath;
        return nullptr;
    }
    status = locator->ReadFromSwapStream(stream, 0);
    if (status != 0) return nullptr;
    return locator;
}

PString255 LocatorName(MethodLocator& locator) {
    PString255 name;
    locator.GetName(name);
    return name;
}

// Project methods.

std::unique_ptr<ProjectMethodLocator> ProjectMethodLocator::ForIndex(int index) {
    auto locator = std::make_unique<ProjectMethodLocator>();
    locator->SetToIndex(index);
    return locator;
}

void ProjectMethodLocator::SetToIndex(int index) {
    SetCodeTimeStamp(0);
    if (index < 1 || static_cast<size_t>(index) > ProjectMethodTable.size()) {
        SetMethodId(0);
        name = kUnknownName;
        nameKnown = false;
        return;
    }
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(index) - 1];
    SetMethodId(method.codeId);
    name = method.name;
    nameKnown = true;
}

ResultCode ProjectMethodLocator::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    nameKnown = false;
    return MethodLocator::ReadFromSwapStream(stream, mode);
}

bool ProjectMethodLocator::Resolve() {
    if (nameKnown) return true;
    for (const ProjectMethod& method : ProjectMethodTable) {
        if (method.codeId == MethodId() && MethodId() > 0) {
            name = method.name;
            nameKnown = true;
            return true;
        }
    }
    return false;
}

void ProjectMethodLocator::GetName(PStringRef text) {
    text.Assign(Resolve() ? name.View() : std::string_view());
}

// Object methods.

std::unique_ptr<ObjectMethodLocator> ObjectMethodLocator::ForObject(FieldArray* table,
                                                                    int formIndex,
                                                                    PStringView objectName,
                                                                    int16_t objectMethod) {
    auto locator = std::make_unique<ObjectMethodLocator>();
    locator->table = table;
    locator->objectName = objectName.substr(0, kLongestObjectName);
    locator->SetMethodId(objectMethod);
    if (const FormListEntry* form = FormAt(table, formIndex)) {
        locator->formId = form->formId;
        locator->formName = form->name;
        locator->formNameKnown = true;
    } else {
        locator->formName = kUnknownName;
    }
    return locator;
}

bool ObjectMethodLocator::Resolve() {
    if (formNameKnown) return true;
    const FormListEntry* form = FormAt(table, FormIndexOfId(table, formId));
    if (form == nullptr) return false;
    formName = form->name;
    formNameKnown = true;
    return true;
}

void ObjectMethodLocator::GetName(PStringRef text) {
    text.Assign(Resolve()
                    ? Joined({TableReferenceText(table), formName.View(), objectName.View()}).View()
                    : std::string_view());
}

ResultCode ObjectMethodLocator::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    formNameKnown = false;
    return ChainSteps(
        MethodLocator::ReadFromSwapStream(stream, mode),
        [&] { return ReadFieldToken(stream, table); }, [&] { return stream.GetShort(formId); },
        [&] { return stream.GetPString(objectName); });
}

ResultCode ObjectMethodLocator::WriteToSwapStream(SwapStream& stream) {
    return ChainSteps(
        MethodLocator::WriteToSwapStream(stream), [&] { return WriteFieldToken(stream, table); },
        [&] { return stream.PutShort(formId); }, [&] { return stream.PutPString(objectName); });
}

// Form methods.

std::unique_ptr<FormMethodLocator> FormMethodLocator::ForForm(FieldArray* table, int formIndex) {
    auto locator = std::make_unique<FormMethodLocator>();
    locator->table = table;
    if (const FormListEntry* form = FormAt(table, formIndex)) {
        locator->formId = form->formId;
        locator->formName = form->name;
        locator->SetMethodId(form->codeId);
        locator->nameKnown = true;
    } else {
        locator->formName = kUnknownName;
    }
    return locator;
}

bool FormMethodLocator::Resolve() {
    if (nameKnown) return true;
    const FormListEntry* form = FormAt(table, FormIndexOfId(table, formId));
    if (form == nullptr) return false;
    formName = form->name;
    SetMethodId(form->codeId);
    nameKnown = true;
    return true;
}

void FormMethodLocator::GetName(PStringRef text) {
    text.Assign(Resolve() ? Joined({TableReferenceText(table), formName.View()}).View()
                          : std::string_view());
}

ResultCode FormMethodLocator::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    nameKnown = false;
    return ChainSteps(
        MethodLocator::ReadFromSwapStream(stream, mode),
        [&] { return ReadFieldToken(stream, table); }, [&] { return stream.GetShort(formId); });
}

ResultCode FormMethodLocator::WriteToSwapStream(SwapStream& stream) {
    return ChainSteps(
        MethodLocator::WriteToSwapStream(stream), [&] { return WriteFieldToken(stream, table); },
        [&] { return stream.PutShort(formId); });
}

// Table methods and triggers.

TableLocator::TableLocator(MethodLocatorKind kind, FieldArray* of)
    : MethodLocator(kind, 0), table(of) {
    TableLocator::Resolve();
}

bool TableLocator::Resolve() {
    SetMethodId(table == nullptr ? int16_t{0} : static_cast<int16_t>(table->tableNumber));
    return true;
}

ResultCode TableLocator::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    return ChainSteps(MethodLocator::ReadFromSwapStream(stream, mode),
                      [&] { return ReadFieldToken(stream, table); });
}

ResultCode TableLocator::WriteToSwapStream(SwapStream& stream) {
    return ChainSteps(MethodLocator::WriteToSwapStream(stream),
                      [&] { return WriteFieldToken(stream, table); });
}

void TableMethodLocator::GetName(PStringRef text) {
    text.Assign(TableReferenceText(table));
}

void TriggerLocator::GetName(PStringRef text) {
    text.Assign(GetIndStringCached(kProgramTextsList, kTriggerItem).ToString() +
                TableReferenceText(table));
}

// Database methods.

DatabaseMethodLocator::DatabaseMethodLocator(int16_t databaseMethod)
    : MethodLocator(MethodLocatorKind::DatabaseMethod, 0), index(databaseMethod) {
    DatabaseMethodLocator::Resolve();
}

bool DatabaseMethodLocator::Resolve() {
    SetMethodId(index >= 1 && index <= kDatabaseMethodCount
                    ? DatabaseMethodTable[static_cast<size_t>(index) - 1]
                    : int16_t{0});
    return true;
}

void DatabaseMethodLocator::GetName(PStringRef text) {
    text.Assign(GetIndStringCached(kDatabaseMethodNamesListId, index));
}

ResultCode DatabaseMethodLocator::ReadFromSwapStream(SwapStream& stream, int32_t mode) {
    const ResultCode status = ChainSteps(MethodLocator::ReadFromSwapStream(stream, mode),
                                         [&] { return stream.GetShort(index); });
    Resolve();
    return status;
}

ResultCode DatabaseMethodLocator::WriteToSwapStream(SwapStream& stream) {
    return ChainSteps(MethodLocator::WriteToSwapStream(stream),
                      [&] { return stream.PutShort(index); });
}

// Formulas.

void FormulaLocator::GetName(PStringRef text) {
    text.Assign(GetIndStringCached(kProgramTextsList, kFormulaItem));
}

std::unique_ptr<MethodLocator> LocatorForMethodNumber(int16_t number, FieldArray* table) {
    if (table == nullptr) {
        for (size_t i = 0; i < ProjectMethodTable.size(); ++i) {
            if (ProjectMethodTable[i].codeId == number) {
                return ProjectMethodLocator::ForIndex(static_cast<int>(i) + 1);
            }
        }
        return nullptr;
    }
    if (table->tableNumber == number) return std::make_unique<TableMethodLocator>(table);
    const int formCount =
        table->formList == nullptr ? 0 : static_cast<int>(table->formList->forms.size());
    for (int form = 1; form <= formCount; ++form) {
        if (table->formList->forms[static_cast<size_t>(form) - 1].codeId == number) {
            return FormMethodLocator::ForForm(table, form);
        }
    }
    for (int form = 1; form <= formCount; ++form) {
        for (const FormObjectMethod& object : ListFormObjectMethods(*table, form)) {
            if (object.methodNumber == number) {
                return ObjectMethodLocator::ForObject(table, form, object.name, number);
            }
        }
    }
    return nullptr;
}

}  // namespace kz
