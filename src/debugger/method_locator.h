// Method locators: where a piece of the application's code lives. A frame of the call chain owns
// one, and so does every break point, which is stored with the structure through the swap stream.
//
//   kind  class                  designates                     method number
//   1     ProjectMethodLocator   a project method               the method's
//   2     ObjectMethodLocator    the method of a form object    the object's; -1 for none
//   3     FormMethodLocator      a form method                  the form's method
//   4     TableMethodLocator     a table method                 the table's number
//   5     DatabaseMethodLocator  a database method (1 to 8)     its method; 0 outside 1 to 8
//   6     FormulaLocator         a formula run for a plug-in    none; never stored
//   7     TriggerLocator         the trigger of a table         the table's number
//
// In the stream a locator is its kind (by WriteWithKind), then its method number and its kind
// again, then by kind: 2 the table, the form id and the object name; 3 the table and the form id;
// 4 and 7 the table; 5 the index. A table is a field token: table number (0 alone for none), field
// 0, the path length and the path. Kind 6 writes nothing after the first kind.
//
// The base class is the foundation's. Names that are not known (an index out of range) are "??"
// and do not resolve. Nothing here yields, except LocatorForMethodNumber, which may load forms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/method_locator.h"

namespace kz {

struct FieldArray;
class MethodCode;
class SwapStream;

constexpr int16_t kObjectMethodIcon = 869;
constexpr int16_t kFormMethodIcon = 870;
constexpr int16_t kFormulaIcon = 693;

// Kinds 1 to 5 and 7 with empty fields; null for kind 6 and any other.
std::unique_ptr<MethodLocator> CreateMethodLocator(MethodLocatorKind kind);

// The kind as 16 bits, then the locator.
[[nodiscard]] ResultCode WriteWithKind(SwapStream& stream, MethodLocator& locator);
// Null, with the stream's error (or -1 for an unknown kind or a bad path), on failure.
std::unique_ptr<MethodLocator> ReadWithKind(SwapStream& stream, ResultCode& status);

// The name that GetName gives, in a string of its own.
PString255 LocatorName(MethodLocator& locator);

class ProjectMethodLocator : public MethodLocator {
public:
    explicit ProjectMethodLocator(int16_t number = 0)
        : MethodLocator(MethodLocatorKind::ProjectMethod, number) {}
    // From 1 in the project method table; "??" when out of range.
    static std::unique_ptr<ProjectMethodLocator> ForIndex(int index);
    // Makes this one designate that method, as ForIndex would.
    void SetToIndex(int index);

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    void GetName(PStringRef name) override;
    bool Resolve() override;
    ProjectMethodLocator* Clone() const override { return new ProjectMethodLocator(*this); }

    PString31 name;
    bool nameKnown = false;
};

class ObjectMethodLocator : public MethodLocator {
public:
    ObjectMethodLocator() : MethodLocator(MethodLocatorKind::ObjectMethod, 0) {}
    // The form by its number in the table's form list; "??" when out of range.
    static std::unique_ptr<ObjectMethodLocator> ForObject(FieldArray* table, int formIndex,
                                                          PStringView objectName,
                                                          int16_t objectMethod);

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    int16_t IconId() const override { return kObjectMethodIcon; }
    void GetName(PStringRef name) override;
    bool Resolve() override;
    ObjectMethodLocator* Clone() const override { return new ObjectMethodLocator(*this); }

    FieldArray* table = nullptr;
    int16_t formId = 0;
    PString31 formName;
    PString63 objectName;
    bool formNameKnown = false;
};

class FormMethodLocator : public MethodLocator {
public:
    FormMethodLocator() : MethodLocator(MethodLocatorKind::FormMethod, 0) {}
    static std::unique_ptr<FormMethodLocator> ForForm(FieldArray* table, int formIndex);

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    int16_t IconId() const override { return kFormMethodIcon; }
    void GetName(PStringRef name) override;
    bool Resolve() override;
    FormMethodLocator* Clone() const override { return new FormMethodLocator(*this); }

    int16_t formId = 0;
    PString31 formName;
    FieldArray* table = nullptr;
    bool nameKnown = false;
};

// Kinds 4 and 7, which name a table alone; the method number is the table's.
class TableLocator : public MethodLocator {
public:
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    bool Resolve() override;

    FieldArray* table = nullptr;

protected:
    TableLocator(MethodLocatorKind kind, FieldArray* of);
};

class TableMethodLocator : public TableLocator {
public:
    explicit TableMethodLocator(FieldArray* of = nullptr)
        : TableLocator(MethodLocatorKind::TableMethod, of) {}
    void GetName(PStringRef name) override;
    TableMethodLocator* Clone() const override { return new TableMethodLocator(*this); }
};

class DatabaseMethodLocator : public MethodLocator {
public:
    explicit DatabaseMethodLocator(int16_t databaseMethod = 0);

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    void GetName(PStringRef name) override;
    bool Resolve() override;
    DatabaseMethodLocator* Clone() const override { return new DatabaseMethodLocator(*this); }

    int16_t index = 0;
};

class FormulaLocator : public MethodLocator {
public:
    explicit FormulaLocator(const MethodCode* code)
        : MethodLocator(MethodLocatorKind::Unnamed, 0), formula(code) {}

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream&, int32_t) override { return 0; }
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream&) override { return 0; }
    int16_t IconId() const override { return kFormulaIcon; }
    void GetName(PStringRef name) override;
    FormulaLocator* Clone() const override { return new FormulaLocator(*this); }

    const MethodCode* formula;  // Not owned.
};

class TriggerLocator : public TableLocator {
public:
    explicit TriggerLocator(FieldArray* of = nullptr)
        : TableLocator(MethodLocatorKind::Trigger, of) {}
    void GetName(PStringRef name) override;
    TriggerLocator* Clone() const override { return new TriggerLocator(*this); }
};

// The project method with that code id, or with a table the table's own method, a form of it,
// or an object of its forms with that method number. Null when nothing has it.
std::unique_ptr<MethodLocator> LocatorForMethodNumber(int16_t number, FieldArray* table = nullptr);

// The table's reference text: "[Table]", and the path of a subtable.
std::string TableReferenceText(const FieldArray* table);

// Field tokens in the locators' stream layout.
[[nodiscard]] ResultCode WriteFieldToken(SwapStream& stream, const FieldArray* table);
[[nodiscard]] ResultCode ReadFieldToken(SwapStream& stream, FieldArray*& table);

}  // namespace kz
