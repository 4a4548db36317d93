// The editors' pop-ups of display formats: each acts on the selected columns of its kind, and
// shows their format when they share one. An import has only the booleans' pop-up, whose format
// says how the file writes true and false.
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "impexp/editors/transfer_dialogs.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

constexpr int16_t kTransferTexts = 440;
constexpr int16_t kDefaultFormatItem = 11;
constexpr int16_t kFormatMenuId = 430;

// A column takes the formats of the field it reads or fills: an import's file may write its
// booleans as words that look like any text.
FieldType KindOfColumn(const TransferColumn& column) {
    const FieldDescriptor* field =
        column.IsFieldSource() ? FindField(column.table, column.fieldNumber) : nullptr;
    return field != nullptr ? field->type : column.type;
}

bool IsAlphaKind(FieldType type) {
    return type == FieldType::Alpha || type == FieldType::Text;
}
bool IsNumberKind(FieldType type) {
    return type == FieldType::Real || type == FieldType::Integer || type == FieldType::Longint ||
           type == FieldType::EightByte;
}
bool IsDateKind(FieldType type) {
    return type == FieldType::Date;
}
bool IsTimeKind(FieldType type) {
    return type == FieldType::Time;
}
bool IsBooleanKind(FieldType type) {
    return type == FieldType::Boolean;
}

}  // namespace

// A pop-up of formats: a text pop-up's first item leaves the default format, and the structure's
// named formats come before the list's own; a date or time pop-up's item is the format's number.
struct ImportExportDialog::FormatPopUp {
    const char* name;
    int16_t list;
    bool (*fits)(FieldType);
    bool byNumber;
    bool named;
    bool inImport;
};

const std::vector<ImportExportDialog::FormatPopUp>& ImportExportDialog::FormatPopUps() {
    static const std::vector<FormatPopUp> popUps = {
        {"a_FormAlpha", 156, IsAlphaKind, false, true, false},
        {"a_FormNum", 74, IsNumberKind, false, true, false},
        {"a_FormDate", 73, IsDateKind, true, false, false},
        {"a_FormTime", 148, IsTimeKind, true, false, false},
        {"a_FormBool", 450, IsBooleanKind, false, false, true},
    };
    return popUps;
}

bool ImportExportDialog::HasFormatPopUp(const FormatPopUp& popUp) const {
    return direction_ == TransferDirection::Export || popUp.inImport;
}

void ImportExportDialog::FillFormatPopUps() {
    formatItems_.clear();
    for (const FormatPopUp& popUp : FormatPopUps()) {
        std::vector<std::string>& items = formatItems_.emplace_back();
        if (HasFormatPopUp(popUp)) FillFormatList(popUp, items);
    }
}

void ImportExportDialog::FillFormatList(const FormatPopUp& popUp, std::vector<std::string>& items) {
    if (!popUp.byNumber)
        items.push_back(GetIndStringCached(kTransferTexts, kDefaultFormatItem).ToString());
    if (popUp.named) {
        for (const std::string& name : NamedFormatNames()) items.push_back(name);
    }
    for (int16_t item = 1;; ++item) {
        const std::string text = GetIndStringCached(popUp.list, item).ToString();
        if (text.empty()) break;
        items.push_back(text);
    }
    std::vector<Text255> texts;
    for (const std::string& item : items) texts.push_back(MacText(item));
    std::vector<const String*> shown;
    for (const Text255& text : texts) shown.push_back(&text);
    SetStringArrayFromList(popUp.name, shown);
}

void ImportExportDialog::ShowSelectedFormats() {
    const std::vector<TransferColumn>& columns = strip_.Columns();
    for (size_t index = 0; index < FormatPopUps().size(); ++index) {
        const FormatPopUp& popUp = FormatPopUps()[index];
        if (!HasFormatPopUp(popUp)) continue;
        const std::vector<std::string>& items = formatItems_[index];
        bool any = false;
        int32_t shown = 0;
        for (int header = 0; header < strip_.HeaderCount(); ++header) {
            const TransferColumn& column = columns[static_cast<size_t>(header)];
            if (!strip_.Header(header).selected || !popUp.fits(KindOfColumn(column))) continue;
            int32_t chosen = column.formatNumber;
            if (!popUp.byNumber) {
                const auto found = std::ranges::find(items, column.formatText);
                chosen = column.formatText.empty() ? 1
                         : found == items.end()    ? 0
                                                : static_cast<int32_t>(found - items.begin()) + 1;
            }
            // Columns of different formats show none.
            shown = !any || shown == chosen ? chosen : 0;
            any = true;
        }
        SetLong(popUp.name, shown);
        EnableObject(popUp.name, AvailableIf(any));
    }
}

bool ImportExportDialog::ApplyFormat(const std::string& object) {
    for (size_t index = 0; index < FormatPopUps().size(); ++index) {
        const FormatPopUp& popUp = FormatPopUps()[index];
        if (object != popUp.name) continue;
        const std::vector<std::string>& items = formatItems_[index];
        const int32_t chosen = GetLong(popUp.name);
        std::vector<TransferColumn>& columns = strip_.Columns();
        for (int header = 0; header < strip_.HeaderCount(); ++header) {
            TransferColumn& column = columns[static_cast<size_t>(header)];
            if (!strip_.Header(header).selected || !popUp.fits(KindOfColumn(column))) continue;
            if (popUp.byNumber) {
                column.formatNumber = static_cast<int16_t>(chosen);
            } else if (chosen >= 1 && static_cast<size_t>(chosen) <= items.size()) {
                column.formatText = chosen == 1 ? std::string() : items[chosen - 1];
            }
        }
        RebuildColumns();
        return true;
    }
    return false;
}

// The menu of the formats of the header's kind, under the press: a text kind's default comes
// first, set apart by a line, then the rest of its pop-up's items. The column alone takes the one
// chosen. An export's only, and not while the columns follow a form.
void ImportExportDialog::ChooseHeaderFormat(int header, Point global) {
    if (direction_ != TransferDirection::Export || transfer_.useForm) return;
    TransferColumn& column = strip_.Columns()[static_cast<size_t>(header)];
    const auto found = std::ranges::find_if(
        FormatPopUps(), [&](const FormatPopUp& popUp) { return popUp.fits(column.type); });
    if (found == FormatPopUps().end()) return;
    const FormatPopUp& popUp = *found;
    const std::vector<std::string>& items =
        formatItems_[static_cast<size_t>(found - FormatPopUps().begin())];
    // Menu items past the default are one further on, for the line.
    const int16_t apart = popUp.byNumber ? 0 : 1;
    MenuHandle menu = toolbox::NewMenu(kFormatMenuId, PString31());
    for (size_t item = 0; item < items.size(); ++item) {
        toolbox::AppendMenuItem(menu, {.text = items[item]});
        if (item == 0 && apart != 0) toolbox::AppendMenuItem(menu, {.text = "-"});
    }
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, global.v, global.h, 0);
    toolbox::DisposeMenu(menu);
    if (!choice) return;
    if (popUp.byNumber) {
        column.formatNumber = choice.item;
    } else if (choice.item == 1) {
        column.formatText.clear();
    } else if (choice.item > 1 + apart &&
               static_cast<size_t>(choice.item - apart) <= items.size()) {
        column.formatText = items[static_cast<size_t>(choice.item - apart - 1)];
    }
    RebuildColumns();
}

}  // namespace kz
