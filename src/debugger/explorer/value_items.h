// The value rows of the watch list and the explorer: variables, parameters, tables, fields and
// expressions, and how each is made from method text.
//
// A named item keeps an element index as value_text.h counts them: kWholeValue for the value,
// kCurrentElementNumber for the row of an array's current element number, 0 and above for an
// element. A variable is found by its name each time it is read, so that a variable that was
// cleared or made anew never leaves a row pointing at memory that is gone.
//
// Evaluating an expression runs the language and can yield; nothing else here does.
#pragma once

#include <optional>

#include "debugger/explorer/explorer_item.h"
#include "debugger/value_text.h"
#include "language/code/method_code.h"
#include "language/values/field_token.h"
#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct Token;
struct VariableSlot;

// An array unfolds into its count row and at most this many elements after element 0.
constexpr int32_t kMostElementRows = 100;

class ExplorerNamedItem : public ExplorerItem {
public:
    ExplorerNamedItem(ExplorerKind kind, int32_t element) : ExplorerItem(kind), element_(element) {}

    int32_t ElementIndex() const { return element_; }
    void SetElementIndex(int32_t index) override { element_ = index; }

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool CanEditName() const override { return true; }
    bool CanEditValue(const ExplorerContext& context) override;
    bool HasChildren(const ExplorerContext& context) override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    ValueType GetValueType(const ExplorerContext& context) override;
    uint32_t FillRowInfo(const ExplorerContext& context) override;
    void Expand(ExplorerTree& tree, ExplorerRow row) override { AddElementChildren(tree, row); }
    bool Refresh(ExplorerTree& tree, ExplorerRow row, bool force) override;
    int16_t GetIconNumber() const override { return 866; }

    virtual void AddElementChildren(ExplorerTree& tree, ExplorerRow row);
    // A copy of the value as it is now; undefined when there is none.
    virtual OwnedValue GetValue(const ExplorerContext& context) = 0;
    virtual std::string GetBaseName() const = 0;

protected:
    // The named data after the element index.
    [[nodiscard]] virtual ResultCode ReadOwn(SwapStream& stream) = 0;
    [[nodiscard]] virtual ResultCode WriteOwn(SwapStream& stream) const = 0;
    bool SameElement(const ExplorerNamedItem& other) const { return other.element_ == element_; }

private:
    int32_t element_;
};

// The last element of the array that the item stands for as a whole (its elements run from 0);
// -1 for any other item or value.
int32_t LastElementIndex(ExplorerItem& item, const ExplorerContext& context);

// Kinds 2 and 3: a variable of the interprocess table or of the running process's.
class VariableItem final : public ExplorerNamedItem {
public:
    VariableItem(ExplorerKind kind, PStringView name, int32_t element = kWholeValue)
        : ExplorerNamedItem(kind, element), name_(name) {}

    PStringView Name() const { return name_; }
    // Null when the table has no variable of that name now.
    VariableSlot* FindSlot() const;

    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    bool SetValueFromText(std::string_view text, const ExplorerContext& context) override;
    OwnedValue GetValue(const ExplorerContext& context) override;
    std::string GetBaseName() const override;

protected:
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;

private:
    PString31 name_;
};

// Kind 4: a local variable of the frame; kind 5: a parameter ($0 the result).
class LocalItem final : public ExplorerNamedItem {
public:
    LocalItem(PStringView name, int32_t element = kWholeValue)
        : ExplorerNamedItem(ExplorerKind::LocalVariable, element), name_(name) {}

    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    bool SetValueFromText(std::string_view text, const ExplorerContext& context) override;
    OwnedValue GetValue(const ExplorerContext& context) override;
    std::string GetBaseName() const override;

protected:
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;

private:
    VariableSlot* FindSlot(const ExplorerContext& context) const;
    PString31 name_;
};

class ParameterItem final : public ExplorerNamedItem {
public:
    explicit ParameterItem(int16_t number, int32_t element = kWholeValue)
        : ExplorerNamedItem(ExplorerKind::Parameter, element), number_(number) {}

    int16_t Number() const { return number_; }
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    bool SetValueFromText(std::string_view text, const ExplorerContext& context) override;
    OwnedValue GetValue(const ExplorerContext& context) override;
    std::string GetBaseName() const override;

protected:
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;

private:
    VariableSlot* FindSlot(const ExplorerContext& context) const;
    int16_t number_;
};

// Kind 21: the running process's default table, as a pointer to it.
class DefaultTableItem final : public ExplorerNamedItem {
public:
    DefaultTableItem() : ExplorerNamedItem(ExplorerKind::DefaultTable, kWholeValue) {}
    ExplorerItemRef Clone() const override;
    bool CanEditValue(const ExplorerContext&) override { return false; }
    OwnedValue GetValue(const ExplorerContext& context) override;
    std::string GetBaseName() const override;
    int16_t GetIconNumber() const override { return 877; }

protected:
    [[nodiscard]] ResultCode ReadOwn(SwapStream&) override { return 0; }
    [[nodiscard]] ResultCode WriteOwn(SwapStream&) const override { return 0; }
};

// Kind 8: a table, with the count of its selection; it unfolds into its locked records and its
// fields.
class TableItem final : public ExplorerItem {
public:
    explicit TableItem(int16_t table) : ExplorerItem(ExplorerKind::Table), table_(table) {}

    int16_t Table() const { return table_; }
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool IsNameLocked() const override { return true; }
    bool CanEditName() const override { return true; }
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    uint32_t FillRowInfo(const ExplorerContext& context) override;
    void Expand(ExplorerTree& tree, ExplorerRow row) override;
    int16_t GetIconNumber() const override { return 864; }

private:
    int16_t table_;
};

// Kind 9: a field of a table's current record, which can be typed in.
class FieldItem final : public ExplorerItem {
public:
    explicit FieldItem(const FieldToken& field)
        : ExplorerItem(ExplorerKind::Field), field_(field) {}

    const FieldToken& Field() const { return field_; }
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool CanEditName() const override { return true; }
    bool CanEditValue(const ExplorerContext& context) override;
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    ValueType GetValueType(const ExplorerContext& context) override;
    bool SetValueFromText(std::string_view text, const ExplorerContext& context) override;
    int16_t GetIconNumber() const override { return 865; }

private:
    FieldToken field_;
};

// Kind 10: any other code, evaluated in the frame each time it is shown.
class ExpressionItem final : public ExplorerItem {
public:
    explicit ExpressionItem(MethodCode code);

    const std::string& Text() const { return text_; }
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool CanEditName() const override { return true; }
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext&) override { return text_; }
    // Yields, as the code may.
    std::string GetValueText(const ExplorerContext& context) override;
    int16_t GetIconNumber() const override { return 875; }

private:
    MethodCode code_;
    std::string text_;
};

// Kind 29: how many records of the table the process holds locked, as the other rows tell the
// process that the pane watches: its current record, its record stack and what its transaction
// changed. Another process's locks are not this process's.
class LockedRecordsItem final : public ExplorerItem {
public:
    explicit LockedRecordsItem(int16_t table)
        : ExplorerItem(ExplorerKind::LockedRecords), table_(table) {}
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;

private:
    int16_t table_;
};

// The item that one token stands for: a variable, a parameter, a table or a field; null for any
// other token.
ExplorerItemRef MakeItemFromToken(const FieldArray* defaultTable, const Token& token);
// A code that is one such token alone, or the token with a constant element index, makes that
// item; anything else an expression item.
ExplorerItemRef MakeItemFromCode(const FieldArray* defaultTable, MethodCode code);
// The item at the token of that index (from 0) in the code: the token alone, or, when a bracket
// opens after it, the token with the bracket and what it holds up to its close. A bracket that
// never closes leaves the token alone and sets `unclosed`. Null when the token makes no item.
ExplorerItemRef MakeItemAtToken(const FieldArray* defaultTable, const MethodCode& code,
                                size_t position, bool& unclosed);
// The text as the user typed it; null when it is no code at all.
ExplorerItemRef MakeItemFromText(const FieldArray* defaultTable, std::string_view text);

}  // namespace kz
