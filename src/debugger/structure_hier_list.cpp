/*
 * Fills a hierarchical list with rows for tables and fields, the fields as children of their table
 * or subtable. The table or field rows come from StructureListBuilder, except for the field-list
 * kind, which BuildFieldHierList makes and which then has its indexed rows emboldened. The flags
 * given by the caller steer both ways alike on titles, BLOBs and subtable children. The list is
 * emptied first, filled, sorted if asked, and only then given its row height and marked as
 * changed.
 */
#include "debugger/structure_hier_list.h"

#include <algorithm>
#include <span>
#include <string>

#include "db/files/structure.h"
#include "debugger/drawing_services.h"
#include "editors/table_titles.h"
#include "platform/ref32.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

// Serves both as the picture of a table's row and as the mark by which IsStructureTableRow knows
// one, so no field type's icon may have this number.
constexpr int32_t kTableIcon = 500;
constexpr FieldType kBlobOnly[] = {FieldType::Blob};
constexpr int kRowRoom = 2;

class StructureListBuilder {
public:
    StructureListBuilder(HierList& list, uint16_t flags) : list_(list), flags_(flags) {}

    bool Has(uint16_t flag) const { return (flags_ & flag) != 0; }

    // The title of the table when titles apply, null for its own names.
    const TableTitle* TitleOf(TableNumber table) const {
        if (!Has(kWithCustomTitles)) return nullptr;
        const std::span<const TableTitle> titles = TableTitles();
        const auto found = std::ranges::find(titles, table, &TableTitle::table);
        // Points into the span of titles, so it is good only while those titles stay in place. A
        // table without an entry gets null, like one for which titles are off.
        return found != titles.end() ? &*found : nullptr;
    }

    // The two references are the ends of the sibling chain being extended, so the same code fills
    // the top level of the list or the children of a row.
    void AddFields(const FieldArray& fields, const TableTitle* title, HierListItem*& first,
                   HierListItem*& last) {
        // Titles that list fields decide both which fields appear and in what order; an empty list
        // there means no rows at all. Titles without such a list fall through to the table's own
        // fields.
        if (title != nullptr && title->fields) {
            for (const FieldTitle& field : *title->fields) {
                // A title may name a field that the table does not have; AddField looks the field
                // up and must not be given such a number.
                if (fields.HasField(field.field)) {
                    AddField(fields, field.field, field.title, first, last);
                }
            }
            return;
        }
        for (int field = 1; field <= fields.FieldCount(); ++field) {
            const FieldDescriptor& descriptor = fields.Field(field);
            // Still needed without titled fields, and also for the fields of a subtable, which
            // come here with no title.
            if (Has(kWithCustomTitles) && descriptor.Has(kFieldInvisible)) continue;
            AddField(fields, field, descriptor.name, first, last);
        }
    }

    void AddTable(TableNumber table, PStringView name) {
        const std::string text = BracketedTableName(name);
        const FieldArray& fields = TableFields(table);
        // The row's value refers to the structure's own fields rather than to a copy of them.
        HierListItem* row = AppendHierListItem(
            &list_, {.text = text, .value = Ref32<const FieldArray>(&fields).Value()},
            list_.firstItem, list_.lastItem);
        // Only this table is lost when its row cannot be made; AddAllTables goes on with the next.
        if (row == nullptr) return;
        row->reference = table;
        row->icon = kTableIcon;
        // Needed only while the children are being chained; the row itself keeps just the first of
        // them.
        HierListItem* last = nullptr;
        AddFields(fields, TitleOf(table), row->firstChild, last);
    }

private:
    void AddField(const FieldArray& fields, int field, PStringView name, HierListItem*& first,
                  HierListItem*& last) {
        const FieldDescriptor& descriptor = fields.Field(field);
        if (descriptor.type == FieldType::Blob && !Has(kWithBlobFields)) return;
        const bool isSubtable = descriptor.type == FieldType::Subtable;
        const std::string text = isSubtable ? BracketedTableName(name) : std::string(name);
        int16_t kind = isSubtable ? kSubtableFieldItem : 0;
        // One number carries both marks: an indexed subtable has the subtable mark plus the
        // indexed one, an ordinary unindexed field has 0.
        if (descriptor.Has(kFieldIndexed)) kind += kIndexedFieldItem;
        HierListItem* row =
            AppendHierListItem(&list_,
                               {.text = text,
                                .kind = kind,
                                .value = Ref32<const FieldArray>(&fields).Value(),
                                .textFace = descriptor.Has(kFieldIndexed) ? kBoldFace : kPlainFace},
                               first, last);
        if (row == nullptr) return;
        row->reference = field;
        // The icon follows from the numeric value of the type, so renumbering FieldType would
        // change the icons shown.
        row->icon = kFieldTypeIconBase + static_cast<int32_t>(descriptor.type);
        if (isSubtable && descriptor.subtable && !Has(kNoSubtableFields)) {
            HierListItem* childLast = nullptr;
            // Calls back into AddFields, so nested subtables unfold to their full depth. The null
            // title means that custom titles do not rename fields inside a subtable.
            AddFields(*descriptor.subtable, nullptr, row->firstChild, childLast);
        }
    }

    HierList& list_;
    uint16_t flags_;
};

// Walks siblings in the loop and goes down by recursion, so the call depth follows the nesting of
// the rows, not their number.
void EmboldenIndexedFields(HierListItem* item) {
    for (; item != nullptr; item = item->next) {
        if ((item->kind & kIndexedFieldItem) != 0) item->textFace = kBoldFace;
        EmboldenIndexedFields(item->firstChild);
    }
}

// Answers whether custom titles chose the tables.
bool AddAllTables(StructureListBuilder& builder) {
    const std::span<const TableTitle> titles = TableTitles();
    // Custom titles that name no table fall back to the numbered tables below, and the answer is
    // then false, which lets the rows be sorted.
    if (builder.Has(kWithCustomTitles) && !titles.empty()) {
        for (const TableTitle& title : titles) {
            // The number is tested first because a title may hold one that is no table's, for
            // which there would be no row to ask.
            if (IsTableNumber(title.table) && !TableRowOf(title.table).invisible) {
                builder.AddTable(title.table, title.title);
            }
        }
        return true;
    }
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (builder.Has(kWithCustomTitles) && TableRowOf(table).invisible) continue;
        builder.AddTable(table, TableName(table));
    }
    return false;
}

}  // namespace

void FillStructureHierList(const FieldArray* table, StructureListKind kind, uint16_t flags,
                           HierList& list) {
    // Must come before the switch, since the other two kinds dereference the table.
    if (table == nullptr) kind = StructureListKind::AllTables;
    ClearHierList(&list);

    StructureListBuilder builder(list, flags);
    bool titledTables = false;
    switch (kind) {
        case StructureListKind::FieldList:
            // The BLOB flag is turned round here: when it is set nothing is excluded, otherwise
            // the span names the BLOB type.
            BuildFieldHierList(*table, &list,
                               {.subtables = !builder.Has(kNoSubtableFields),
                                .relatedTables = true,
                                .titles = builder.Has(kWithCustomTitles),
                                .typeIcons = true,
                                .excludedTypes = builder.Has(kWithBlobFields)
                                                     ? std::span<const FieldType>()
                                                     : std::span<const FieldType>(kBlobOnly)});
            EmboldenIndexedFields(list.firstItem);
            break;
        case StructureListKind::TableFields:
            builder.AddFields(*table, builder.TitleOf(table->tableNumber), list.firstItem,
                              list.lastItem);
            break;
        case StructureListKind::AllTables: titledTables = AddAllTables(builder); break;
    }
    // Titled tables keep the order the titles give. The flag stays false for the two other kinds,
    // so those are sorted on request even under custom titles.
    if (builder.Has(kSortStructureRows) && !titledTables) SortHierList(&list, SortOrder::Ascending);
    // Rows already measured for the list's font stay at least that tall.
    const int16_t height = static_cast<int16_t>(GetItemIconSize(kTableIcon).v + kRowRoom);
    // With an icon 16 high the height is 18: a list at 12 rises to 18, one at 20 stays at 20. The
    // minimum becomes 18 in both cases.
    list.rowHeight = std::max(list.rowHeight, height);
    list.minimumRowHeight = height;
    MarkHierListChanged(&list);
}

bool IsStructureTableRow(const HierListItem& item) {
    return item.icon == kTableIcon;
}

}  // namespace kz
