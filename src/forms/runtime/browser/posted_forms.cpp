// Posted forms applied to the form window of a browser-served process. A post is a list of
// name=value pairs: "KZField-table-field" for fields, "KZVar-name" and "KZVar.name" for the
// variables of interprocess and process scope, "kzradio" with the scope's separator and a letter
// for radio groups (the value names the chosen button's variable), "N.x" and "N.y" for a click on
// picture N. Every name is checked against what the window's last page offered (posted_offers.h):
// anything else is ignored. Typed values pass through the same checks as typing (AcceptEntryValue);
// a refused value is not stored, the post then neither accepts nor moves the record, and the
// refusal is told as typing tells it, by an alert, which the browser is served as its next page.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/runtime/browser/browser_forms.h"
#include "forms/runtime/browser/posted_offers.h"
#include "forms/runtime/entry/accepting.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/alerts.h"
#include "language/values/arrays.h"
#include "platform/toolbox/character_sets.h"
#include "web/http/http_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_methods.h"

namespace kz {
namespace {

constexpr size_t kMostNameLength = 31;
constexpr size_t kMostNumberText = 81;
constexpr std::string_view kAcceptName = "zzzdone";

struct PostedPair {
    std::string name;
    std::string value;
    bool unstorable = false;  // The value holds a character that the engine lacks.
};

// The pairs of a body, each name and value decoded and taken into the engine's characters. A final
// line end is not part of the last value; a pair without a name is skipped, and so is one whose
// name no object can have.
std::vector<PostedPair> SplitPost(std::string_view body, const WebConnection& web) {
    const CharacterMap identity = IdentityCharacterMap();
    if (body.ends_with("\r\n") || body.ends_with("\n\r")) {
        body.remove_suffix(2);
    } else if (body.ends_with('\r') || body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    std::vector<PostedPair> pairs;
    size_t start = 0;
    while (start < body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && equals > 0) {
            const std::optional<std::string> name =
                PostedTextToEngine(UrlDecode(pair.substr(0, equals), identity), web);
            const std::optional<std::string> value =
                PostedTextToEngine(UrlDecode(pair.substr(equals + 1), identity), web);
            if (name) pairs.push_back({*name, value.value_or(""), !value});
        }
        start = end + 1;
    }
    return pairs;
}

// The posted names are classified by their first '-', else their first '.'.
struct NameParts {
    std::string_view prefix;
    std::string_view suffix;
    bool interprocess = false;
    bool separated = false;
};

NameParts SplitName(std::string_view name) {
    size_t separator = name.find('-');
    const bool dash = separator != std::string_view::npos;
    if (!dash) separator = name.find('.');
    if (separator == std::string_view::npos) return {.prefix = name};
    return {.prefix = name.substr(0, separator),
            .suffix = name.substr(separator + 1),
            .interprocess = dash,
            .separated = true};
}

// A secret's page carries no value, so an input left empty keeps what the secret holds.
bool LeftAsItWas(Handle extras, std::string_view typed) {
    return typed.empty() && ConcealsEntry(extras);
}

bool HasMarker(std::string_view prefix, std::string_view marker) {
    return FindNoCase(prefix, marker) != std::string_view::npos;
}

// How strongly an object claims to be the one the post clicked: a pressed button or picture
// wins over check boxes and radio buttons, whatever their order in the page.
enum class ClickRank : uint8_t { None, Choice, Button };

// Whether the post carries the whole form, or one pair of a link (a tab).
enum class PostScope : bool { WholeForm, OnePair };

class PostApplication {
public:
    PostApplication(FormEventContext& context, PostScope scope)
        : context_(context),
          window_(*context.window),
          offers_(OffersOf(*context.window)),
          scope_(scope) {}

    void Apply(std::string_view body, const WebConnection& web) {
        if (scope_ == PostScope::WholeForm) ResetPostedObjects();
        window_.entryObject = nullptr;
        for (const PostedPair& pair : SplitPost(body, web)) ApplyPair(pair);
        if (scope_ == PostScope::WholeForm) ClearUnpostedBooleans();
        if (refused_ && window_.done && !window_.cancelled) window_.done = false;
        RunClickedObject();
        // The reason, as typing it would have been told: the browser's next page tells it. Last,
        // since the alert's own page replaces what this window's page offered.
        if (refused_) ShowAttentionAlert(refusal_);
    }

private:
    void ApplyPair(const PostedPair& pair) {
        const NameParts name = SplitName(pair.name);
        if (!name.separated) return;  // no page offers a plain variable
        if (pair.unstorable) return RefuseUnstorable(name);
        if (HasMarker(name.prefix, "KZradio")) {
            ApplyRadio(name, pair.value);
        } else if (HasMarker(name.prefix, "KZvar")) {
            ApplyPostedVariable(std::string(name.suffix.substr(0, kMostNameLength)),
                                name.interprocess, pair.value);
        } else if (HasMarker(name.prefix, "KZfield")) {
            if (name.interprocess) ApplyPostedField(name.suffix, pair.value);
        } else if (!name.interprocess) {
            ApplyPostedImageCoordinate(name, pair.value);
        }
    }

    // A value with a character that the engine lacks is stored nowhere, not even in part: the post
    // is refused as a refused typing is, naming the field or the variable.
    void RefuseUnstorable(const NameParts& name) {
        std::string shown(name.suffix.substr(0, kMostNameLength));
        if (HasMarker(name.prefix, "KZfield")) {
            const size_t dash = name.suffix.find('-');
            int32_t table = LeadingNumber(name.suffix.substr(0, dash));
            const int32_t field =
                dash == std::string_view::npos ? 0 : LeadingNumber(name.suffix.substr(dash + 1));
            if (table == 0) table = window_.tableNumber;
            if (!IsTableNumber(table)) return;
            const FieldArray& fields = TableFields(static_cast<TableNumber>(table));
            if (!fields.HasField(static_cast<FieldNumber>(field))) return;
            shown = fields.Field(static_cast<FieldNumber>(field)).name.ToString();
        }
        if (!refused_) refusal_ = PString255(UnstorableValueMessage(shown));
        refused_ = true;
    }

    static bool Offered(const std::set<std::pair<std::string, bool>>& set, const std::string& name,
                        bool interprocess) {
        return set.contains({name, interprocess});
    }

    // The first variable object of the page with that variable.
    Handle FindVariableObjectByName(const std::string& name, bool interprocess) const {
        for (Handle object = window_.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Active) continue;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            if ((active.interprocess != 0) == interprocess && active.variableName == name) {
                return object;
            }
        }
        return nullptr;
    }

    void NoteClicked(Handle object, ClickRank rank) {
        if (rank < clickRank_) return;
        clicked_ = object;
        clickRank_ = rank;
    }

    void ApplyPostedVariable(const std::string& name, bool interprocess, const std::string& value) {
        if (EqualNoCase(name, kAcceptName) &&
            (offers_.defaultAccept || Offered(offers_.buttons, name, interprocess))) {
            window_.done = true;
            window_.cancelled = false;
            window_.exitAction = AutomaticAction::Accept;
        }
        const Handle object = FindVariableObjectByName(name, interprocess);
        if (object == nullptr) return;
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        if (Offered(offers_.values, name, interprocess)) {
            const std::string typed = WithEngineLineEnds(value);
            if (LeftAsItWas(active.extras, typed) ||
                typed == ValueText(*ReadObjectVariable(active).value, active.format))
                return;
            AcceptTypedValue(object, nullptr, nullptr, 0, 0, typed);
        } else if (Offered(offers_.buttons, name, interprocess) ||
                   Offered(offers_.checkBoxes, name, interprocess)) {
            const bool mixed = active.objectType == active_type::kCheckBox &&
                               active.threeState != 0 && value == kMixedCheckBoxValue;
            SetVariableNumber(active, mixed ? 2 : 1);
            NoteClicked(object, active.objectType == active_type::kCheckBox ? ClickRank::Choice
                                                                            : ClickRank::Button);
        } else if (Offered(offers_.choices, name, interprocess)) {
            if (SelectElement(active, value) && active.objectType == active_type::kTabStrip) {
                NoteClicked(object, ClickRank::Choice);
            }
        }
    }

    // The value names the chosen button's variable; the group letter after the separator must be
    // that variable's first letter.
    void ApplyRadio(const NameParts& name, const std::string& value) {
        const std::string variable = value.substr(0, kMostNameLength);
        if (!Offered(offers_.radios, variable, name.interprocess) || name.suffix.empty() ||
            !EqualNoCase(name.suffix.substr(0, 1), std::string_view(variable).substr(0, 1))) {
            return;
        }
        const Handle object = FindVariableObjectByName(variable, name.interprocess);
        if (object == nullptr) return;
        SetVariableNumber(ObjectAs<ActiveObject>(object), 1);
        NoteClicked(object, ClickRank::Choice);
    }

    static void SetVariableNumber(const ActiveObject& active, int32_t number) {
        WriteObjectVariable(active, ValueOfSameKind(*ReadObjectVariable(active).value, number));
    }

    // An element of the array from 0 (none) to its count; anything else changes nothing.
    static bool SelectElement(const ActiveObject& active, std::string_view text) {
        const ValueCell& value = *ReadObjectVariable(active).value;
        if (!value.IsArray()) return false;
        text = text.substr(0, kMostNumberText);
        if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const int32_t element = LeadingNumber(text);
        if (element < 0 || element > AsArray(value).data.count || element > INT16_MAX) return false;
        OwnedValue selected = OwnedValue::CopyOf(value);
        AsArray(*selected).data.current = static_cast<int16_t>(element);
        WriteObjectVariable(active, std::move(selected));
        return true;
    }

    // A table and a field: "T-F", T 0 or the form's table for the form's own record.
    void ApplyPostedField(std::string_view suffix, const std::string& value) {
        const size_t dash = suffix.find('-');
        if (dash == std::string_view::npos) return;
        int32_t table = LeadingNumber(suffix.substr(0, dash));
        const int32_t field = LeadingNumber(suffix.substr(dash + 1));
        if (table == 0) table = window_.tableNumber;
        const std::pair key{table, field};
        const bool boolean = offers_.booleanFields.contains(key);
        if (!boolean && !offers_.fields.contains(key)) return;
        const Handle object = FindFieldObject(table, field);
        if (object == nullptr) return;
        const ObjectTarget target =
            FieldObjectContext(window_.tableFields, window_.record, object, 0, window_);
        if (target.record == nullptr || target.fields == nullptr ||
            !target.fields->HasField(static_cast<FieldNumber>(field))) {
            return;
        }
        if (boolean) {
            postedBooleans_.insert(key);
            StoreBoolean(*target.record, static_cast<FieldNumber>(field), EqualNoCase(value, "on"));
            return;
        }
        const FieldType type = target.fields->Field(static_cast<FieldNumber>(field)).type;
        const std::string typed = WithEngineLineEnds(
            type == FieldType::Text ? std::string_view(value)
                                    : std::string_view(value).substr(0, kMostNumberText));
        // What the page showed and the browser sent back untouched is not entered again, so that
        // a value that could not be typed as it is shown (an empty date) does not refuse the post.
        const FieldValue shown =
            GetRecordFieldValue(*target.record, static_cast<FieldNumber>(field));
        const FieldObject& fieldObject = ObjectAs<FieldObject>(object);
        if (LeftAsItWas(fieldObject.extras, typed) ||
            typed == FieldValueDisplayText(shown, type, fieldObject.format))
            return;
        AcceptTypedValue(object, target.fields, target.record.get(), target.recordNumber,
                         target.tableNumber, typed);
    }

    Handle FindFieldObject(int32_t table, int32_t field) const {
        for (Handle object = window_.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Field) continue;
            const FieldObject& candidate = ObjectAs<FieldObject>(object);
            const int32_t own = candidate.table != 0 ? candidate.table : window_.tableNumber;
            if (own == table && candidate.field == field) return object;
        }
        return nullptr;
    }

    static void StoreBoolean(RecordBuffer& record, FieldNumber field, bool on) {
        const FieldValue now = GetRecordFieldValue(record, field);
        const bool* held = std::get_if<bool>(&now);
        if (held != nullptr && *held == on) return;
        DiscardResult(SetRecordFieldValue(record, field, FieldValue(on)),
                      "on failure the field keeps its value, which the page shows again");
    }

    // Through the checks of typing. A field that ends up holding what it held keeps its mark: an
    // untouched value leaves an unmarked field unmarked.
    void AcceptTypedValue(Handle object, FieldArray* fields, RecordBuffer* record,
                          int32_t recordNumber, int16_t table, const std::string& text) {
        EntryContext entry{.pageObjects = window_.pageObjects,
                           .fields = fields,
                           .record = record,
                           .object = object,
                           .window = &window_,
                           .recordNumber = recordNumber,
                           .tableNumber = table,
                           .checks = EntryChecks::Skip};
        const FieldNumber field =
            record != nullptr ? ObjectAs<FieldObject>(object).field : FieldNumber{0};
        const bool wasMarked = record != nullptr && record->changed.test(field);
        const std::optional<FieldSnapshot> before =
            record != nullptr ? std::optional(Snapshot(*record, field)) : std::nullopt;
        if (AcceptEntryValue(entry, text, text) != EntryOutcome::Accepted) {
            if (!refused_) refusal_ = entry.refusal;
            refused_ = true;
            return;
        }
        if (before && !wasMarked && Snapshot(*record, field) == *before) {
            record->changed.reset(field);
        }
    }

    // A field's value as bytes that stay valid when the record changes.
    struct FieldSnapshot {
        size_t kind = 0;
        std::string bytes;
        bool operator==(const FieldSnapshot&) const = default;
    };
    static FieldSnapshot Snapshot(const RecordBuffer& record, FieldNumber field) {
        const FieldValue value = GetRecordFieldValue(record, field);
        FieldSnapshot snapshot{.kind = value.index()};
        std::visit(
            [&snapshot](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, ByteSpan>) {
                    snapshot.bytes.assign(reinterpret_cast<const char*>(held.data()), held.size());
                } else if constexpr (std::is_same_v<Held, PString80>) {
                    snapshot.bytes = held.ToString();
                } else if constexpr (!std::is_same_v<Held, std::monostate>) {
                    snapshot.bytes.assign(reinterpret_cast<const char*>(&held), sizeof held);
                }
            },
            value);
        return snapshot;
    }

    // "N.x" or "N.y": a click on the picture that the page offered as a button.
    void ApplyPostedImageCoordinate(const NameParts& name, const std::string& value) {
        if (name.suffix.empty()) return;
        const int32_t number = LeadingNumber(name.prefix);
        if (!offers_.images.contains(number)) return;
        const Handle object = FindObjectByNumber(number);
        if (object == nullptr) return;
        const auto coordinate = static_cast<int16_t>(
            std::clamp(LeadingNumber(std::string_view(value).substr(0, kMostNumberText)), 0,
                       int32_t{INT16_MAX}));
        if (name.suffix.front() == 'x' || name.suffix.front() == 'X') {
            window_.postClickH = coordinate;
        } else {
            window_.postClickV = coordinate;
        }
        imageClicked_ = object;
        NoteClicked(object, ClickRank::Button);
    }

    // The picture that the page numbered so for its image input.
    Handle FindObjectByNumber(int32_t number) const {
        for (Handle object = window_.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            const FormObject& picture = ObjectOf(object);
            if ((picture.kind == FormObjectKind::Picture ||
                 picture.kind == FormObjectKind::LibraryPicture) &&
                ObjectAs<PictureObject>(object).webPictureNumber == number) {
                return object;
            }
        }
        return nullptr;
    }

    // What an unchecked box or an unselected list leaves out of a post.
    void ResetPostedObjects() {
        for (Handle object = window_.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Active) continue;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            const std::string name = active.variableName.ToString();
            const bool interprocess = active.interprocess != 0;
            if (Offered(offers_.buttons, name, interprocess) ||
                Offered(offers_.checkBoxes, name, interprocess) ||
                Offered(offers_.radios, name, interprocess)) {
                SetVariableNumber(active, 0);
            } else if (Offered(offers_.choices, name, interprocess) &&
                       active.objectType == active_type::kScrollableArea) {
                static_cast<void>(SelectElement(active, "0"));
            }
        }
    }

    // A check box that the page offered for a boolean field and the post left out was unchecked.
    void ClearUnpostedBooleans() {
        for (const auto& key : offers_.booleanFields) {
            if (postedBooleans_.contains(key)) continue;
            const Handle object = FindFieldObject(key.first, key.second);
            if (object == nullptr) continue;
            const ObjectTarget target =
                FieldObjectContext(window_.tableFields, window_.record, object, 0, window_);
            if (target.record == nullptr) continue;
            StoreBoolean(*target.record, static_cast<FieldNumber>(key.second), false);
        }
    }

    void RunClickedObject() {
        const Handle object = std::exchange(clicked_, nullptr);
        window_.entryObject = nullptr;
        if (object == nullptr) return;
        if (object == imageClicked_) {
            ApplyPostedImageClick(object);
        } else {
            ApplyButtonAction(object);
        }
    }

    // The invisible button over the clicked point of the picture.
    void ApplyPostedImageClick(Handle picture) {
        const Rect& rect = ObjectOf(picture).rect;
        const Point point{static_cast<int16_t>(rect.top + window_.postClickV),
                          static_cast<int16_t>(rect.left + window_.postClickH)};
        for (Handle object = window_.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Active) continue;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            if (IsOfferedForEntry(window_, object) != OfferedInput::ImageClick ||
                !active.rect.Contains(point)) {
                continue;
            }
            SetVariableNumber(active, 1);
            ApplyButtonAction(object);
            return;
        }
    }

    // The object's automatic action and its click methods, as a click on the screen runs them.
    // After a refused value nothing that would accept the record runs.
    void ApplyButtonAction(Handle object) {
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        const auto action = static_cast<AutomaticAction>(active.automaticAction);
        const bool accepts =
            action == AutomaticAction::Accept || action == AutomaticAction::AcceptAndNext ||
            action == AutomaticAction::AcceptAndPrevious ||
            action == AutomaticAction::AcceptAndFirst || action == AutomaticAction::AcceptAndLast;
        if (refused_ && accepts) return;
        window_.clickedObjectName = active.variableName;
        context_.hitObject = object;
        ObjectClick click{.context = &context_};
        const bool pageMove =
            action == AutomaticAction::NextPage || action == AutomaticAction::PreviousPage ||
            action == AutomaticAction::FirstPage || action == AutomaticAction::LastPage;
        click.accepted = ApplyAutomaticAction(object, click);
        if (pageMove) return;  // the page move has run the click's methods
        NoteGotoPageValue(object, window_);
        RunActiveObjectClick(click);
    }

    FormEventContext& context_;
    FormWindow& window_;
    const PageOffers& offers_;
    PostScope scope_;
    Handle clicked_ = nullptr;
    Handle imageClicked_ = nullptr;
    ClickRank clickRank_ = ClickRank::None;
    std::set<std::pair<int32_t, int32_t>> postedBooleans_;
    bool refused_ = false;
    PString255 refusal_;  // the first refusal's text
};

}  // namespace

void ApplyFormPost(FormEventContext& context) {
    if (context.window == nullptr) return;
    const WebConnection& web = CurrentWeb();
    PostApplication(context, PostScope::WholeForm).Apply(web.requestBody, web);
}

void ApplyRequestBody(FormEventContext& context) {
    if (context.window == nullptr) return;
    FormWindow& window = *context.window;
    const WebConnection& web = CurrentWeb();
    const std::string text = web.requestText.value_or("");
    if (FindNoCase(text, "KZVar") != std::string_view::npos) {
        PostApplication(context, PostScope::OnePair).Apply(text, web);
    }
    if (FindNoCase(text, "KZRefresh") != std::string_view::npos &&
        window.dialogContext == nullptr) {
        if (window.listMode) BuildUserSet(context);
        RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::Timer, context);
    }
}

}  // namespace kz
