/*
 * Runs the dialogs that edit a user, a password and a group, and converts between group numbers
 * and positions in the list of group choices. Each edit works on a copy, and the caller's record
 * changes only when the dialog is accepted. The controllers share one protocol: OnLoad fills the
 * dialog variables, and OnObjectEvent, once `done` is set without a cancel, reads them back and
 * returns 1, or clears `done` to keep the dialog open. DoModal then gives 0 for anything not
 * accepted. GroupNumberToPosition and GroupPositionToNumber depend on the order in which
 * GroupChoiceNames lists the groups.
 */
#include "editors/users/user_dialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "db/files/login_hooks.h"
#include "db/files/structure_file.h"
#include "editors/users/clear_text.h"
#include "editors/users/login.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_variables.h"
#include "foundation/resources.h"
#include "foundation/window/dialog_arrays.h"
#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "platform/toolbox/events.h"

namespace kz {
namespace {

constexpr const char* kUserForm = "EditUser";
constexpr const char* kPasswordForm = "EditPass2";
constexpr const char* kGroupForm = "EditGroup";

constexpr const char* kUserName = "UserName";
constexpr const char* kPassword = "Password";
constexpr const char* kStartupMethod = "StartProc";
constexpr const char* kLoginCount = "NbrUse";
constexpr const char* kLastLogin = "LastUse";
constexpr const char* kChoices = "ListGroup";
constexpr const char* kChangeButton = "bChange";
constexpr const char* kAcceptButton = "bOK";
constexpr const char* kFirstPassword = "pass1";
constexpr const char* kSecondPassword = "pass2";
constexpr const char* kGroupName = "NameGroup";
constexpr const char* kMemberCount = "NbrUser";

constexpr int16_t kUsersTexts = 132;
constexpr int16_t kNoGroupItem = 12;
constexpr int16_t kNameTexts = 1027;
constexpr int16_t kNameTakenItem = 13;
constexpr size_t kPasswordLength = 15;
constexpr size_t kStartupMethodLength = 31;
constexpr int16_t kNumericDate = 0;
constexpr char kPasswordMark = '*';

// Every user of both tables, in the order of the owner choices.
std::vector<int16_t> AllUsers() {
    // Deleted users are included, unlike in the log-in's list, so a group whose owner was deleted
    // still shows that owner.
    std::vector<int16_t> users;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        for (size_t index = 0; index < UserTables[table].users.size(); ++index)
            users.push_back(UserNumberAt(table, index));
    }
    return users;
}

PString31 Stars(size_t count) {
    return PString31(std::string(count, kPasswordMark));
}

// An empty text is excluded explicitly, since all_of is true for it; otherwise clearing the field
// would count as no change.
bool AllStars(PStringView text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c == kPasswordMark; });
}

// The new password typed twice, encoded; none when cancelled.
class NewPasswordDialog : public DialogController {
public:
    NewPasswordDialog() : DialogController(kPasswordForm) {}
    ~NewPasswordDialog() override { WipeClearText(encoded_); }
    NewPasswordDialog(const NewPasswordDialog&) = delete;
    NewPasswordDialog& operator=(const NewPasswordDialog&) = delete;

    int32_t OnObjectEvent(int16_t, PStringView, bool cancelled, bool& done) override {
        if (!done || cancelled) return 0;
        PString255 first = GetDialogVariableString(*dialog_, kFirstPassword);
        PString255 second = GetDialogVariableString(*dialog_, kSecondPassword);
        // `typed` is a view into `first`, so it has to be encoded before `first` is wiped. Both
        // entries are compared as cut to 15 characters, so a difference from the 16th on goes
        // unnoticed.
        const std::string_view typed = first.View().substr(0, kPasswordLength);
        const bool same = typed == second.View().substr(0, kPasswordLength);
        if (same) encoded_ = EncodePassword(typed);
        WipeClearText(first);
        WipeClearText(second);
        if (same) return 1;
        toolbox::SystemBeep(1);
        // Two entries that differ keep the dialog open for another try.
        done = false;
        return 0;
    }

    // Valid after an accepted DoModal.
    const EncodedPassword& Encoded() const { return encoded_; }

private:
    EncodedPassword encoded_;
};

// Edits `edited_` and copies it over the caller's record as the last step of an accepted dialog,
// so a cancel or a refused name leaves that record as it was.
class UserDialog : public DialogController {
public:
    UserDialog(UserRecord& user, int16_t number)
        : DialogController(kUserForm), user_(user), number_(number), edited_(user) {}
    ~UserDialog() override { WipeClearText(edited_.password); }
    UserDialog(const UserDialog&) = delete;
    UserDialog& operator=(const UserDialog&) = delete;

    void OnLoad() override {
        SetDialogVariableString(*dialog_, kUserName, edited_.name);
        // One star for each character of the encoded password shows that there is one without
        // showing it.
        SetDialogVariableString(*dialog_, kPassword, Stars(edited_.password.size()));
        SetDialogVariableString(*dialog_, kStartupMethod, edited_.startupMethod);
        SetDialogVariableString(*dialog_, kLoginCount,
                                PString31(std::to_string(edited_.loginCount)));
        SetDialogVariableString(*dialog_, kLastLogin,
                                PString31(DateToText(edited_.lastLogin, kNumericDate)));
        FillGroupChoiceArray(*dialog_, kChoices);
        SetDialogVariableLong(*dialog_, kChoices, GroupNumberToPosition(edited_.defaultGroup));
    }

    void OnOpened() override {
        // In a read-only structure the dialog can be looked at, but not accepted.
        if (StructureIsReadOnly) EnableObject(kAcceptButton, Availability::Disabled);
    }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (!done) {
            if (NameEqualsCString(object, kChangeButton)) AskNewPassword();
            return 0;
        }
        if (cancelled) return 0;
        // The name is the only field that can be refused, so it is checked before the others are
        // read.
        if (!TakeName()) {
            ShowAttentionAlert(GetIndStringCached(kNameTexts, kNameTakenItem));
            done = false;
            return 0;
        }
        TakeThePassword();
        TakeTheRest();
        user_ = edited_;
        return 1;
    }

private:
    void AskNewPassword() {
        NewPasswordDialog dialog;
        if (dialog.DoModal() == 0) return;
        // Copied while the inner dialog still exists, because Encoded returns a reference into it
        // and its destructor wipes the password. The field then shows stars, by which
        // TakeThePassword knows to keep this password when the user dialog is accepted.
        edited_.password = dialog.Encoded();
        SetDialogVariableString(*dialog_, kPassword, Stars(edited_.password.size()));
    }

    bool TakeName() {
        const PString255 name = GetObjectText(kUserName);
        // A name that is taken also lands in `edited_`, which does no harm, as the next try
        // overwrites it and a cancel drops it.
        edited_.name.Assign(name.View().substr(0, kMaxUserNameLength));
        return IsUserNameUnique(edited_.name, number_);
    }

    // A row of stars is the password as it stands; anything else, an empty text too, replaces it.
    void TakeThePassword() {
        PString255 typed = GetObjectText(kPassword);
        // Blanked once the text has been read, so that a password typed here does not stay in the
        // dialog; the local copy is wiped below.
        SetDialogVariableString(*dialog_, kPassword, {});
        if (!AllStars(typed))
            edited_.password = EncodePassword(typed.View().substr(0, kPasswordLength));
        WipeClearText(typed);
    }

    void TakeTheRest() {
        edited_.startupMethod.Assign(
            GetObjectText(kStartupMethod).View().substr(0, kStartupMethodLength));
        const std::string count(GetObjectText(kLoginCount).View());
        std::string digits;
        // Anything but digits is dropped, so "1,234" gives 1234, and a text without digits gives
        // 0. Taking six digits at most keeps stol within range, and larger counts stop at 32767:
        // "99999" gives 32767.
        std::ranges::copy_if(count, std::back_inserter(digits),
                             [](char c) { return c >= '0' && c <= '9'; });
        edited_.loginCount = static_cast<int16_t>(
            digits.empty() ? 0 : std::min<long>(std::stol(digits.substr(0, 6)), INT16_MAX));
        Date date;
        // A text that is not a date leaves the last log-in as it was.
        if (TextToDate(GetObjectText(kLastLogin).View(), date)) edited_.lastLogin = date;
        edited_.defaultGroup = GroupPositionToNumber(GetDialogVariableLong(*dialog_, kChoices));
    }

    UserRecord& user_;
    const int16_t number_;
    UserRecord edited_;
};

// Writes straight into the group it is given; EditGroupRecord passes a copy for that reason.
// `users_` is read once, so that positions keep their meaning while the dialog is open.
class GroupDialog : public DialogController {
public:
    explicit GroupDialog(GroupRecord& group)
        : DialogController(kGroupForm), group_(group), users_(AllUsers()) {}

    void OnLoad() override {
        SetDialogVariableString(*dialog_, kGroupName, group_.name);
        SetDialogVariableString(*dialog_, kMemberCount,
                                PString31(std::to_string(group_.members.size())));
        SetDialogTextArrayEmpty(*dialog_, kChoices);
        for (const int16_t user : users_)
            SetDialogArrayText(*dialog_, kChoices, -1, GetUserRecord(user)->name.View());
        const auto owner = std::ranges::find(users_, group_.owner);
        // Positions count from 1: an owner at index 2 selects position 3, and an owner who is not
        // among the users selects 0, for none.
        SetDialogVariableLong(
            *dialog_, kChoices,
            owner == users_.end() ? 0 : static_cast<int32_t>(owner - users_.begin()) + 1);
    }

    void OnOpened() override {
        if (StructureIsReadOnly) EnableObject(kAcceptButton, Availability::Disabled);
    }

    int32_t OnObjectEvent(int16_t, PStringView, bool cancelled, bool& done) override {
        if (!done || cancelled) return 0;
        group_.name.Assign(GetObjectText(kGroupName).View().substr(0, kMaxUserNameLength));
        const int32_t chosen = GetDialogVariableLong(*dialog_, kChoices);
        // Without a valid choice the former owner stays.
        if (chosen >= 1 && chosen <= std::ssize(users_)) {
            group_.owner = users_[static_cast<size_t>(chosen - 1)];
            // The owner is made a member too, and is added only when missing, so that accepting
            // again does not list them twice.
            if (std::ranges::find(group_.members, group_.owner) == group_.members.end())
                group_.members.push_back(group_.owner);
        }
        return 1;
    }

private:
    GroupRecord& group_;
    const std::vector<int16_t> users_;
};

}  // namespace

// The entry for no group comes first, then the first table's groups, then the second's. With an
// active module its own entries follow the first one instead, up to number 32767, the largest that
// its 16-bit index can carry.
std::vector<PString80> GroupChoiceNames() {
    std::vector<PString80> names{PString80(GetIndStringCached(kUsersTexts, kNoGroupItem).View())};
    if (PassModuleActive) {
        const int32_t count = PassModuleUserCount();
        for (int32_t number = 1; number <= count && number <= INT16_MAX; ++number)
            names.emplace_back(PassModuleGetUserName(static_cast<int16_t>(number)).View());
        return names;
    }
    for (const UserTable& table : UserTables) {
        for (const GroupRecord& group : table.groups) names.emplace_back(group.name.View());
    }
    return names;
}

void FillGroupChoiceArray(DialogContext& dialog, PStringView variable) {
    SetDialogTextArrayEmpty(dialog, variable);
    for (const PString80& name : GroupChoiceNames())
        SetDialogArrayText(dialog, variable, -1, name.View());
}

// With three groups in the first table and two in the second, group 2 is at position 3, group -1
// at 5 and group -2 at 6. Group 0 and numbers that no longer exist give 1, the entry for no group.
// An active module has no second table, so negative numbers give 1 as well.
int32_t GroupNumberToPosition(int32_t group) {
    const auto first = static_cast<int32_t>(PassModuleActive ? PassModuleUserCount()
                                                             : std::ssize(UserTables[0].groups));
    if (group > 0 && group <= first) return group + 1;
    if (!PassModuleActive && group < 0 && -group <= std::ssize(UserTables[1].groups))
        return first - group + 1;
    return 1;
}

// The reverse of GroupNumberToPosition: with three and two groups, position 5 leaves 5 - 1 - 3 = 1
// and gives -1, while position 7 is past the end and gives 0. Position 0, when nothing is
// selected, also means no group.
int32_t GroupPositionToNumber(int32_t position) {
    if (PassModuleActive) return std::max(position - 1, 0);
    const auto first = static_cast<int32_t>(UserTables[0].groups.size());
    if (position <= 1) return 0;
    if (position - 1 <= first) return position - 1;
    const int32_t second = position - 1 - first;
    return second <= std::ssize(UserTables[1].groups) ? -second : 0;
}

// True when the dialog was accepted, even if nothing in it was changed.
bool EditUserRecord(UserRecord& user, int16_t number) {
    UserDialog dialog(user, number);
    return dialog.DoModal() != 0;
}

bool EditGroupRecord(GroupRecord& group) {
    GroupRecord edited = group;
    GroupDialog dialog(edited);
    if (dialog.DoModal() == 0) return false;
    // Reached only after an accepted dialog, so a cancel loses the new name, owner and member
    // together.
    group = std::move(edited);
    return true;
}

}  // namespace kz
