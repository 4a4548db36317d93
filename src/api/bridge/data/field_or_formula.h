// What a column, a list or a report of the class library shows: either a field of a table's
// current record or a formula of the engine's language, with an optional display format.
//
//   FieldOrFormula price(Text255("[Items]Price * 1.2"));
//   price.SetFormatText(Text255("### ##0.00"));
//   std::unique_ptr<ValueBase> shown = price.Evaluate();   // a formatted text, or null
//
// It stores itself as a 'KOBJ' record, in the byte order of the machine that wrote it; a reader
// knows the other order by the tag, and the compiled formula is turned to this machine's order:
//
//   tag 'KOBJ' (u32, first character in the high byte), table (s16), field (s16),
//   format code (s16), the format text in the string's own stream form (character count n (s32),
//   then only when n > 0: encoding (s32, 2) and n + 1 16-bit units ending in 0), formula length m
//   (s32, 0 for none), then m bytes of compiled formula.
//
// Format codes: 0 none or a text format, 100 + n date format n, 200 + n time format n. Every
// operation that reaches the engine can yield.
#pragma once

#include <cstdint>
#include <memory>

#include "api/engine_bridge.h"
#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

class ValueBase;

constexpr FourCharCode kFieldOrFormulaTag = "KOBJ"_code;
constexpr int16_t kDateFormatCodes = 100;
constexpr int16_t kTimeFormatCodes = 200;

class FieldOrFormula final : public BaseObject {
public:
    // Compiles the text; a text the engine cannot compile leaves no formula. The name is the
    // formula written out again by the engine.
    explicit FieldOrFormula(const String& formula);
    // A field, numbered in the view given; it is kept by its real numbers.
    FieldOrFormula(int16_t table, int16_t field, StructureView view);
    // A copy of the compiled formula, which stays the caller's.
    explicit FieldOrFormula(Handle compiledFormula);
    // Read from a 'KOBJ' record; a record that does not read leaves an empty reference.
    FieldOrFormula(const void* record, int32_t length);
    ~FieldOrFormula() override;
    FieldOrFormula(const FieldOrFormula&) = delete;
    FieldOrFormula& operator=(const FieldOrFormula&) = delete;

    // The engine's compiled form of the text, a new handle of the caller's; null when it does not
    // compile.
    static Handle CompileFormula(const String& text);

    // A new handle of the caller's holding the record; null when it cannot be written.
    Handle Flatten() const;
    // The value shown, a new one of the caller's; null without a field or formula, or when the
    // formula fails. Booleans, dates and times become texts; texts and numbers go through the
    // format text. A format code that does not fit the value's kind is reset.
    std::unique_ptr<ValueBase> Evaluate();

    // Both 0 for a formula.
    void GetTableField(int16_t& table, int16_t& field) const;
    // "[Table]Field" in the virtual structure's names, or the formula's text.
    void GetName(String& name) const { name.Assign(name_); }
    int16_t GetFormat(String& format) const;
    Handle GetFormula() const { return formula_; }
    void SetFormatText(const String& format);
    // Both at once, as an editor of the reference chose them.
    void SetFormat(const String& format, int16_t code);
    // The reference becomes the field, its formula freed; or the formula, which it takes over, and
    // no field. Each renews the name.
    void TakeField(int16_t table, int16_t field);
    void TakeFormula(Handle formula);
    // Item n of the application's lists of date and time formats; n = 0 is no format text.
    void SetDateFormat(int16_t n);
    void SetTimeFormat(int16_t n);

private:
    void RenewName();
    void Read(const void* record, int32_t length);

    int16_t table_ = 0;
    int16_t field_ = 0;
    Text255 name_;
    Handle formula_ = nullptr;
    Text255 format_;
    int16_t formatCode_ = 0;
};

}  // namespace kz
