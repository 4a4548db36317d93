// The properties of a table's form, read without showing it, and the custom titles and order of
// the tables and fields that the editors and lists present.
#include <optional>
#include <vector>

#include "commands/command_handlers.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "language/errors.h"
#include "language/text/collation.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr size_t kLongestTitle = 31;

// --- Form properties

struct FormProperties {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pages = 0;
    bool fixedWidth = false;
    bool fixedHeight = false;
    PString31 title;
};

// A stored size where the form keeps one, else the extent of its objects.
FormProperties PropertiesOf(Handle form) {
    FormProperties properties;
    const FormObject& first = ObjectOf(form);
    if (first.kind != FormObjectKind::Header) {
        properties.width = GetObjectsMaxRight(form);
        properties.height = GetObjectsMaxBottom(form);
        properties.pages = 1;
        return properties;
    }
    const FormHeader& header = ObjectAs<FormHeader>(form);
    properties.pages = header.lastPage;
    properties.fixedWidth = header.fixedWidth != 0;
    properties.fixedHeight = header.fixedHeight != 0;
    properties.title = header.name;
    int32_t right = 1;
    int32_t bottom = 1;
    for (int page = 0; page <= header.lastPage; ++page) {
        const FormPage extent = FormPages(form)[static_cast<size_t>(page)];
        for (Handle object = extent.first; object != nullptr; object = ObjectOf(object).next) {
            right = std::max<int32_t>(right, ObjectOf(object).rect.right);
            bottom = std::max<int32_t>(bottom, ObjectOf(object).rect.bottom);
            if (object == extent.last) break;
        }
    }
    properties.width = header.width >= 0 ? header.width : right;
    properties.height = header.height >= 0 ? header.height : bottom;
    return properties;
}

std::optional<FormProperties> LoadFormProperties(int16_t formId) {
    static_cast<void>(LoadForm(formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    LoadedFormFirstPageTail = nullptr;
    if (form == nullptr) return std::nullopt;
    const FormProperties properties = PropertiesOf(form);
    DisposeFormObjectList(form);
    return properties;
}

void GetFormProperties(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return;
    const std::string_view name = GetParamText(frame, table.next);
    const FieldArray& fields = TableFields(table.table);
    if (fields.formList == nullptr) return;
    std::optional<FormProperties> found;
    for (const FormListEntry& entry : fields.formList->forms) {
        if (!TextMatches(entry.name, name)) continue;
        if (auto properties = LoadFormProperties(entry.formId)) found = properties;
    }
    if (!found.has_value()) return;
    const int next = table.next;
    SetParamVariableLong(frame, next + parameters::GetFormProperties::kWidth, found->width);
    SetParamVariableLong(frame, next + parameters::GetFormProperties::kHeight, found->height);
    if (HasParam(frame, next + parameters::GetFormProperties::kPages))
        SetParamVariableLong(frame, next + parameters::GetFormProperties::kPages, found->pages);
    if (HasParam(frame, next + parameters::GetFormProperties::kFixedWidth))
        SetParamVariableBoolean(frame, next + parameters::GetFormProperties::kFixedWidth,
                                found->fixedWidth);
    if (HasParam(frame, next + parameters::GetFormProperties::kFixedHeight))
        SetParamVariableBoolean(frame, next + parameters::GetFormProperties::kFixedHeight,
                                found->fixedHeight);
    if (HasParam(frame, next + parameters::GetFormProperties::kTitle))
        SetParamVariableText(frame, next + parameters::GetFormProperties::kTitle, found->title);
}

// --- Titles

bool IsTextArray(const ArrayValue& array) {
    return array.type == ValueType::TextArray || array.type == ValueType::FixedStringArray;
}

bool IsNumberArray(const ArrayValue& array) {
    return array.type == ValueType::RealArray || array.type == ValueType::IntegerArray ||
           array.type == ValueType::LongintArray;
}

struct TitlePair {
    PString31 title;
    int32_t number = 0;
};

// The titles beside the numbers, element by element from 1, as far as both arrays go. None, with
// the error raised, when either is not an array of its kind.
std::optional<std::vector<TitlePair>> GetParamTitles(Frame frame, int titlesIndex,
                                                     int numbersIndex) {
    const ArrayValue* titles = GetParamArray(frame, titlesIndex);
    const ArrayValue* numbers = GetParamArray(frame, numbersIndex);
    if (titles == nullptr || numbers == nullptr) return std::nullopt;
    if (!IsTextArray(*titles) || !IsNumberArray(*numbers)) {
        RaiseSyntaxError(SyntaxError::ArrayExpected);
        return std::nullopt;
    }
    std::vector<TitlePair> pairs;
    const int32_t count = std::min(titles->data.count, numbers->data.count);
    for (int32_t element = 1; element <= count; ++element) {
        TitlePair pair;
        pair.title.Assign(
            GetValueCellText(ViewArrayElement(*titles, element)).substr(0, kLongestTitle));
        pair.number =
            static_cast<int32_t>(GetValueCellQuantity(ViewArrayElement(*numbers, element)));
        pairs.push_back(pair);
    }
    return pairs;
}

class [[nodiscard]] TitlesLock {
public:
    TitlesLock() : held_(LockTableTitles()) {}
    ~TitlesLock() {
        if (held_) UnlockTableTitles();
    }
    TitlesLock(const TitlesLock&) = delete;
    TitlesLock& operator=(const TitlesLock&) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

void SetTableTitles(Frame frame) {
    const std::optional<std::vector<TitlePair>> pairs =
        GetParamTitles(frame, parameters::SetTableTitles::kTitles, 2);
    if (!pairs.has_value()) return;
    const TitlesLock lock;
    if (!lock.Held()) return;
    std::vector<TableNumber> order;
    for (const TitlePair& pair : *pairs) {
        if (!IsTableNumber(pair.number)) continue;
        TableTitle* entry = GetOrAddTableTitle(TableFields(pair.number));
        if (entry == nullptr) continue;
        entry->title = pair.title;
        entry->keep = true;
        order.push_back(static_cast<TableNumber>(pair.number));
    }
    DropUnmarkedTableTitles();
    OrderTableTitles(order);
}

// The table itself, or a subtable field's subtable; null, with the error raised, for another field.
const FieldArray* GetParamTitledTable(Frame frame) {
    const FieldToken token = GetParamField(frame, parameters::SetFieldTitles::kTable);
    if (!IsTableNumber(token.table)) return nullptr;
    if (token.IsTable()) return &TableFields(token.table);
    const FieldDescriptor* field = FindField(token.table, token.field);
    if (field == nullptr || field->type != FieldType::Subtable) {
        RaiseSyntaxError(SyntaxError::SubtableExpected);
        return nullptr;
    }
    return field->subtable.get();
}

void SetFieldTitles(Frame frame) {
    const FieldArray* fields = GetParamTitledTable(frame);
    if (fields == nullptr) return;
    const std::optional<std::vector<TitlePair>> pairs =
        GetParamTitles(frame, parameters::SetFieldTitles::kTitles, 3);
    if (!pairs.has_value()) return;
    const TitlesLock lock;
    if (!lock.Held()) return;
    TableTitle* entry = GetOrAddTableTitle(*fields);
    if (entry == nullptr) return;
    std::vector<FieldTitle> titles;
    for (const TitlePair& pair : *pairs) {
        if (!fields->HasField(pair.number)) continue;
        titles.push_back({pair.title, static_cast<FieldNumber>(pair.number)});
    }
    entry->fields = std::move(titles);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::GetFormProperties, GetFormProperties},
    {Command::SetTableTitles, SetTableTitles},
    {Command::SetFieldTitles, SetFieldTitles},
};

}  // namespace

std::span<const CommandHandlerEntry> FormAndTitleCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
