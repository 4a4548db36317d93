#include "debugger/explorer/explorer_item.h"

#include "debugger/explorer/category_items.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/explorer/process_items.h"
#include "debugger/explorer/value_items.h"
#include "foundation/resources.h"
#include "foundation/swap_stream.h"

namespace kz {

std::string ExplorerText(int16_t list, int16_t item) {
    return GetIndStringCached(list, item).ToString();
}

// Holders ----------------------------------------------------------------------------------------

ExplorerItemRef::ExplorerItemRef(ExplorerItem* item) : item_(item) {
    if (item_ != nullptr) ++item_->holders_;
}

ExplorerItemRef::ExplorerItemRef(const ExplorerItemRef& other) : ExplorerItemRef(other.item_) {}

ExplorerItemRef& ExplorerItemRef::operator=(const ExplorerItemRef& other) {
    if (other.item_ != nullptr) ++other.item_->holders_;
    Release();
    item_ = other.item_;
    return *this;
}

ExplorerItemRef& ExplorerItemRef::operator=(ExplorerItemRef&& other) noexcept {
    if (this != &other) {
        Release();
        item_ = other.item_;
        other.item_ = nullptr;
    }
    return *this;
}

void ExplorerItemRef::Release() {
    ExplorerItem* const item = item_;
    item_ = nullptr;
    if (item != nullptr && --item->holders_ < 1) delete item;
}

// The tree ---------------------------------------------------------------------------------------

void ExplorerTree::SetRowHasChildren(ExplorerRow row, bool hasChildren) {
    const uint32_t flags = RowFlags(row);
    const uint32_t wanted =
        hasChildren ? flags | row_flag::kHasChildren : flags & ~uint32_t{row_flag::kHasChildren};
    if (wanted != flags) SetRowFlags(row, wanted);
}

// The base item ----------------------------------------------------------------------------------

ResultCode ExplorerItem::ReadFromSwapStream(SwapStream& /*stream*/, int32_t /*mode*/) {
    return 0;
}

ResultCode ExplorerItem::WriteToSwapStream(SwapStream& /*stream*/) {
    return 0;
}

std::string ExplorerItem::GetNameText(const ExplorerContext& /*context*/) {
    return {};
}

std::string ExplorerItem::GetValueText(const ExplorerContext& /*context*/) {
    return {};
}

ValueType ExplorerItem::GetValueType(const ExplorerContext& /*context*/) {
    return ValueType::Undefined;
}

uint32_t ExplorerItem::FillRowInfo(const ExplorerContext& /*context*/) {
    return 0;
}

void ExplorerItem::Collapse(ExplorerTree& tree, ExplorerRow row) {
    tree.DeleteRowChildren(row);
}

// The factory and the stream ---------------------------------------------------------------------

namespace {

constexpr int32_t kFirstCategory = 1;
constexpr int32_t kLastMadeCategory = 13;

}  // namespace

ExplorerItemRef NewExplorerItem(ExplorerKind kind, int32_t category) {
    using enum ExplorerKind;
    switch (kind) {
        case Category:
            if (category < kFirstCategory || category > kLastMadeCategory) return {};
            return NewCategoryItem(static_cast<ExplorerCategory>(category));
        case InterprocessVariable:
        case ProcessVariable: return MakeExplorerItem<VariableItem>(kind, PStringView());
        case LocalVariable: return MakeExplorerItem<LocalItem>(PStringView());
        case Parameter: return MakeExplorerItem<ParameterItem>(int16_t{0});
        case Table: return MakeExplorerItem<TableItem>(int16_t{1});
        case Field: return MakeExplorerItem<FieldItem>(FieldToken::Of(1, 1));
        case Expression: return MakeExplorerItem<ExpressionItem>(MethodCode());
        case DefaultTable: return MakeExplorerItem<DefaultTableItem>();
        case NetTiming:
        case SchedulerTiming: return MakeExplorerItem<TimingItem>(kind, int16_t{0});
        default: return NewObjectItem(kind);
    }
}

ExplorerItemRef ReadExplorerItem(SwapStream& stream) {
    int32_t kind = 0;
    int32_t category = 0;
    if (stream.GetLong(kind) != 0) return {};
    if (static_cast<ExplorerKind>(kind) == ExplorerKind::Category &&
        stream.GetLong(category) != 0) {
        return {};
    }
    ExplorerItemRef item = NewExplorerItem(static_cast<ExplorerKind>(kind), category);
    if (!item || item->ReadFromSwapStream(stream, 0) != 0) return {};
    return item;
}

ResultCode WriteExplorerItem(ExplorerItem& item, SwapStream& stream) {
    ResultCode status = stream.PutLong(static_cast<int32_t>(item.Kind()));
    if (status == 0 && item.Kind() == ExplorerKind::Category) {
        status = stream.PutLong(
            static_cast<int32_t>(static_cast<ExplorerCounterItem&>(item).Category()));
    }
    return status != 0 ? status : item.WriteToSwapStream(stream);
}

}  // namespace kz
