// The "Users and Groups" window: everyone on the left, the groups on the right, and below each
// the groups that list the user selected and the members of the group selected. Dragging a user
// or a group into the members makes it one; dragging a member out, or the Delete key, takes it
// away. Every change is made to the tables at once; they are written to the structure when the
// window closes or its Save button is pressed.
//
// Who sees what: the designer, the administrator, nobody in particular and anyone with full access
// see every group; another user sees only the groups they own, and cannot open the window without
// one. Only the administrator and those with full access edit, export and import. The Plug-ins
// button leads to the groups that packages are kept to, which has rules of its own.
#include "editors/users/users_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "api/packages/package_access.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "db/files/user_tables.h"
#include "editors/document_paths.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/user_dialogs.h"
#include "editors/users/user_exchange.h"
#include "editors/users/users_list_printing.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/standard_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kEditorForm = "Users and Groups";
constexpr const char* kUsersList = "tUsers";
constexpr const char* kGroupsList = "tGroups";
constexpr const char* kUserGroupsList = "tUserGroups";
constexpr const char* kMembersList = "tMembers";
constexpr const char* kUsersTitle = "TitleUsers";
constexpr const char* kGroupsTitle = "TitleGroups";
constexpr const char* kNewUserButton = "bNewUser";
constexpr const char* kEditUserButton = "bEditUser";
constexpr const char* kNewGroupButton = "bNewGroup";
constexpr const char* kEditGroupButton = "bEditGroup";
constexpr const char* kExportButton = "bExport";
constexpr const char* kImportButton = "bImport";
constexpr const char* kPrintButton = "bPrint";
constexpr const char* kSaveButton = "bSave";
constexpr const char* kPackagesButton = "bPackages";

constexpr int16_t kRowTextLength = 31;

constexpr int16_t kUsersTexts = 132;
constexpr int16_t kAdministratorItem = 7;
constexpr int16_t kNewUserItem = 8;
constexpr int16_t kNewGroupItem = 9;
constexpr int16_t kUsersHeadingItem = 10;
constexpr int16_t kGroupsHeadingItem = 11;
constexpr int16_t kDesignerTexts = 133;
constexpr int16_t kDesignerItem = 1;
constexpr int16_t kEditorTexts = 174;
constexpr int16_t kAlreadyOpenItem = 1;
constexpr int16_t kNoOwnGroupItem = 2;
constexpr int16_t kOthersNewTexts = 201;
constexpr int16_t kOthersNewUserItem = 1;
constexpr int16_t kOthersNewGroupItem = 2;
constexpr int16_t kPromptTexts = 141;
constexpr int16_t kExportPromptItem = 5;
constexpr int16_t kErrorTexts = 91;
constexpr int16_t kNotExportedItem = 73;
constexpr int16_t kNotImportedItem = 74;
constexpr int16_t kTitleTexts = 56;
constexpr int16_t kTitleItem = 4;
constexpr char kProposedFileName[] = "Users.PWD";

constexpr size_t kFirstTable = 0;
constexpr size_t kSecondTable = 1;

bool EditorOpen = false;

bool IsGroupReference(int member) {
    return member > kGroupReferenceBase || member < -kGroupReferenceBase;
}

// The designer and the administrator, made when the structure has no users yet.
void MakeReservedUsers() {
    if (!UserTables[kFirstTable].users.empty() || !UserTables[kSecondTable].users.empty()) return;
    for (const auto& [list, item] :
         {std::pair{kDesignerTexts, kDesignerItem}, std::pair{kUsersTexts, kAdministratorItem}}) {
        UserRecord user;
        user.name = GetIndStringCached(list, item).View().substr(0, kMaxUserNameLength);
        UserTables[kFirstTable].users.push_back(user);
    }
}

// Whether the current user sees every group, or only their own.
bool SeesEveryGroup() {
    return CurrentUserHasFullAccess() || CurrentUserNumber == 0 ||
           CurrentUserNumber == kDesignerUser || CurrentUserNumber == kAdministratorUser;
}

bool MayEdit() {
    return CurrentUserNumber == kAdministratorUser || CurrentUserHasFullAccess();
}

// Those the designer owns take members only from the designer and nobody in particular.
bool MayAddTo(const GroupRecord& group) {
    return group.owner != kDesignerUser || CurrentUserNumber == 0 ||
           CurrentUserNumber == kDesignerUser;
}

// The references of the groups that the current user may see, first table first.
std::vector<int16_t> VisibleGroups() {
    std::vector<int16_t> groups;
    const bool all = SeesEveryGroup();
    for (size_t table = 0; table < UserTables.size(); ++table) {
        for (size_t index = 0; index < UserTables[table].groups.size(); ++index) {
            if (all || UserTables[table].groups[index].owner == CurrentUserNumber)
                groups.push_back(GroupReferenceAt(table, index));
        }
    }
    return groups;
}

PString31 NameOf(int member) {
    if (IsGroupReference(member)) {
        const GroupRecord* group = GetGroupRecord(member);
        return group != nullptr ? group->name : PString31();
    }
    const UserRecord* user = GetUserRecord(member);
    return user != nullptr ? user->name : PString31();
}

// What the others than the designer make goes into the second tables.
bool MakesIntoSecondTable() {
    return CurrentUserNumber != 0 && CurrentUserNumber != kDesignerUser;
}

PString31 NewName(int16_t list, int16_t item, size_t number) {
    PString31 name(GetIndStringCached(list, item).View().substr(0, kMaxUserNameLength));
    name.Append(" ");
    name.Append(std::to_string(number));
    return name;
}

bool SaveTables() {
    if (StructureIsReadOnly) return true;
    if (!SaveUsersAndGroups()) return false;
    return WriteStructureHeader() == kNoError;
}

// The hierarchical lists outlive the dialog's window, which draws them until it closes: as a base
// before the controller they are destroyed after it.
struct UsersEditorLists {
    UsersEditorLists() {
        for (HierList* list : {&users, &groups, &userGroups, &members})
            InitHierList(list, PresetSelection::No, kRowTextLength);
    }
    ~UsersEditorLists() {
        for (HierList* list : {&members, &userGroups, &groups, &users}) DisposeHierList(list);
    }
    UsersEditorLists(const UsersEditorLists&) = delete;
    UsersEditorLists& operator=(const UsersEditorLists&) = delete;

    HierList users;
    HierList groups;
    HierList userGroups;
    HierList members;
};

class UsersEditor : private UsersEditorLists, public DialogController {
public:
    UsersEditor() : DialogController(kEditorForm) { EditorOpen = true; }
    ~UsersEditor() override { EditorOpen = false; }
    UsersEditor(const UsersEditor&) = delete;
    UsersEditor& operator=(const UsersEditor&) = delete;

    void OnLoad() override {
        SetDialogVariableString(*dialog_, kUsersTitle,
                                GetIndStringCached(kUsersTexts, kUsersHeadingItem));
        SetDialogVariableString(*dialog_, kGroupsTitle,
                                GetIndStringCached(kUsersTexts, kGroupsHeadingItem));
        RebuildAll();
    }

    // The form shows the first rows selected once it is open: the lists below follow them.
    void OnOpened() override {
        RebuildBelow();
        BindLists();
        UpdateButtons();
    }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (done) {
            static_cast<void>(SaveTables());
            return cancelled ? 0 : 1;
        }
        Obey(object);
        Refresh();
        return 0;
    }

    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        const bool handled = DialogController::OnFormEvent(event, object, formEvent, extra);
        if (formEvent == FormEvent::Drop) {
            OnDrop(object);
        } else if (formEvent == FormEvent::Key && NameEqualsCString(object, kMembersList)) {
            const auto character = static_cast<uint8_t>(event.message & 0xFF);
            if (character != key::kBackspace && character != key::kDelete) return handled;
            dialog_->formWindow->pendingKey = 0;
            RemoveSelectedMember();
        } else if (formEvent == FormEvent::DoubleClick) {
            if (NameEqualsCString(object, kUsersList)) editPending_ = EditUser;
            if (NameEqualsCString(object, kGroupsList)) editPending_ = EditGroup;
            return handled;
        } else if (formEvent != FormEvent::Click) {
            return handled;
        }
        RefreshNow();
        return handled;
    }

private:
    enum PendingEdit { Nothing, EditUser, EditGroup };

    void Obey(PStringView object) {
        const PendingEdit pending = std::exchange(editPending_, Nothing);
        if (pending == EditUser && MayEditUser()) EditSelectedUser();
        if (pending == EditGroup && MayEdit()) EditSelectedGroup();
        if (NameEqualsCString(object, kNewUserButton)) {
            NewUser();
        } else if (NameEqualsCString(object, kEditUserButton)) {
            EditSelectedUser();
        } else if (NameEqualsCString(object, kNewGroupButton)) {
            NewGroup();
        } else if (NameEqualsCString(object, kEditGroupButton)) {
            EditSelectedGroup();
        } else if (NameEqualsCString(object, kExportButton)) {
            Export();
        } else if (NameEqualsCString(object, kImportButton)) {
            Import();
        } else if (NameEqualsCString(object, kPrintButton)) {
            PrintUsersAndGroupsList(GetIndStringCached(kTitleTexts, kTitleItem));
        } else if (NameEqualsCString(object, kSaveButton)) {
            static_cast<void>(SaveTables());
        } else if (NameEqualsCString(object, kPackagesButton)) {
            EditPassModule();
        }
    }

    int16_t SelectedUser() { return SelectedReference(users); }
    int16_t SelectedGroup() { return SelectedReference(groups); }

    static int16_t SelectedReference(HierList& list) {
        const HierListItem* item = GetSelectedHierListItem(&list);
        return item != nullptr ? static_cast<int16_t>(item->reference) : int16_t{0};
    }

    bool MayEditUser() {
        const int16_t user = SelectedUser();
        if (user == 0) return false;
        return CurrentUserHasFullAccess() ||
               (CurrentUserNumber == kAdministratorUser && user != kDesignerUser);
    }

    void NewUser() {
        if (!MayEdit()) return;
        const bool second = MakesIntoSecondTable();
        UserTable& table = UserTables[second ? kSecondTable : kFirstTable];
        UserRecord user;
        user.name = second ? NewName(kOthersNewTexts, kOthersNewUserItem, table.users.size() + 1)
                           : NewName(kUsersTexts, kNewUserItem, table.users.size() - 1);
        const int16_t number =
            UserNumberAt(second ? kSecondTable : kFirstTable, table.users.size());
        if (!EditUserRecord(user, number)) return;
        table.users.push_back(user);
        selectUser_ = number;
    }

    void EditSelectedUser() {
        if (!MayEditUser()) return;
        if (UserRecord* user = GetUserRecord(SelectedUser())) {
            static_cast<void>(EditUserRecord(*user, SelectedUser()));
        }
    }

    void NewGroup() {
        if (!MayEdit()) return;
        const bool second = MakesIntoSecondTable();
        UserTable& table = UserTables[second ? kSecondTable : kFirstTable];
        GroupRecord group;
        group.name = second ? NewName(kOthersNewTexts, kOthersNewGroupItem, table.groups.size() + 1)
                            : NewName(kUsersTexts, kNewGroupItem, UserTables[0].groups.size() + 1);
        const size_t users =
            UserTables[kFirstTable].users.size() + UserTables[kSecondTable].users.size();
        group.owner = users < 2 ? kDesignerUser : kAdministratorUser;
        if (!EditGroupRecord(group)) return;
        table.groups.push_back(group);
        selectGroup_ =
            GroupReferenceAt(second ? kSecondTable : kFirstTable, table.groups.size() - 1);
    }

    void EditSelectedGroup() {
        if (!MayEdit()) return;
        if (GroupRecord* group = GetGroupRecord(SelectedGroup()))
            static_cast<void>(EditGroupRecord(*group));
    }

    // --- Dragging

    // The list of this window that the drop came from, and its row; an empty name for another.
    struct DragSource {
        PStringView list;
        int32_t row = 0;
    };
    DragSource DroppedFrom() const {
        const FormWindow& window = *dialog_->formWindow;
        const Handle source = window.dropSourceObject;
        if (window.dropSourceWindow != &window || source == nullptr ||
            ObjectOf(source).kind != FormObjectKind::Active) {
            return {};
        }
        return {.list = ObjectAs<ActiveObject>(source).variableName.View(),
                .row = window.dropSourceRow};
    }

    void OnDrop(PStringView target) {
        const DragSource source = DroppedFrom();
        if (NameEqualsCString(target, kMembersList)) {
            if (NameEqualsCString(source.list, kUsersList))
                AddMember(RowReference(users, source.row));
            if (NameEqualsCString(source.list, kGroupsList))
                AddMember(RowReference(groups, source.row));
        } else if (NameEqualsCString(source.list, kMembersList)) {
            // Out of the members, anywhere else in the window.
            RemoveMember(RowReference(members, source.row));
        }
    }

    static int16_t RowReference(HierList& list, int32_t row) {
        const HierListItem* item = HierListRowItem(&list, row);
        return item != nullptr ? static_cast<int16_t>(item->reference) : int16_t{0};
    }

    void AddMember(int16_t member) {
        const int16_t selected = SelectedGroup();
        GroupRecord* group = GetGroupRecord(selected);
        if (group == nullptr || member == 0 || member == selected) return;
        if (!MayAddTo(*group)) return toolbox::SystemBeep(1);
        if (std::ranges::find(group->members, member) != group->members.end()) return;
        group->members.push_back(member);
    }

    void RemoveMember(int16_t member) {
        GroupRecord* group = GetGroupRecord(SelectedGroup());
        if (group == nullptr || member == 0) return;
        std::erase(group->members, member);
    }

    void RemoveSelectedMember() { RemoveMember(SelectedReference(members)); }

    // --- Files

    void Export() {
        if (CurrentUserNumber != kAdministratorUser && !CurrentUserHasFullAccess()) return;
        const StandardFileReply reply = toolbox::ChooseFileToSave(
            GetIndStringCached(kPromptTexts, kExportPromptItem), PString255(kProposedFileName));
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        if (!SaveTables() || !path.Ok() || ExportUsersAndGroups(path.value) != kNoError)
            return ShowAttentionAlert(GetIndStringCached(kErrorTexts, kNotExportedItem));
    }

    void Import() {
        if (CurrentUserNumber != kAdministratorUser && !CurrentUserHasFullAccess()) return;
        const FourCharCode types[] = {kUsersFileType};
        const StandardFileReply reply = toolbox::ChooseFileToOpen(PString255(), types);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        if (!path.Ok() || ImportUsersAndGroups(path.value) != kNoError)
            return ShowAttentionAlert(GetIndStringCached(kErrorTexts, kNotImportedItem));
        static_cast<void>(SaveTables());
        RebuildAll();
    }

    // --- The lists

    static void AppendRow(HierList& list, HierListItem*& last, int16_t reference, TextFace face) {
        const PString31 name = NameOf(reference);
        HierListItem* item =
            AppendHierListItem(&list, {.text = name, .textFace = face}, list.firstItem, last);
        if (item != nullptr) item->reference = reference;
    }

    void RebuildUsers() {
        const int16_t selected = selectUser_ != 0 ? selectUser_ : SelectedUser();
        ClearHierList(&users);
        HierListItem* last = nullptr;
        for (size_t table = 0; table < UserTables.size(); ++table) {
            for (size_t index = 0; index < UserTables[table].users.size(); ++index)
                AppendRow(users, last, UserNumberAt(table, index), kPlainFace);
        }
        Reselect(users, selected);
    }

    void RebuildGroups() {
        const int16_t selected = selectGroup_ != 0 ? selectGroup_ : SelectedGroup();
        ClearHierList(&groups);
        HierListItem* last = nullptr;
        for (const int16_t group : VisibleGroups()) AppendRow(groups, last, group, kPlainFace);
        Reselect(groups, selected);
    }

    // The groups that list the selected user directly, and the selected group's members.
    void RebuildBelow() {
        ClearHierList(&userGroups);
        HierListItem* last = nullptr;
        const int16_t user = SelectedUser();
        for (size_t table = 0; user != 0 && table < UserTables.size(); ++table) {
            for (size_t index = 0; index < UserTables[table].groups.size(); ++index) {
                const std::vector<int16_t>& list = UserTables[table].groups[index].members;
                if (std::ranges::find(list, user) != list.end())
                    AppendRow(userGroups, last, GroupReferenceAt(table, index), kPlainFace);
            }
        }
        MarkHierListChanged(&userGroups);
        ClearHierList(&members);
        last = nullptr;
        if (const GroupRecord* group = GetGroupRecord(SelectedGroup())) {
            for (const int16_t member : group->members) {
                AppendRow(members, last, member,
                          IsGroupReference(member) ? kItalicFace : kPlainFace);
            }
        }
        MarkHierListChanged(&members);
    }

    static void Reselect(HierList& list, int16_t reference) {
        MarkHierListChanged(&list);
        if (reference == 0) return;
        (void)SelectHierListItem(&list, FindHierListItemByRef(&list, reference), ExpandSelected::No,
                                 kAlwaysScroll);
    }

    void RebuildAll() {
        RebuildUsers();
        RebuildGroups();
        RebuildBelow();
        BindLists();
    }

    void UpdateButtons() {
        const bool mayEdit = MayEdit() && !StructureIsReadOnly;
        EnableObject(kNewUserButton, AvailableIf(mayEdit));
        EnableObject(kNewGroupButton, AvailableIf(mayEdit));
        EnableObject(kEditUserButton, AvailableIf(MayEditUser() && !StructureIsReadOnly));
        EnableObject(kEditGroupButton, AvailableIf(mayEdit && SelectedGroup() != 0));
        EnableObject(kExportButton, AvailableIf(mayEdit));
        EnableObject(kImportButton, AvailableIf(mayEdit));
    }

    void Refresh() {
        RebuildUsers();
        RebuildGroups();
        selectUser_ = selectGroup_ = 0;
        RebuildBelow();
        UpdateButtons();
        BindLists();
    }

    void RefreshNow() {
        Refresh();
        RedrawChangedDialogObjects(*dialog_);
    }

    // Storing a list in its variable again is what has the form draw it again.
    void BindLists() {
        SetDialogVariableLong(*dialog_, kUsersList, HierListReference(&users));
        SetDialogVariableLong(*dialog_, kGroupsList, HierListReference(&groups));
        SetDialogVariableLong(*dialog_, kUserGroupsList, HierListReference(&userGroups));
        SetDialogVariableLong(*dialog_, kMembersList, HierListReference(&members));
    }

    PendingEdit editPending_ = Nothing;
    int16_t selectUser_ = 0;
    int16_t selectGroup_ = 0;
};

}  // namespace

bool RunUsersAndGroupsEditor() {
    if (EditorOpen) {
        ShowAttentionAlert(GetIndStringCached(kEditorTexts, kAlreadyOpenItem));
        return false;
    }
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return false;
    }
    if (!SeesEveryGroup() && VisibleGroups().empty()) {
        ShowAttentionAlert(GetIndStringCached(kEditorTexts, kNoOwnGroupItem));
        return false;
    }
    MakeReservedUsers();
    UsersEditor editor;
    return editor.DoModal() != 0;
}

}  // namespace kz
