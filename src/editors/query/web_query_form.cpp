#include "editors/query/web_query_form.h"

#include <string>
#include <vector>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/query/query_values.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_variables.h"
#include "foundation/resources.h"
#include "foundation/window/dialog_arrays.h"

namespace kz {
namespace {

constexpr const char* kWebSearchForm = "Search On Web";
constexpr int kWebRows = 6;
// Row n's objects are these names followed by n.
constexpr const char* kWebField = "field";
constexpr const char* kWebOperator = "comp";
constexpr const char* kWebConjunction = "logic";
constexpr const char* kWebValue = "val";

// The fields that a browser can search by a typed value.
bool IsWebSearchable(const FieldDescriptor& field) {
    using enum FieldType;
    return field.type != Picture && field.type != Subtable && field.type != Blob &&
           !field.Has(kFieldInvisible);
}

std::string RowName(const char* base, int row) {
    return base + std::to_string(row);
}

// Each pop-up's first element is empty, for a row left out; the element chosen is 1 when none is.
class WebQueryDialog : public DialogController {
public:
    explicit WebQueryDialog(TableNumber table) : DialogController(kWebSearchForm), table_(table) {
        const FieldArray& fields = TableFields(table);
        for (FieldNumber field = 1; field <= fields.FieldCount(); ++field)
            if (IsWebSearchable(fields.Field(field))) searchable_.push_back(field);
    }

    void OnLoad() override {
        for (int row = 1; row <= kWebRows; ++row) {
            FillPopUp(RowName(kWebField, row), FieldTitles());
            FillPopUp(RowName(kWebOperator, row),
                      ListTexts(kQueryOperatorTexts, 2, kQueryOperatorCount));
            FillPopUp(RowName(kWebConjunction, row),
                      ListTexts(kWebConjunctionTexts, 1, kQueryConjunctionCount));
        }
    }

    // An accepted form with a value that its field does not read stays open.
    int32_t OnObjectEvent(int16_t, PStringView, bool cancelled, bool& done) override {
        if (!done || cancelled) return 0;
        lines_.clear();
        for (int row = 1; row <= kWebRows; ++row) {
            if (!ReadRow(row)) {
                done = false;
                return 0;
            }
        }
        return 1;
    }

    AcceptedQuery Accepted() const { return {lines_, QueryScope::Table}; }

private:
    std::vector<std::string> FieldTitles() const {
        std::vector<std::string> titles;
        for (const FieldNumber field : searchable_)
            titles.emplace_back(GetFieldTitle(TableFields(table_), field).View());
        return titles;
    }

    // Items `first` to `first + count - 1` of the list.
    static std::vector<std::string> ListTexts(int16_t list, int16_t first, int32_t count) {
        std::vector<std::string> texts;
        for (int16_t item = first; item < first + count; ++item)
            texts.emplace_back(GetIndStringCached(list, item).View());
        return texts;
    }

    void FillPopUp(const std::string& name, const std::vector<std::string>& texts) {
        const PString31 variable(name);
        SetDialogTextArrayEmpty(*dialog_, variable);
        SetDialogArrayText(*dialog_, variable, -1, PStringView());
        for (const std::string& text : texts)
            SetDialogArrayText(*dialog_, variable, -1, PString255(text).View());
        SetDialogVariableLong(*dialog_, variable, 1);
    }

    // The element chosen after the empty one: 0 for none.
    int32_t Chosen(const char* base, int row) {
        return GetDialogVariableLong(*dialog_, PString31(RowName(base, row))) - 1;
    }

    // And when none is chosen.
    QueryConjunction ChosenConjunction(int row) {
        const int32_t chosen = Chosen(kWebConjunction, row);
        if (chosen < 1 || chosen > kQueryConjunctionCount) return QueryConjunction::And;
        return static_cast<QueryConjunction>(chosen);
    }

    // A row without a field or a comparison is left out; false, with a word to the user, for a
    // value that its field does not read.
    bool ReadRow(int row) {
        const int32_t field = Chosen(kWebField, row);
        const int32_t comparison = Chosen(kWebOperator, row);
        if (field < 1 || field > std::ssize(searchable_) || comparison < 1 ||
            comparison > kQueryOperatorCount)
            return true;
        const FieldNumber number = searchable_[static_cast<size_t>(field - 1)];
        const FieldDescriptor& descriptor = TableFields(table_).Field(number);
        const PString255 text = GetObjectText(PString31(RowName(kWebValue, row)));
        std::optional<FieldValue> value = ReadQueryValue(descriptor, text.View());
        if (!value) return false;
        QueryLine line{.field = number,
                       .comparison = static_cast<QueryOperator>(comparison),
                       .value = *std::move(value)};
        if (!lines_.empty()) line.conjunction = ChosenConjunction(row);
        lines_.push_back(std::move(line));
        return true;
    }

    const TableNumber table_;
    std::vector<FieldNumber> searchable_;
    std::vector<QueryLine> lines_;
};

}  // namespace

std::optional<AcceptedQuery> WebQueryForm(TableNumber table) {
    WebQueryDialog form(table);
    if (form.DoModal() == 0) return std::nullopt;
    return form.Accepted();
}

}  // namespace kz
