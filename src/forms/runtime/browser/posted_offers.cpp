/*
 * Walks the objects on a form window's page, decides whether and how a browser user may enter or
 * press each one, and keeps the answers until the process notes its next page. NotePageOffers does
 * the walk and files each object by its OfferedInput in a set of PageOffers; OffersOf reads them
 * back later. IsOfferedForEntry makes the decision, splitting into FieldOffer and ActiveOffer.
 * NotePageOffers, OffersOf and ForgetPageOffers find their entry through CurrentProcess, so they
 * must run in the process that owns the window.
 */
#include "forms/runtime/browser/posted_offers.h"

#include <map>

#include "db/engine/records/record_rules.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/windows/form_window.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

// A process is known by its number and unique id, so that offers never pass to a process that
// took the number of one that has ended.
using ProcessKey = std::pair<int32_t, int32_t>;

std::map<ProcessKey, PageOffers>& OffersByProcess() {
    static std::map<ProcessKey, PageOffers> offers;
    return offers;
}

// Needs a running process, since CurrentProcess is dereferenced directly.
ProcessKey RunningProcessKey() {
    return {CurrentProcess->number, CurrentProcess->uniqueId};
}

// The offers of processes that have ended are dropped whenever a page is noted.
void ForgetEndedProcesses() {
    auto& offers = OffersByProcess();
    for (auto it = offers.begin(); it != offers.end();) {
        // The number finds whichever process has it now, and the unique id tells whether it is
        // still the one noted: offers under {5, 40} go once process 5 has unique id 41.
        const ProcessRecord* record = FindLiveProcess(it->first.first);
        const bool live = record != nullptr && record->uniqueId == it->first.second;
        // erase hands back the iterator after the removed entry; stepping on from an erased one
        // would be invalid.
        it = live ? std::next(it) : offers.erase(it);
    }
}

// Resolves a table of 0 to the window's own: with window table 3, a field with table 0 gives 3 and
// one with table 7 stays 7. The rights check and the noted key both go through here, so they speak
// of the same table.
int32_t TableOfField(const FormWindow& window, const FieldObject& field) {
    return field.table != 0 ? field.table : window.tableNumber;
}

// A new record needs the right to add records, any other the right to save them.
bool MaySaveRecords(const FormWindow& window, int32_t table) {
    // The number is tested first, because the cast and the table state lookup rely on a valid one.
    if (!IsTableNumber(table) || TableStateOf(static_cast<TableNumber>(table)).readOnly)
        return false;
    // Only the window's own table can be adding a record. A field of another table on the same
    // form is checked for SaveExisting even while the form's record is new.
    const bool added = table == window.tableNumber && window.recordNumber == kNewRecordNumber;
    return CheckTableAccess(static_cast<TableNumber>(table),
                            added ? TriggerEvent::SaveNew : TriggerEvent::SaveExisting) == kNoError;
}

OfferedInput FieldOffer(const FormWindow& window, Handle object) {
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const int32_t table = TableOfField(window, field);
    if (window.listMode || window.queryMode || !MaySaveRecords(window, table))
        return OfferedInput::None;
    // The context takes a non-const window pointer, hence the cast. The test asks whether a click
    // could put the entry focus on the field.
    FormEventContext context{.window = const_cast<FormWindow*>(&window)};
    if (!CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)) {
        return OfferedInput::None;
    }
    // MaySaveRecords has already refused numbers that are no table, so the cast holds here.
    const FieldType type = TableFields(static_cast<TableNumber>(table)).Field(field.field).type;
    switch (type) {
        case FieldType::Boolean: return OfferedInput::Boolean;
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Date:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time: return OfferedInput::Value;
        // A field of any other type is never offered, even where the user may save the record.
        default: return OfferedInput::None;
    }
}

OfferedInput ActiveOffer(const FormWindow& window, Handle object) {
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    // The variable's name is what the offers are keyed by, so an object without one could not be
    // told apart in a post.
    if (active.hidden != 0 || active.variableName.empty() || ActiveObjectDisabled(active)) {
        return OfferedInput::None;
    }
    // Buttons are settled before the list and query mode test below, which is what keeps them
    // working on list pages. Testing the mode first would take them away.
    switch (active.objectType) {
        case active_type::kButton:
        case active_type::kDefaultButton: return OfferedInput::Button;
        case active_type::kInvisibleButton:
        case active_type::kAreaButton:
        case active_type::kBevelButton:
        case active_type::kCellGrid: return OfferedInput::ImageClick;
        default: break;
    }
    if (window.listMode || window.queryMode) return OfferedInput::None;
    switch (active.objectType) {
        case active_type::kEnterable: {
            FormEventContext context{.window = const_cast<FormWindow*>(&window)};
            return CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)
                       ? OfferedInput::Value
                       : OfferedInput::None;
        }
        case active_type::kCheckBox: return OfferedInput::CheckBox;
        case active_type::kRadioButton: return OfferedInput::Radio;
        case active_type::kPopUpMenu:
        case active_type::kScrollableArea:
        case active_type::kTabStrip:
        case active_type::kDropDownList:
        case active_type::kComboBox:
        case active_type::kLookPopUpMenu: return OfferedInput::Choice;
        default: return OfferedInput::None;
    }
}

// The first picture of the page that the invisible button lies over.
Handle PictureUnder(const FormWindow& window, const ActiveObject& button) {
    // Objects are tried in page order, so the first match wins where several pictures lie under
    // the button. Any overlap is enough; the button need not cover the picture.
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        const FormObject& picture = ObjectOf(object);
        if ((picture.kind == FormObjectKind::Picture ||
             picture.kind == FormObjectKind::LibraryPicture) &&
            picture.hidden == 0 && !picture.rect.Intersection(button.rect).IsEmpty()) {
            return object;
        }
    }
    return nullptr;
}

}  // namespace

OfferedInput IsOfferedForEntry(const FormWindow& window, Handle object) {
    if (object == nullptr || ObjectOf(object).hidden != 0) return OfferedInput::None;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: return FieldOffer(window, object);
        case FormObjectKind::Active: return ActiveOffer(window, object);
        default: return OfferedInput::None;
    }
}

void NotePageOffers(const FormWindow& window) {
    // Sweeping on each note keeps the map from growing with processes that have come and gone.
    ForgetEndedProcesses();
    PageOffers offers{.windowReference = FormWindowReference(&window)};
    offers.defaultAccept = window.listMode;
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        const OfferedInput offer = IsOfferedForEntry(window, object);
        if (offer == OfferedInput::None) continue;
        if (ObjectOf(object).kind == FormObjectKind::Field) {
            const FieldObject& field = ObjectAs<FieldObject>(object);
            const std::pair key{TableOfField(window, field), int32_t{field.field}};
            (offer == OfferedInput::Boolean ? offers.booleanFields : offers.fields).insert(key);
            continue;
        }
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        // The flag is part of the key, so a process variable and an interprocess one of the same
        // name are separate offers.
        const std::pair name{active.variableName.ToString(), active.interprocess != 0};
        switch (offer) {
            case OfferedInput::Value: offers.values.insert(name); break;
            case OfferedInput::Button: offers.buttons.insert(name); break;
            case OfferedInput::CheckBox: offers.checkBoxes.insert(name); break;
            case OfferedInput::Radio: offers.radios.insert(name); break;
            case OfferedInput::Choice: offers.choices.insert(name); break;
            // Noted by the picture's web number, not by the button's name. A button over no
            // picture adds nothing, and two buttons over one picture share a single entry.
            case OfferedInput::ImageClick:
                if (const Handle picture = PictureUnder(window, active)) {
                    offers.images.insert(ObjectAs<PictureObject>(picture).webPictureNumber);
                }
                break;
            default: break;
        }
    }
    // Replaces the whole entry, so nothing offered by the previous page survives into this one.
    OffersByProcess()[RunningProcessKey()] = std::move(offers);
}

// The reference may point into the map: the next NotePageOffers of this process changes what it
// shows, and ForgetPageOffers ends its life. Copy what must outlast either call.
const PageOffers& OffersOf(const FormWindow& window) {
    static const PageOffers kNothingOffered;
    const auto& offers = OffersByProcess();
    const auto found = offers.find(RunningProcessKey());
    // The window reference must match too, so a second window of the same process does not inherit
    // the offers of the first.
    if (found == offers.end() || found->second.windowReference != FormWindowReference(&window)) {
        return kNothingOffered;
    }
    return found->second;
}

void ForgetPageOffers() {
    OffersByProcess().erase(RunningProcessKey());
}

}  // namespace kz
