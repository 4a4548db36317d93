#include "api/packages/package_access.h"

#include <cstring>

#include "api/packages/package_table.h"
#include "chart/package/package_entry.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "editors/users/user_dialogs.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/byte_io.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr FourCharCode kAccessGroupType = "grac"_code;

constexpr const char* kEditorForm = "EditPassModule";
constexpr const char* kPackageList = "ListPack";
constexpr const char* kGroupList = "ListGroup";
constexpr int16_t kPackageNameLength = 31;

// The designer, the administrator and nobody in particular give packages their groups.
bool MayEditPackageAccess() {
    return !PasswordsAreOn() || CurrentUserNumber == 0 || CurrentUserNumber == kDesignerUser ||
           CurrentUserNumber == kAdministratorUser;
}

// The package selected in the list; 0 for none.
ResourceId SelectedPackage(HierList& list) {
    const HierListItem* item = GetSelectedHierListItem(&list);
    return item != nullptr ? static_cast<ResourceId>(item->reference) : ResourceId{0};
}

// The group chosen in "ListGroup" becomes the selected package's.
void StoreChosenGroup(HierList& list, DialogContext& dialog) {
    const ResourceId package = SelectedPackage(list);
    if (package == 0) return;
    const int32_t group = GroupPositionToNumber(GetDialogVariableLong(dialog, kGroupList));
    // A structure that cannot be written keeps its groups; the list shows what is stored.
    if (WritePackageAccessGroup(package, group) != kNoError) {
        SetDialogVariableLong(dialog, kGroupList,
                              GroupNumberToPosition(ReadPackageAccessGroup(package)));
        RedrawChangedDialogObjects(dialog);
    }
}

void RunEditor(DialogContext& dialog, HierList& list) {
    RefreshDialogObjectValues(dialog);
    FillGroupChoiceArray(dialog, kGroupList);
    SetDialogVariableLong(dialog, kGroupList, 1);
    RedrawChangedDialogObjects(dialog);
    if (list.firstItem != nullptr) (void)ShowPackageGroup(-1, list, dialog);
    for (DialogRound round; !round.ended;) {
        round = RunDialogModal(dialog);
        if (round.ended) break;
        if (NameEqualsCString(round.object.View(), kPackageList)) {
            const HierListItem* item = GetSelectedHierListItem(&list);
            if (item != nullptr) (void)ShowPackageGroup(FindHierListRow(&list, item), list, dialog);
        } else if (NameEqualsCString(round.object.View(), kGroupList)) {
            StoreChosenGroup(list, dialog);
        }
    }
}

}  // namespace

int32_t ReadPackageAccessGroup(ResourceId package) {
    if (StructureResourceFile == kNoResFile) return 0;
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle group = ResFileReadCopy(kAccessGroupType, package);
    if (group == nullptr) return 0;
    ByteReader reader(HandleBytes(group), kNativeOrder);
    const int32_t number = reader.I32();
    TbDisposeHandle(group);
    return reader.Ok() ? number : 0;
}

ResultCode WritePackageAccessGroup(ResourceId package, int32_t group) {
    if (StructureResourceFile == kNoResFile) return kResourceNotFound;
    const CurrentResFileScope structure(StructureResourceFile);
    ByteWriter writer(kNativeOrder);
    writer.I32(group);
    const Handle data = NewHandleFrom(writer.View());
    if (data == nullptr) return kMemoryFull;
    ResultCode code = ResFileWriteResource(data, kAccessGroupType, package);
    TbDisposeHandle(data);
    if (code == kNoError) code = ResFileUpdateFile(StructureResourceFile);
    if (code == kNoError) code = TbFlushVol(kDefaultVolume);
    return code;
}

void FillPackageAccessList(DialogContext& dialog, HierList& list) {
    ClearHierList(&list);
    HierListItem* last = nullptr;
    for (const PackageEntry& package : Packages()) {
        if (package.resourceId == chart::kChartPackageId) continue;
        HierListItem* item =
            AppendHierListItem(&list, {.text = package.name.View()}, list.firstItem, last);
        if (item == nullptr) break;
        item->reference = package.resourceId;
    }
    SortHierList(&list, SortOrder::Ascending);
    SetDialogVariableLong(dialog, kPackageList, HierListReference(&list));
}

int32_t ShowPackageGroup(int32_t position, HierList& list, DialogContext& dialog) {
    // Before the list is first drawn it has no rows, but it has its first item.
    HierListItem* item = position == -1 ? list.firstItem : HierListRowItem(&list, position);
    if (item == nullptr) return 0;
    (void)SelectHierListItem(&list, item, ExpandSelected::No, kAlwaysScroll);
    const auto package = static_cast<ResourceId>(item->reference);
    SetDialogVariableLong(dialog, kGroupList,
                          GroupNumberToPosition(ReadPackageAccessGroup(package)));
    SetDialogVariableLong(dialog, kPackageList, HierListReference(&list));
    RefreshDialogObjectValues(dialog);
    RedrawChangedDialogObjects(dialog);
    return position == -1 ? 1 : position;
}

void EditPassModule() {
    if (!MayEditPackageAccess()) return;
    TbInitCursor();
    const ScopedPort savedPort;
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return;
    HierList list;
    InitHierList(&list, PresetSelection::No, kPackageNameLength);
    FillPackageAccessList(*context, list);
    if (DialogContext* dialog = OpenFormDialog(kEditorForm, {}, context)) {
        RunEditor(*dialog, list);
        CloseFormDialog(dialog);
    } else {
        DisposeDialogContext(context);
    }
    DisposeHierList(&list);
}

}  // namespace kz
