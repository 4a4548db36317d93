/*
 * Fills the list variables of a form, runs it, and turns the list positions left in the variables
 * back into a link record, a table and field number pair, or a format. Positions count from 1 and
 * 0 stands for no selection, so results are range-checked before they are used as an index. The
 * link choosers differ only in the LinkList they gather from the document before handing it to the
 * shared form. A form that does not open ends the same way as a cancel, with kCancelled.
 */
#include "chart/dialogs/hot_link_dialogs.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/chart_object.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {
namespace {

constexpr size_t kLongestLinkName = 31;
constexpr size_t kKindLength = 4;

// The types of field that a choice never offers, and pictures, which only a new object can show.
constexpr char kSubtableType = 7;
constexpr char kBlobType = 30;
constexpr char kPictureType = 3;

// The date formats are items 19 to 24 of the format list, the time formats 25 to 29.
constexpr int kFirstDateItem = 19;
constexpr int kLastDateItem = 24;
constexpr int kFirstTimeItem = 25;
constexpr int kLastTimeItem = 29;

// Takes the bytes from the highest down: index 0 shifts by 24 and index 3 by 0, so 0x54455854
// gives "TEXT". KindOfText undoes this.
std::string KindText(FourCharCode kind) {
    std::string text(kKindLength, ' ');
    for (size_t index = 0; index < kKindLength; ++index) {
        text[index] = static_cast<char>((kind >> (8 * (kKindLength - 1 - index))) & 0xFF);
    }
    return text;
}

// Text shorter than four characters is padded with spaces and anything past the fourth is ignored,
// so "AB" gives 0x41422020.
FourCharCode KindOfText(std::string_view text) {
    FourCharCode kind = 0;
    for (size_t index = 0; index < kKindLength; ++index) {
        // The unsigned cast keeps a character above 127 from being sign-extended, which would
        // overwrite the letters already shifted in.
        const auto letter = static_cast<uint8_t>(index < text.size() ? text[index] : ' ');
        kind = (kind << 8) | letter;
    }
    return kind;
}

bool Listed(const LinkList& links, std::string_view name) {
    return std::ranges::any_of(links.names, [name](const std::string& listed) {
        return toolbox::EqualString(listed, name, LetterCase::Ignore, Diacritics::Ignore);
    });
}

// Adds to the caller's list instead of returning one, so that a name found inside a group is also
// checked against those found outside it. When several objects follow the same name, the kind kept
// is that of the first one reached. A group's own link comes before those of its members.
void ListFollowedLinks(const ChartObjectList& objects, LinkList& links) {
    for (const ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        if (object->link.Subscribed() && !Listed(links, object->link.name)) {
            links.names.push_back(object->link.name);
            links.kinds.push_back(object->link.dataKind);
        }
        if (object->kind == ChartObjectKind::Group) {
            ListFollowedLinks(object->As<GroupContent>().members, links);
        }
    }
}

// A table or field as listed: its row in the list need not equal its number, so the two travel
// together.
struct ShownName {
    int16_t number = 0;
    std::string name;
};

std::vector<ShownName> ShownTables() {
    std::vector<ShownName> tables;
    for (int16_t nth = 1;; ++nth) {
        const int16_t table = ShownTableNumber(nth);
        if (table <= 0) return tables;
        uint8_t shown = 0;
        std::string name;
        // The entry is added even when the name cannot be read, so it can still be chosen by its
        // row.
        DiscardResult(ChartEpGetTableName(table, shown, &name), "an unreadable name shows empty");
        tables.push_back({table, name});
    }
}

std::vector<ShownName> ShownFields(int16_t table, FieldTypes types) {
    // The braces make a string of two characters, each one a type code. Parentheses would choose
    // the constructor that repeats a character, giving seven copies of code 30.
    std::string leftOut{kSubtableType, kBlobType};
    if (types == FieldTypes::ForText) leftOut += kPictureType;
    std::vector<ShownName> fields;
    for (int16_t nth = 1;; ++nth) {
        const int16_t field = ShownFieldNumber(table, nth, &leftOut);
        if (field <= 0) return fields;
        int32_t type = 0;
        int32_t attributes = 0;
        std::string name;
        DiscardResult(ChartEpGetFieldInfo(table, field, type, attributes, &name),
                      "an unreadable name shows empty");
        fields.push_back({field, name});
    }
}

std::vector<std::string> NamesOf(const std::vector<ShownName>& shown) {
    std::vector<std::string> names;
    for (const ShownName& entry : shown) names.push_back(entry.name);
    return names;
}

// The number at a list's position (from 1), 0 for none.
int16_t NumberAt(const std::vector<ShownName>& shown, int32_t position) {
    if (position < 1 || position > static_cast<int32_t>(shown.size())) return 0;
    return shown[static_cast<size_t>(position - 1)].number;
}

}  // namespace

// An accepted but empty name counts as a cancel, so callers never receive an empty string.
ResultOr<std::string> RunHotLinkPublishDialog(ChartDocument&) {
    ChartDialog dialog;
    dialog.SetText("vName", "");
    if (!dialog.Open("ct_HLPublish", DialogTitle::Publish) || !dialog.Run()) {
        return {Failure{kCancelled}};
    }
    const std::string name = dialog.GetText("vName").substr(0, kLongestLinkName);
    if (name.empty()) return {Failure{kCancelled}};
    return name;
}

LinkList HotLinkNameList(const ChartDocument& document) {
    LinkList links;
    ListFollowedLinks(document.objectList, links);
    return links;
}

// Unlike HotLinkNameList, this drops no repeated names: each publication gives one row.
LinkList PublishedLinkList(const ChartDocument& document) {
    LinkList links;
    for (const PublishEntry& entry : document.publishList) {
        links.names.push_back(entry.name);
        links.kinds.push_back(entry.linkKind);
    }
    return links;
}

// The names and kinds must be equally long, because the row chosen in one list is used to read the
// other.
ResultOr<HotLinkRecord> RunHotLinkChooseDialog(ChartDocument&, LinkChoice choice,
                                               const LinkList& links) {
    std::vector<std::string> kinds;
    for (const FourCharCode kind : links.kinds) kinds.push_back(KindText(kind));
    ChartDialog dialog;
    dialog.SetTextList("vList", links.names);
    dialog.SetTextList("vTyp", kinds);
    dialog.SetLong("vList", 0);
    // The values of LinkChoice are title items themselves, which is why a plain cast is enough.
    if (!dialog.Open("ct_HLChoose", static_cast<DialogTitle>(choice),
                     ChartDialog::TitleVariable::Set)) {
        return {Failure{kCancelled}};
    }
    dialog.Change([&] { dialog.SetAvailability("vOK", Availability::Disabled); });
    // Any row outside the list is taken as 0, no selection. It is used both to enable vOK and to
    // check the final answer.
    const auto chosen = [&] {
        const int32_t entry = dialog.GetLong("vList");
        return entry >= 1 && entry <= static_cast<int32_t>(links.names.size()) ? entry : 0;
    };
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (object == "vList")
            dialog.Change([&] { dialog.SetAvailability("vOK", AvailableIf(chosen() > 0)); });
    });
    // The row is read again after the form closes, so accepting without a valid selection still
    // ends as a cancel.
    const int32_t entry = accepted ? chosen() : 0;
    if (entry == 0) return {Failure{kCancelled}};
    return MakeHotLinkRecord(KindOfText(dialog.GetListText("vTyp", entry)),
                             dialog.GetListText("vList", entry));
}

ResultOr<HotLinkRecord> ChooseDocumentLink(ChartDocument& document, LinkChoice choice) {
    return RunHotLinkChooseDialog(document, choice, PublishedLinkList(document));
}

ResultOr<HotLinkRecord> ChooseSubscribedLink(ChartDocument& document) {
    return RunHotLinkChooseDialog(document, LinkChoice::RemoveFollowers, HotLinkNameList(document));
}

// The first table is preselected and its fields are listed before the form opens. With no tables,
// the table number is 0 and the final check refuses the choice.
ResultOr<FieldChoice> RunChooseFieldDialog(ChartDocument&, FieldTypes types) {
    const std::vector<ShownName> tables = ShownTables();
    FieldChoice choice{NumberAt(tables, 1), 0};
    std::vector<ShownName> fields = ShownFields(choice.table, types);
    ChartDialog dialog;
    dialog.SetTextList("vListTables", NamesOf(tables));
    dialog.SetLong("vListTables", tables.empty() ? 0 : 1);
    dialog.SetTextList("vListFields", NamesOf(fields));
    dialog.SetLong("vListFields", 0);
    if (!dialog.Open("ct_ChooseField", DialogTitle::ChooseField)) return {Failure{kCancelled}};
    dialog.Change([&] { dialog.SetAvailability("vOK", Availability::Disabled); });
    const bool accepted = dialog.Run([&](std::string_view object) {
        dialog.Change([&] {
            if (object == "vListTables") {
                // Choosing another table resets the field to 0, since the old number belongs to
                // the previous table. That also disables vOK until a field is picked again.
                choice = {NumberAt(tables, dialog.GetLong("vListTables")), 0};
                // The fields vector must change together with the list shown, because NumberAt
                // looks up the chosen row in it.
                fields = ShownFields(choice.table, types);
                dialog.SetTextList("vListFields", NamesOf(fields));
                dialog.SetLong("vListFields", 0);
            } else if (object == "vListFields") {
                choice.field = NumberAt(fields, dialog.GetLong("vListFields"));
            }
            dialog.SetAvailability("vOK", AvailableIf(choice.field > 0));
        });
    });
    if (!accepted || choice.table <= 0 || choice.field <= 0) return {Failure{kCancelled}};
    return choice;
}

ResultOr<ReferenceFormat> RunFieldFormatDialog(ChartDocument&, std::string_view text) {
    std::vector<std::string> formats;
    for (int item = 1; item <= kNumberFormatCount; ++item) {
        formats.emplace_back(toolbox::GetIndexedString(kNumberFormats, item).View());
    }
    ChartDialog dialog;
    dialog.SetTextList("vList", formats);
    dialog.SetLong("vList", 0);
    dialog.SetText("vFormat", text);
    if (!dialog.Open("ct_FieldFormat", DialogTitle::FieldFormat)) return {Failure{kCancelled}};
    // Stays 0 if the list is never used, and the result then carries only the text, with neither a
    // date nor a time format set here.
    int32_t picked = 0;
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (object != "vList") return;
        picked = dialog.GetLong("vList");
        // Losing the selection empties the format text as well.
        const std::string shown = picked >= 1 ? dialog.GetListText("vList", picked) : "";
        dialog.Change([&] { dialog.SetText("vFormat", shown); });
    });
    if (!accepted) return {Failure{kCancelled}};
    ReferenceFormat format;
    format.text = dialog.GetText("vFormat");
    // Items become numbers from 1 within their own group: item 19 gives date format 1 and item 24
    // gives 6, while item 25 gives time format 1 and item 29 gives 5. Other items set neither.
    // Editing the text after a pick does not change the number.
    if (picked >= kFirstDateItem && picked <= kLastDateItem) {
        format.dateFormat = static_cast<int16_t>(picked - kFirstDateItem + 1);
    } else if (picked >= kFirstTimeItem && picked <= kLastTimeItem) {
        format.timeFormat = static_cast<int16_t>(picked - kFirstTimeItem + 1);
    }
    return format;
}

}  // namespace kz::chart
