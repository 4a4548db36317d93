// The editors' pages of further options. The first page holds the usual choices; while the
// session's advanced options are on, the tab list "t_Page" offers, besides it, the pages that the
// format has: delimiters for delimited text, fill characters for fixed-width text, the values'
// formats and the lines written besides the records. A page map says which, in the order of the
// tabs.
#include "foundation/resources.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz {
namespace {

constexpr FourCharCode kPageMapType = "xMAP"_code;
constexpr int16_t kPageTitles = 432;
// A tab's icon is this one plus the icon of its map entry.
constexpr int32_t kPageIcons = 430;
constexpr int16_t kFirstPage = 1;
constexpr int32_t kFirstTab = 1;

// A page map is a count byte, then for each tab three bytes: its title (an item of the list of
// page titles), its icon and its page of the form.
struct PageEntry {
    uint8_t title = 0;
    uint8_t icon = 0;
    uint8_t page = 0;
};

// A damaged map gives the tabs before the damage; a missing one none.
std::vector<PageEntry> ReadPageMap(int16_t id) {
    std::vector<PageEntry> entries;
    Handle resource = toolbox::GetResource(kPageMapType, id);
    if (resource == nullptr) return entries;
    const std::span<uint8_t> stored = HandleBytes(resource);
    ByteReader reader(ByteSpan(stored.data(), stored.size()));
    const uint8_t count = reader.U8();
    for (uint8_t index = 0; index < count; ++index) {
        PageEntry entry;
        entry.title = reader.U8();
        entry.icon = reader.U8();
        entry.page = reader.U8();
        if (!reader.Ok()) break;
        entries.push_back(entry);
    }
    return entries;
}

// The maps of one editor: delimited text, fixed-width text, DIF, SYLK and dBASE, and the pages of
// the interchange format (0: the first page alone).
struct EditorMaps {
    int16_t delimited;
    int16_t fixedWidth;
    int16_t others;
    int16_t interchangePages;
};
constexpr EditorMaps kImportMaps{431, 432, 433, 437};
constexpr EditorMaps kExportMaps{434, 435, 436, 0};
// The interchange format's one tab is the first of this map.
constexpr int16_t kInterchangeTabs = 431;

const EditorMaps& MapsOf(TransferDirection direction) {
    return direction == TransferDirection::Import ? kImportMaps : kExportMaps;
}

// The map of the format's tabs and pages; the interchange format has its tab elsewhere.
int16_t MapOfFormat(TransferDirection direction, FormatKind kind) {
    const EditorMaps& maps = MapsOf(direction);
    switch (kind) {
        case FormatKind::FormatTextDelimited: return maps.delimited;
        case FormatKind::FormatTextFixed: return maps.fixedWidth;
        case FormatKind::FormatKzie: return maps.interchangePages;
        default: return maps.others;
    }
}

std::vector<PageEntry> TabsOfFormat(TransferDirection direction, FormatKind kind) {
    if (kind != FormatKind::FormatKzie) return ReadPageMap(MapOfFormat(direction, kind));
    std::vector<PageEntry> tabs = ReadPageMap(kInterchangeTabs);
    if (tabs.size() > 1) tabs.resize(1);
    return tabs;
}

// One row for each tab, the first selected. The tabs measure and draw their icons through the
// shared cache of item icons, which is made on first use.
void FillPageList(HierList& pageList, const std::vector<PageEntry>& tabs) {
    static_cast<void>(GetItemIconCache());
    ClearHierList(&pageList);
    HierListItem* last = nullptr;
    int32_t row = 0;
    for (const PageEntry& tab : tabs) {
        const PString255 title = GetIndStringCached(kPageTitles, tab.title);
        HierListItem* item =
            AppendHierListItem(&pageList, {.text = title.View()}, pageList.firstItem, last);
        if (item == nullptr) break;
        item->reference = ++row;
        item->icon = kPageIcons + tab.icon;
    }
    MarkHierListChanged(&pageList);
    UpdateHierListRows(&pageList);
    SelectHierListItem(&pageList, HierListRowItem(&pageList, kFirstTab), ExpandSelected::No, 0);
}

}  // namespace

// Every change of format, file or settings starts again on the first page.
void ImportExportDialog::ShowAdvancedPages() {
    GotoPage(kFirstPage);
    ShowWidthFields();
    if (transfer_.advancedOptions == 0) {
        EnableObject("t_Page", Availability::Disabled);
        ShowByName("t_Page", false);
        SetLong("ck_Advanced", 0);
        return;
    }
    const std::vector<PageEntry> tabs = TabsOfFormat(direction_, transfer_.formatKind);
    if (tabs.empty()) {
        EnableObject("t_Page", Availability::Disabled);
        return;
    }
    FillPageList(pageList_, tabs);
    SetLong("t_Page", HierListReference(&pageList_));
    SetLong("ck_Advanced", 1);
    ShowByName("t_Page", true);
    EnableObject("t_Page", Availability::Enabled);
}

// A row past the map's last is its last; one below the first, the first.
int16_t ImportExportDialog::PageForTab(int32_t row) const {
    if (transfer_.advancedOptions == 0) return kFirstPage;
    const int16_t map = MapOfFormat(direction_, transfer_.formatKind);
    if (map == 0) return kFirstPage;
    const std::vector<PageEntry> pages = ReadPageMap(map);
    if (pages.empty()) return kFirstPage;
    const size_t index =
        std::clamp<size_t>(row < 1 ? 1 : static_cast<size_t>(row), 1, pages.size()) - 1;
    return pages[index].page;
}

void ImportExportDialog::TabChosen() {
    GotoPage(PageForTab(pageList_.selectedRow));
}

void ImportExportDialog::AdvancedSwitched() {
    transfer_.advancedOptions = GetLong("ck_Advanced") != 0 ? 1 : 0;
    ShowAdvancedPages();
}

}  // namespace kz
