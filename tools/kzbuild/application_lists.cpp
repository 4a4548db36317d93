// The "choice lists" section: each list by name, its items texts or texts with sublists.
#include "editors/choice_lists/stored_choice_list.h"
#include "kzbuild/application_parts.h"

namespace kz::build {
namespace {

constexpr size_t kMaxItemText = 255;

std::vector<StoredChoiceItem> ReadItems(const Node& list) {
    std::vector<StoredChoiceItem> items;
    for (const Node& source : list.Items()) {
        StoredChoiceItem& item = items.emplace_back();
        const Node& text = source.IsMapping() ? source["text"] : source;
        item.text = text.Text(kMaxItemText);
        item.reference = static_cast<int32_t>(items.size());
        if (!source.IsMapping()) continue;
        if (const Node* sublist = source.Find("items")) {
            item.hasSublist = true;
            item.sublist = ReadItems(*sublist);
        }
    }
    return items;
}

}  // namespace

std::vector<StoredChoiceList> ReadChoiceLists(const Node* source) {
    ChoiceListDirectory = {};
    std::vector<StoredChoiceList> lists;
    if (!source) return lists;
    for (const Member& member : source->Members()) {
        const PString31 name(member.key.Text(31));
        if (name.empty()) member.key.Fail("a choice list needs a name");
        if (FindChoiceList(&member.key) != 0) member.key.Fail("two choice lists have this name");
        ChoiceListDirectory.lists.push_back(
            {.name = name, .id = static_cast<int16_t>(ChoiceListDirectory.lists.size() + 1)});
        const Node& value = member.value;
        StoredChoiceList& list = lists.emplace_back();
        if (value.IsMapping()) {
            list.modifiable = value.Get("modifiable", false);
            list.items = ReadItems(value["items"]);
        } else {
            list.items = ReadItems(value);
        }
    }
    return lists;
}

int16_t FindChoiceList(const Node* name) {
    if (!name) return 0;
    for (const ChoiceListDirectoryRecord::Entry& entry : ChoiceListDirectory.lists) {
        if (entry.name == name->Text()) return entry.id;
    }
    return 0;
}

}  // namespace kz::build
