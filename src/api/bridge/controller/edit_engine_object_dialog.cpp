/*
 * Lets the user choose what a reference shows, a field of the structure or a formula, and the
 * display format for it. The constructor copies the reference's state into members, the event
 * methods change those members and the dialog's variables, and CanAccept alone writes the result
 * back. Formats are kept twice, in one list for each kind and joined in allFormats_, so a format's
 * code follows from its position and the current page. formula_ is a handle owned by the dialog
 * until CanAccept hands it over.
 */
#include "api/bridge/controller/edit_engine_object_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "api/bridge/data/field_or_formula.h"
#include "db/files/fields.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The engine's lists of display formats, and the labels of the form's two pages.
constexpr int16_t kAlphaFormatList = 156;
constexpr int16_t kNumberFormatList = 74;
constexpr int16_t kDateFormatList = 73;
constexpr int16_t kTimeFormatList = 148;
constexpr int16_t kPageLabelList = 11003;

// The types that the list of fields leaves out, ended by 0: BLOBs, subtables and fields of no type.
constexpr uint8_t kFieldListFilter[] = {static_cast<uint8_t>(FieldType::Blob),
                                        static_cast<uint8_t>(FieldType::Subtable),
                                        static_cast<uint8_t>(FieldType::None), 0};

// Positions count from 1; a format that no list holds is at -1.
constexpr int32_t kNotListed = -1;

// An empty format is not looked up. A result outside 1 to the list's count also becomes
// kNotListed, so callers have one value to test: in a list of 12, a found position of 0 or 13
// gives -1.
int32_t PositionIn(const ObjectArray& list, const String& format) {
    const int32_t found = format.IsEmpty() ? 0 : list.FindObject(format);
    return found >= 1 && found <= list.GetCount() ? found : kNotListed;
}

void AppendAll(ObjectArray& to, const ObjectArray& from) {
    for (int32_t i = 1; i <= from.GetCount(); ++i) {
        const String* item = from.GetAt(i);
        auto copy = std::make_unique<Text255>();
        // A null item becomes an empty text and is not skipped, so that the joined list keeps as
        // many entries as its parts. CodeOf computes with those counts.
        if (item != nullptr) copy->Assign(*item);
        to.AppendObject(std::move(copy));
    }
}

// The program's lists, unless the structure's resource file has lists of its own.
void LoadFormats(ObjectArray& formats, int16_t id) {
    if (TheBridge != nullptr && TheBridge->GetEngineResourceFile() != nullptr) {
        formats.LoadStringList(*TheBridge->GetEngineResourceFile(), id);
    }
    // The program's list is loaded only while the count is still 0, so the two sources do not mix.
    // This also covers a structure file that has no list of that number.
    if (formats.GetCount() == 0 && ApplicationResources != nullptr) {
        formats.LoadStringList(*ApplicationResources, id);
    }
}

}  // namespace

EditEngineObjectDialog::EditEngineObjectDialog(FieldOrFormula& reference)
    : FormController(nullptr, "EditEngineObject"), reference_(reference) {
    reference.GetTableField(table_, field_);
    formatCode_ = reference.GetFormat(format_);
    // Takes a copy of its own, because the dialog may dispose of or replace formula_ while the
    // reference still holds its handle.
    if (reference.GetFormula() != nullptr) formula_ = toolbox::CopyHandle(reference.GetFormula());
    const bool known = TheBridge != nullptr && table_ >= 1 && field_ >= 1 &&
                       TheBridge->GetFieldType(table_, field_) >= 0;
    // When the reference names no field that the bridge knows, or there is no bridge, the dialog
    // starts on table 1, field 1, so that the list has a field to select.
    if (!known) table_ = field_ = 1;
    LoadFormats(alphaFormats_, kAlphaFormatList);
    LoadFormats(numberFormats_, kNumberFormatList);
    LoadFormats(dateFormats_, kDateFormatList);
    LoadFormats(timeFormats_, kTimeFormatList);
    // CodeOf relies on this order of alpha, number, date and time. Moving a part here means
    // changing the sums there.
    for (const ObjectArray* part : {&alphaFormats_, &numberFormats_, &dateFormats_, &timeFormats_})
        AppendAll(allFormats_, *part);
}

EditEngineObjectDialog::~EditEngineObjectDialog() {
    // formula_ is null here if CanAccept has handed it over, so the reference's handle is not
    // disposed of twice.
    if (formula_ != nullptr) toolbox::DisposeHandle(formula_);
}

bool EditEngineObjectDialog::OnLoad() {
    FillArrayFromResource("vTab", "STR#"_code, kPageLabelList);
    for (const char* button : {"bOK", "bCancel", "bEdit"}) SetLong(button, 0);
    Text255 source;
    // CompileTypedFormula asks the reference for the same text again to see whether the user
    // changed it.
    reference_.GetName(source);
    SetTextThroughHandle("vFormula", source);
    SetString("vFormat", format_);
    ClearStringArray("vFormats");
    return true;
}

bool EditEngineObjectDialog::OnLoadDone() {
    // Every table, open to show its fields, in the structure's order.
    static_cast<void>(FillFieldList("vFields", {.table = 0,
                                                .typeFilter = kFieldListFilter,
                                                .option = 1,
                                                .expand = 1,
                                                .view = StructureView::Real}));
    // Comes after the list is built, as there is no row to select before that.
    SelectListField("vFields", table_, field_, 0, StructureView::Real);
    // A reference with a formula opens on the formula page. The page is also passed to FillFormats
    // directly, which therefore need not ask the engine for it.
    const bool formula = formula_ != nullptr;
    if (formula) GotoPage(static_cast<int16_t>(Page::Formula));
    FillFormats(formula ? Page::Formula : Page::Field);
    return true;
}

bool EditEngineObjectDialog::CanAccept() {
    reference_.SetFormat(format_, formatCode_);
    // The page in front decides the kind of reference: on the field page formula_ is not handed
    // over and goes with the dialog.
    if (GetPage() == static_cast<int16_t>(Page::Field)) {
        reference_.TakeField(table_, field_);
        return true;
    }
    CompileTypedFormula();
    // Ownership moves to the reference and formula_ becomes null in one step. The typed text must
    // be compiled before this, since it may replace the handle.
    reference_.TakeFormula(std::exchange(formula_, nullptr));
    return true;
}

// What the user typed is what the reference is to show; the formula editor's answer came back
// into the same variable.
void EditEngineObjectDialog::CompileTypedFormula() {
    Text255 shown;
    reference_.GetName(shown);
    WideHandleString typed;
    GetTextThroughHandle("vFormula", typed);
    // An unchanged text keeps the compiled formula at hand. Without one, the text is compiled even
    // if it equals what was shown.
    if (formula_ != nullptr && typed.CompareWith(shown) == 0) return;
    // The old handle is disposed of once a new one exists; when compiling yields nothing, formula_
    // stays as it was.
    if (const Handle compiled = FieldOrFormula::CompileFormula(typed)) {
        if (formula_ != nullptr) toolbox::DisposeHandle(formula_);
        formula_ = compiled;
    }
}

void EditEngineObjectDialog::OnObjectChanged(const String& object, int16_t page) {
    // Any page other than the formula page counts as the field page.
    const Page on = page == static_cast<int16_t>(Page::Formula) ? Page::Formula : Page::Field;
    const std::string name = object.ToBytes(TextEncoding::Windows);
    if (name == "vTab") {
        FillFormats(on);
    } else if (name == "vFormat") {
        TakeTypedFormat(on);
    } else if (name == "vFormats") {
        TakePickedFormat(on);
    } else if (name == "vFields") {
        TakeListField();
    } else if (name == "bEdit") {
        EditFormula();
    }
}

void EditEngineObjectDialog::OnMouseEvent13(const String& object, int16_t, int32_t, int32_t) {
    if (object.ToBytes(TextEncoding::Windows) != "vFields") return;
    // The field under the selection is taken into table_ and field_ before the dialog is marked as
    // closing, so CanAccept can use it.
    TakeListField();
    MarkClosing();
}

// Formats
// ------------------------------------------------------------------------------------------

const ObjectArray* EditEngineObjectDialog::FormatsOfField() const {
    const int16_t type = TheBridge != nullptr ? TheBridge->GetFieldType(table_, field_) : -1;
    // Covers both a missing bridge and a field it does not know. Callers take the null as a field
    // without formats.
    if (type < 0) return nullptr;
    switch (static_cast<FieldType>(type)) {
        case FieldType::Alpha:
        case FieldType::Text: return &alphaFormats_;
        case FieldType::Real:
        case FieldType::Integer:
        case FieldType::Longint: return &numberFormats_;
        case FieldType::Date: return &dateFormats_;
        case FieldType::Time: return &timeFormats_;
        default: return nullptr;
    }
}

// On the field page the position counts within the field's own list, on the formula page within
// allFormats_. With 10 alpha, 8 number and 6 date formats, texts is 18 and dates is 24: position
// 18 has no code, position 20 is the second date format, position 25 the first time format.
int16_t EditEngineObjectDialog::CodeOf(Page page, int32_t position) const {
    if (page == Page::Field) {
        const ObjectArray* list = FormatsOfField();
        if (list == &dateFormats_) return static_cast<int16_t>(kDateFormatCodes + position);
        if (list == &timeFormats_) return static_cast<int16_t>(kTimeFormatCodes + position);
        return 0;
    }
    const int32_t texts = alphaFormats_.GetCount() + numberFormats_.GetCount();
    const int32_t dates = texts + dateFormats_.GetCount();
    if (position <= texts || position > allFormats_.GetCount()) return 0;
    if (position <= dates) return static_cast<int16_t>(kDateFormatCodes + position - texts);
    return static_cast<int16_t>(kTimeFormatCodes + position - dates);
}

void EditEngineObjectDialog::ShowFormats(const ObjectArray& formats, int32_t chosen) {
    std::vector<const String*> items;
    Text255 empty;
    for (int32_t i = 1; i <= formats.GetCount(); ++i) {
        const String* item = formats.GetAt(i);
        // SetStringArrayFromList dereferences what it gets, so a null item is replaced by the
        // address of empty, which outlives the vector's use.
        items.push_back(item != nullptr ? item : &empty);
    }
    SetStringArrayFromList("vFormats", items);
    // The variable vFormats holds the array and, as a number, the chosen element. kNotListed is
    // raised to 0, which selects nothing. The array is filled first, then the choice is set.
    SetLong("vFormats", std::max(chosen, 0));
}

void EditEngineObjectDialog::FillFormats(Page page) {
    if (page == Page::Formula) {
        ShowFormats(allFormats_, PositionIn(allFormats_, format_));
        return;
    }
    const ObjectArray* list = FormatsOfField();
    if (list == nullptr) {
        ClearStringArray("vFormats");
        return;
    }
    // Date and time formats are found by code: the remainder by 100 is the position, so a code
    // ending in 05 selects the fifth. Other formats are found by their text.
    const bool byCode = list == &dateFormats_ || list == &timeFormats_;
    ShowFormats(*list, byCode ? formatCode_ % 100 : PositionIn(*list, format_));
}

void EditEngineObjectDialog::TakeTypedFormat(Page page) {
    GetString("vFormat", format_);
    const ObjectArray* list = page == Page::Formula ? &allFormats_ : FormatsOfField();
    const int32_t position = list != nullptr ? PositionIn(*list, format_) : 0;
    formatCode_ = page == Page::Formula && position == kNotListed ? 0 : CodeOf(page, position);
    SetLong("vFormats", std::max(position, 0));
}

void EditEngineObjectDialog::TakePickedFormat(Page page) {
    const int32_t item = GetLong("vFormats");
    // With no element chosen, the typed format and its code stay as they are.
    if (item < 1) return;
    GetArrayText("vFormats", item, format_);
    SetString("vFormat", format_);
    formatCode_ = CodeOf(page, item);
}

void EditEngineObjectDialog::TakeListField() {
    const ListSelection chosen = GetListSelection("vFields", StructureView::Real);
    // A selection that lacks a table or a field is ignored, and the last field taken stays in
    // force.
    if (chosen.table < 1 || chosen.field < 1) return;
    table_ = chosen.table;
    field_ = chosen.field;
    // The new field may have another type, and with it another list of formats.
    FillFormats(Page::Field);
}

// The dialog steps aside while the engine's formula editor is open.
void EditEngineObjectDialog::EditFormula() {
    if (TheBridge == nullptr) return;
    WideHandleString text;
    GetTextThroughHandle("vFormula", text);
    ShowWindow(false);
    const int32_t compiled = TheBridge->EditFormula(text, table_);
    // The window comes back before the answer is looked at, so it reappears whether or not there
    // is a formula.
    ShowWindow(true);
    SelectWindow();
    const Handle formula = LiveHandleFromValue(compiled);
    // Without a formula both formula_ and the text on show are left alone.
    if (formula == nullptr) return;
    if (formula_ != nullptr) toolbox::DisposeHandle(formula_);
    formula_ = formula;
    SetTextThroughHandle("vFormula", text);
}

// The bridge's entry
// ---------------------------------------------------------------------------------

uint8_t EngineBridge::RunEditEngineObjectDialog(FieldOrFormula& object) {
    EditEngineObjectDialog dialog(object);
    // DoModal's result is reduced to its low byte: 0x0101 would come back as 1.
    return static_cast<uint8_t>(dialog.DoModal(0) & 0xFF);
}

}  // namespace kz
