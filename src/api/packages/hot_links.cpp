// The table of hot links and the records of the areas that follow them.
//
// Invariants: every link number in a link's chain and in an area's record names an entry of the
// table; an area's masks and flags hold at least those of every link in its record.
#include "api/packages/hot_links.h"

#include <algorithm>
#include <vector>

#include "api/packages/plugin_areas_internal.h"
#include "language/text/collation.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The areas waiting to be drawn again, by reference.
std::vector<int32_t>& AreaUpdates() {
    static std::vector<int32_t> list;
    return list;
}

// Drops the link's number from the list and moves those above it down by one.
void Renumber(std::vector<int16_t>& links, int removed) {
    std::erase(links, static_cast<int16_t>(removed));
    for (int16_t& link : links) {
        if (link > removed) --link;
    }
}

void OrInto(std::vector<TableFieldMap>& into, const std::vector<TableFieldMap>& from) {
    if (into.size() < from.size()) into.resize(from.size(), TableFieldMap{});
    for (size_t table = 0; table < from.size(); ++table) {
        for (size_t byte = 0; byte < from[table].size(); ++byte)
            into[table][byte] |= from[table][byte];
    }
}

bool IsValidNumber(int number) {
    return number >= 1 && static_cast<size_t>(number) <= HotLinkList().size();
}

// A link that only its subscribers feed goes with its last one.
bool LivesOnlyBySubscribers(const HotLinkEntry& link) {
    return link.subscribers.empty() && link.source.fromField && link.source.table == 0;
}

}  // namespace

int FindHotLink(PStringView name, FourCharCode kind) {
    const PStringView cut = name.substr(0, kHotLinkNameLength);
    const std::vector<HotLinkEntry>& links = HotLinkList();
    for (size_t index = 0; index < links.size(); ++index) {
        if (links[index].kind == kind &&
            CompareNamePStrings(links[index].name.View(), cut) == TextOrder::Equal) {
            return static_cast<int>(index) + 1;
        }
    }
    return 0;
}

HotLinkEntry& HotLinkAt(int number) {
    return HotLinkList()[static_cast<size_t>(number) - 1];
}

void DeleteHotLink(int number) {
    if (!IsValidNumber(number)) return;
    std::vector<HotLinkEntry>& links = HotLinkList();
    for (HotLinkEntry& link : links) Renumber(link.dependsOn, number);
    if (Handle data = HotLinkAt(number).cachedData) toolbox::DisposeHandle(data);
    for (FieldWatchEntry& area : FieldWatchList()) Renumber(area.links, number);
    links.erase(links.begin() + (number - 1));
}

FieldWatchEntry& AreaLinkOf(int32_t reference, int16_t packageKey) {
    std::vector<FieldWatchEntry>& areas = FieldWatchList();
    const auto found = std::find_if(areas.rbegin(), areas.rend(),
                                    [&](const auto& area) { return area.target == reference; });
    if (found != areas.rend()) return *found;
    return areas.emplace_back(FieldWatchEntry{.target = reference, .packageKey = packageKey});
}

void MergeLinkIntoSubscriber(int link, FieldWatchEntry& area) {
    if (!IsValidNumber(link) || std::ranges::count(area.links, link) > 0) return;
    area.links.push_back(static_cast<int16_t>(link));
    const HotLinkEntry& entry = HotLinkAt(link);
    OrInto(area.fields, entry.fields);
    area.allFields = area.allFields || entry.allFields;
    const std::vector<int16_t> chained = entry.dependsOn;
    for (const int16_t next : chained) MergeLinkIntoSubscriber(next, area);
}

bool HotLinkReaches(int from, int to) {
    std::vector<bool> visited(HotLinkList().size() + 1);
    std::vector<int> pending = {from};
    while (!pending.empty()) {
        const int link = pending.back();
        pending.pop_back();
        if (link == to) return true;
        if (!IsValidNumber(link) || visited[static_cast<size_t>(link)]) continue;
        visited[static_cast<size_t>(link)] = true;
        for (const int16_t next : HotLinkAt(link).dependsOn) pending.push_back(next);
    }
    return false;
}

void MarkHotLinkChanged(int number) {
    std::vector<HotLinkEntry>& links = HotLinkList();
    std::vector<bool> marked(links.size());
    marked[static_cast<size_t>(number) - 1] = true;
    // One pass in table order, as a link chained to a later one is not marked by it.
    for (size_t index = 0; index < links.size(); ++index) {
        for (const int16_t chained : links[index].dependsOn) {
            if (IsValidNumber(chained) && marked[static_cast<size_t>(chained) - 1]) {
                marked[index] = true;
            }
        }
    }
    for (size_t index = 0; index < links.size(); ++index) {
        if (marked[index]) MarkHotLinkStale(links[index]);
    }
    for (const FieldWatchEntry& area : FieldWatchList()) {
        if (std::ranges::count(area.links, number) > 0) AddAreaUpdate(area.target);
    }
}

void AddAreaUpdate(int32_t reference) {
    if (std::ranges::count(AreaUpdates(), reference) == 0) AreaUpdates().push_back(reference);
}

bool TakeAreaUpdate(int32_t reference) {
    return std::erase(AreaUpdates(), reference) > 0;
}

void NotifyFieldWatchTarget(int32_t target) {
    AddAreaUpdate(target);
}

// From the last link to the first: once the area has left one, every link from there on that
// lived only by its subscribers and has none left goes.
void ForgetAreaSubscriber(int32_t reference) {
    if (reference == 0) return;
    bool left = false;
    for (int number = static_cast<int>(HotLinkList().size()); number >= 1; --number) {
        HotLinkEntry& link = HotLinkAt(number);
        left = std::erase(link.subscribers, reference) > 0 || left;
        if (left && LivesOnlyBySubscribers(link)) DeleteHotLink(number);
    }
    std::erase_if(FieldWatchList(), [&](const auto& area) { return area.target == reference; });
    std::erase(AreaUpdates(), reference);
    if (left) WriteHotLinksFile();
}

}  // namespace kz
