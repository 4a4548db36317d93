/*
 * Lets a permitted user give a package an access group, kept in the structure file as a four-byte
 * resource under the package's resource id. EditPassModule runs the modal form; its editor fills
 * both lists on loading and selects the first package once the form is open. A click on a package
 * reads its group and selects it in the other list. A click on a group is written at once for the
 * selected package, and a failed write puts the selection back to the stored group.
 */
#include "api/packages/package_access.h"

#include <cstring>

#include "api/packages/package_table.h"
#include "chart/package/package_entry.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "editors/users/user_dialogs.h"
#include "forms/dialogs/dialog_controller.h"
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
constexpr int16_t kNameLength = 31;

// The designer, the administrator and nobody in particular give packages their groups.
bool MayEditPackageAccess() {
    // With passwords off everyone passes, whoever the current user is.
    return !PasswordsAreOn() || CurrentUserNumber == 0 || CurrentUserNumber == kDesignerUser ||
           CurrentUserNumber == kAdministratorUser;
}

// The item of the list's chain at the position, from 1; null past the last. Unlike its rows, the
// chain is there before the list is first drawn.
HierListItem* ItemAt(HierList& list, int32_t position) {
    // For position 3 the loop steps at 1 and at 2 and stops on the third item. Position 0 or below
    // never steps, so the return has to turn the first item into null.
    HierListItem* item = list.firstItem;
    for (int32_t at = 1; item != nullptr && at < position; ++at) item = item->next;
    return position >= 1 ? item : nullptr;
}

// Selecting an item and storing the list in its variable again is what has the form draw it again.
void ShowSelection(DialogContext& dialog, PStringView variable, HierList& list,
                   HierListItem* item) {
    // With a null item the selection is left alone and just the variable is stored, which is how
    // OnLoad first hands the group list to the form.
    if (item != nullptr) (void)SelectHierListItem(&list, item, ExpandSelected::No, kAlwaysScroll);
    SetDialogVariableLong(dialog, variable, HierListReference(&list));
}

// The lists outlive the dialog's window, which draws them until it closes: as a base before the
// controller they are destroyed after it.
struct PackageAccessLists {
    PackageAccessLists() {
        InitHierList(&packages, PresetSelection::No, kNameLength);
        InitHierList(&groups, PresetSelection::No, kNameLength);
    }
    ~PackageAccessLists() {
        DisposeHierList(&groups);
        DisposeHierList(&packages);
    }
    // The destructor disposes of both lists, so a copy sharing their items would have them
    // disposed of twice.
    PackageAccessLists(const PackageAccessLists&) = delete;
    PackageAccessLists& operator=(const PackageAccessLists&) = delete;

    HierList packages;
    HierList groups;
};

class PackageAccessEditor : private PackageAccessLists, public DialogController {
public:
    PackageAccessEditor() : DialogController(kEditorForm) {}

    void OnLoad() override {
        FillPackageAccessList(*dialog_, packages);
        FillGroupHierList(groups);
        // FillGroupHierList has no dialog to store its list in, while FillPackageAccessList stores
        // its own; hence this call for the groups alone.
        ShowSelection(*dialog_, kGroupList, groups, nullptr);
    }

    void OnOpened() override {
        if (packages.firstItem != nullptr) (void)ShowPackageGroup(-1, packages, groups, *dialog_);
    }

    // A package chosen shows its group; a group chosen becomes the package's.
    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        // The base handles the event before the selections are read below, and its answer is
        // returned whatever is done with the click.
        const bool handled = DialogController::OnFormEvent(event, object, formEvent, extra);
        if (formEvent != FormEvent::Click) return handled;
        if (NameEqualsCString(object, kPackageList)) {
            if (const HierListItem* item = GetSelectedHierListItem(&packages)) {
                (void)ShowPackageGroup(FindHierListRow(&packages, item), packages, groups,
                                       *dialog_);
            }
        } else if (NameEqualsCString(object, kGroupList)) {
            StoreChosenGroup();
        }
        return handled;
    }

    // Accepting gives 1, and anything else 0. Groups are stored as they are clicked, so cancelling
    // takes nothing back, and EditPassModule can ignore the result.
    int32_t OnObjectEvent(int16_t, PStringView, bool cancelled, bool& done) override {
        return done && !cancelled ? 1 : 0;
    }

private:
    // Needs a selection in both lists; a group clicked while no package is selected is not stored.
    void StoreChosenGroup() {
        const HierListItem* package = GetSelectedHierListItem(&packages);
        const HierListItem* group = GetSelectedHierListItem(&groups);
        if (package == nullptr || group == nullptr) return;
        const auto id = static_cast<ResourceId>(package->reference);
        // A structure that cannot be written keeps its groups; the list shows what is stored.
        if (WritePackageAccessGroup(id, group->reference) != kNoError) {
            ShowSelection(*dialog_, kGroupList, groups,
                          ItemAt(groups, GroupNumberToPosition(ReadPackageAccessGroup(id))));
            RedrawChangedDialogObjects(*dialog_);
        }
    }
};

}  // namespace

// Gives 0 when no structure is open, when the package has no such resource, and when its data are
// too short for a number.
int32_t ReadPackageAccessGroup(ResourceId package) {
    if (StructureResourceFile == kNoResFile) return 0;
    // The read below names no file, so the structure must be the current one while it runs.
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle group = ResFileReadCopy(kAccessGroupType, package);
    if (group == nullptr) return 0;
    ByteReader reader(HandleBytes(group), kNativeOrder);
    // Taken out before the handle is disposed of, as the reader works on the handle's own bytes.
    // Ok() can still be asked afterwards.
    const int32_t number = reader.I32();
    toolbox::DisposeHandle(group);
    return reader.Ok() ? number : 0;
}

ResultCode WritePackageAccessGroup(ResourceId package, int32_t group) {
    if (StructureResourceFile == kNoResFile) return kResourceNotFound;
    const CurrentResFileScope structure(StructureResourceFile);
    // Must stay the same byte order and width as ReadPackageAccessGroup reads.
    ByteWriter writer(kNativeOrder);
    writer.I32(group);
    const Handle data = NewHandleFrom(writer.View());
    if (data == nullptr) return kMemoryFull;
    ResultCode code = ResFileWriteResource(data, kAccessGroupType, package);
    // Disposed of before the code is looked at, so a failed write does not leak the handle.
    toolbox::DisposeHandle(data);
    // Each step runs only if the one before succeeded, so the caller gets the code of the first
    // failure. StoreChosenGroup relies on that to know when to reselect.
    if (code == kNoError) code = ResFileUpdateFile(StructureResourceFile);
    if (code == kNoError) code = toolbox::FlushVolume(kDefaultVolume);
    return code;
}

void FillPackageAccessList(DialogContext& dialog, HierList& list) {
    ClearHierList(&list);
    HierListItem* last = nullptr;
    for (const PackageEntry& package : Packages()) {
        // The chart package is left out, so it cannot be given a group through this form.
        if (package.resourceId == chart::kChartPackageId) continue;
        HierListItem* item =
            AppendHierListItem(&list, {.text = package.name.View()}, list.firstItem, last);
        // When an item cannot be made, those already added are still sorted and stored in the
        // variable.
        if (item == nullptr) break;
        // The id travels with the item, so the package is still known after sorting has changed
        // its place.
        item->reference = package.resourceId;
    }
    SortHierList(&list, SortOrder::Ascending);
    SetDialogVariableLong(dialog, kPackageList, HierListReference(&list));
}

int32_t ShowPackageGroup(int32_t position, HierList& packages, HierList& groups,
                         DialogContext& dialog) {
    // Position -1 means the first item, taken from the chain because OnOpened may ask before the
    // list has rows. It is reported back as 1; a position without an item gives 0 and changes
    // nothing.
    HierListItem* item = position == -1 ? packages.firstItem : HierListRowItem(&packages, position);
    if (item == nullptr) return 0;
    ShowSelection(dialog, kPackageList, packages, item);
    const int32_t group = ReadPackageAccessGroup(static_cast<ResourceId>(item->reference));
    ShowSelection(dialog, kGroupList, groups, ItemAt(groups, GroupNumberToPosition(group)));
    RedrawChangedDialogObjects(dialog);
    return position == -1 ? 1 : position;
}

// Left unsorted on purpose of lookup: ItemAt finds a group by its place in the chain, which must
// match the order of GroupChoiceNames.
void FillGroupHierList(HierList& list) {
    ClearHierList(&list);
    HierListItem* last = nullptr;
    int32_t position = 0;
    for (const PString80& name : GroupChoiceNames()) {
        HierListItem* item = AppendHierListItem(&list, {.text = name.View()}, list.firstItem, last);
        if (item == nullptr) return;
        // Positions count from 1, so the third name carries GroupPositionToNumber(3), the number
        // that StoreChosenGroup writes.
        item->reference = GroupPositionToNumber(++position);
    }
}

void EditPassModule() {
    if (!MayEditPackageAccess()) return;
    toolbox::SetArrowCursor();
    // Declared before the editor so that it is destroyed after it, once the dialog and its lists
    // are gone.
    const ScopedPort savedPort;
    PackageAccessEditor editor;
    (void)editor.DoModal();
}

}  // namespace kz
