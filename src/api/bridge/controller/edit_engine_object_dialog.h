// The dialog of the form "EditEngineObject": what a field-or-formula reference shows, a field
// chosen in the list of tables and fields (page 1) or a formula (page 2), and its display format,
// typed or picked from the formats that suit the field's type. The reference stays the caller's
// and changes only when the user accepts.
//
// Format codes follow the reference's: 0 a text or number format, 100 + n the nth date format,
// 200 + n the nth time format; a date or time format typed that is in no list gives 99 or 199.
#pragma once

#include <cstdint>

#include "api/bridge/controller/form_controller.h"
#include "foundation/classlib/arrays/object_array.h"

namespace kz {

class FieldOrFormula;

class EditEngineObjectDialog final : public FormController {
public:
    // A reference without a field, or with one the structure lacks, starts on table 1, field 1.
    // The formula is copied: the dialog owns its copy until the user accepts.
    explicit EditEngineObjectDialog(FieldOrFormula& reference);
    ~EditEngineObjectDialog() override;

    bool OnLoad() override;
    bool OnLoadDone() override;
    // Writes the reference: the field of the list on the field page; on the formula page the
    // formula as typed, compiled again, or as the formula editor left it.
    bool CanAccept() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    // A click in the list of fields chooses the field and ends the dialog.
    void OnMouseEvent13(const String& object, int16_t page, int32_t x, int32_t y) override;

private:
    enum class Page : int16_t { Field = 1, Formula = 2 };
    // The format list that suits the page and the field, with the current format chosen.
    void FillFormats(Page page);
    void ShowFormats(const ObjectArray& formats, int32_t chosen);
    void TakeTypedFormat(Page page);
    void TakePickedFormat(Page page);
    void TakeListField();
    void EditFormula();
    void CompileTypedFormula();
    // The list and the code of a format position on the page: the field's type chooses the list
    // on the field page, the part of the list of all formats on the formula page.
    const ObjectArray* FormatsOfField() const;
    int16_t CodeOf(Page page, int32_t position) const;

    FieldOrFormula& reference_;
    ObjectArray alphaFormats_;
    ObjectArray numberFormats_;
    ObjectArray dateFormats_;
    ObjectArray timeFormats_;
    ObjectArray allFormats_;
    Text255 format_;
    int16_t formatCode_ = 0;
    int16_t table_ = 1;
    int16_t field_ = 1;
    Handle formula_ = nullptr;
};

}  // namespace kz
