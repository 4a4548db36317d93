/*
 * Settles who the current user is. Login asks the external module when one is active. Otherwise,
 * at an opening, it tries the stored default user and the credentials of the open request, and
 * then runs a dialog that takes a typed name or a choice from a list. Both dialogs share
 * RunLoginDialog, which repeats until its accept function returns a user or the dialog is
 * cancelled. The accept functions compare and return a number, and the user becomes current only
 * in LoginThroughModule or Login. SupplyLoginCredentials has to come before the Login that is to
 * use what it keeps.
 */
#include "editors/users/login.h"

#include <algorithm>
#include <vector>

#include "db/files/structure.h"
#include "db/files/user_records.h"
#include "editors/about_box.h"
#include "editors/users/access.h"
#include "editors/users/clear_text.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/window/dialog_arrays.h"
#include "language/errors.h"
#include "language/text/collation.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "shell/preferences.h"

namespace kz {
namespace {

constexpr FourCharCode kDefaultUserPreference = "dusr"_code;
// Typed passwords are cut to this many characters before they are encoded. The user editor cuts at
// the same length when it stores one, so a password of 20 characters matches by its first 15.
constexpr size_t kTypedPasswordLength = 15;

constexpr char kTypedNameForm[] = "PassBootNoList";
constexpr char kUserListForm[] = "PassBootList";
constexpr char kUserNameVariable[] = "username";
constexpr char kPasswordVariable[] = "password";
constexpr char kUserListVariable[] = "listpass";
// End of the selection that covers the whole entry: larger than the 255 characters that a
// PString255 can hold.
constexpr int16_t kWholeEntry = 32767;

// What the open request supplied, until the next log-in at the opening has tried it.
struct SuppliedCredentials {
    bool given = false;
    PString31 name;
    EncodedPassword password;
};
SuppliedCredentials Supplied;

// Set by a log-in that is accepted or cancelled. One that ends with NobodyToAsk leaves the earlier
// value.
bool LastLoginCancelled = false;

bool ShiftHeld() {
    return toolbox::GetKeys().IsDown(kShiftKeyCode);
}

// A user let in without a dialog, or the name to offer in the dialog.
struct WithoutDialog {
    std::optional<int16_t> user;
    PString31 nameToOffer;
};

// The default user is tried first and, having no password, is let in at once, whatever the open
// request supplied. A default user with a password only gives the name to offer. Supplied
// credentials then replace that name, even when they are refused, so that the dialog starts from
// the user whom the request named.
WithoutDialog TryWithoutDialog() {
    WithoutDialog outcome;
    const auto defaultUser =
        static_cast<int16_t>(GetPreferenceLong(kDefaultUserPreference, kStructurePreferenceId, 0));
    // 0 means that no default user is set. A user deleted since the preference was stored is
    // passed over.
    if (defaultUser != 0 && !IsUserDeleted(defaultUser)) {
        const UserRecord* record = GetUserRecord(defaultUser);
        if (record->password.empty()) {
            outcome.user = defaultUser;
            return outcome;
        }
        outcome.nameToOffer = record->name;
    }
    if (Supplied.given) {
        const int16_t user = FindLastUserNamed(Supplied.name, DeletedUsers::Skip);
        if (user != 0 && UserPasswordEquals(user, Supplied.password)) outcome.user = user;
        outcome.nameToOffer = Supplied.name;
    }
    return outcome;
}

// Called on each log-in that asks no module, used or not, so that credentials supplied for one
// opening cannot let someone in at a later one.
void ForgetSuppliedCredentials() {
    WipeClearText(Supplied.password);
    Supplied.name.Clear();
    Supplied.given = false;
}

// The users who may log in, in the list's order.
std::vector<int16_t> ListedUsers() {
    std::vector<int16_t> users;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        for (size_t index = 0; index < UserTables[table].users.size(); ++index) {
            if (!UserTables[table].users[index].deleted)
                users.push_back(UserNumberAt(table, index));
        }
    }
    if (StructureHeader.sortedUserList) {
        // A stable sort leaves users whose names collate as equal in the order of the tables.
        std::stable_sort(users.begin(), users.end(), [](int16_t a, int16_t b) {
            return CollatedLess{}(GetUserRecord(a)->name.View(), GetUserRecord(b)->name.View());
        });
    }
    return users;
}

// The answer of one dialog: a user, or none when it was cancelled or could not be shown.
struct DialogAnswer {
    std::optional<int16_t> user;
    bool shown = false;
};

// Runs rounds until the dialog ends, and returns only on a cancel or an accepted user; a refused
// password beeps and goes round again. `accept` gets a view of the local password, which is why
// the wipe waits until it has returned.
template <typename Accept>
DialogAnswer RunLoginDialog(DialogContext& dialog, Accept accept) {
    for (;;) {
        const DialogRound round = RunDialogModal(dialog);
        if (!round.ended) continue;
        if (round.cancelled) return {.shown = true};
        PString255 password = GetDialogVariableString(dialog, kPasswordVariable);
        // The variable is emptied before the check, so that the typed password does not stay in
        // the dialog, whatever the answer.
        SetDialogVariableString(dialog, kPasswordVariable, {});
        const std::optional<int16_t> user = accept(password);
        WipeClearText(password);
        if (user) return {.user = user, .shown = true};
        toolbox::SystemBeep(1);
        // The refused password is selected, so that the next one typed replaces it.
        GotoDialogObject(dialog, kPasswordVariable);
        SetDialogEntrySelection(dialog, 0, kWholeEntry);
    }
}

// An answer with `shown` false tells Login that nobody could be asked, which is not the same as a
// cancel. The context is disposed of here only when the dialog fails to open; after that, closing
// the dialog is all that is done.
DialogAnswer AskWithTypedName(PStringView nameToOffer) {
    if (!DialogCanBeAnswered()) return {};
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return {};
    SetDialogVariableString(*context, kUserNameVariable, nameToOffer);
    DialogContext* dialog = OpenFormDialog(kTypedNameForm, {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return {};
    }
    const DialogAnswer answer = RunLoginDialog(*dialog, [dialog](PStringView password) {
        return AcceptTypedLogin(GetDialogVariableString(*dialog, kUserNameVariable), password);
    });
    CloseFormDialog(dialog);
    return answer;
}

// The array and `users` are filled in the same order, so that a position in the list leads back to
// a user number. `users` has to stay unchanged while the dialog runs.
DialogAnswer AskWithList() {
    if (!DialogCanBeAnswered()) return {};
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return {};
    const std::vector<int16_t> users = ListedUsers();
    SetDialogTextArrayEmpty(*context, kUserListVariable);
    for (const int16_t user : users) {
        SetDialogArrayText(*context, kUserListVariable, -1, GetUserRecord(user)->name.View());
    }
    DialogContext* dialog = OpenFormDialog(kUserListForm, {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return {};
    }
    const DialogAnswer answer = RunLoginDialog(*dialog, [dialog, &users](PStringView password) {
        const int32_t chosen = GetDialogVariableLong(*dialog, kUserListVariable);
        // Positions count from 1: with three users, 1 gives users[0] and 3 gives users[2], while 0
        // or 4 becomes user 0, which AcceptListLogin refuses.
        const bool inList = chosen >= 1 && static_cast<size_t>(chosen) <= users.size();
        return AcceptListLogin(inList ? users[static_cast<size_t>(chosen - 1)] : int16_t{0},
                               password);
    });
    CloseFormDialog(dialog);
    return answer;
}

// While someone is asked who they are, the application menu, whose items could run methods as
// the user being replaced, stays out of reach. The menu is looked up again at the end, since the
// log-in may have changed the menu bar.
class [[nodiscard]] ApplicationMenuOffScope {
public:
    ApplicationMenuOffScope() { Enable(false); }
    ~ApplicationMenuOffScope() { Enable(true); }
    ApplicationMenuOffScope(const ApplicationMenuOffScope&) = delete;
    ApplicationMenuOffScope& operator=(const ApplicationMenuOffScope&) = delete;

private:
    static void Enable(bool enabled) {
        const MenuHandle menu = toolbox::GetMenuHandle(kApplicationMenuId);
        if (menu == nullptr) return;
        // Item 0 stands for the menu as a whole. The menu bar is redrawn because the change of
        // state does not show by itself.
        enabled ? toolbox::EnableMenuItem(menu, 0) : toolbox::DisableMenuItem(menu, 0);
        toolbox::DrawMenuBar();
    }
};

// The module's answer is final: no dialog follows, and neither the default user nor supplied
// credentials are tried. A refusal counts as a cancel and leaves user number -1.
LoginResult LoginThroughModule() {
    if (const std::optional<int16_t> user = PassModuleLogin()) {
        CurrentUserNumber = *user;
        LastLoginCancelled = false;
        return LoginResult::Accepted;
    }
    CurrentUserNumber = -1;
    LastLoginCancelled = true;
    return LoginResult::Cancelled;
}

}  // namespace

std::optional<int16_t> AcceptTypedLogin(PStringView name, PStringView password) {
    const int16_t user = FindFirstUserNamed(name.substr(0, kMaxUserNameLength));
    EncodedPassword encoded = EncodePassword(password.substr(0, kTypedPasswordLength));
    // User 0 means that the name was not found, and is tested first so that no password is
    // compared for it.
    const bool matches = user != 0 && UserPasswordEquals(user, encoded);
    WipeClearText(encoded);
    if (!matches) return std::nullopt;
    return user;
}

std::optional<int16_t> AcceptListLogin(int16_t chosenUser, PStringView password) {
    // Without a chosen user there is no password to compare, so nobody is let in.
    if (chosenUser == 0 || IsUserDeleted(chosenUser)) return std::nullopt;
    EncodedPassword encoded = EncodePassword(password.substr(0, kTypedPasswordLength));
    const bool matches = UserPasswordEquals(chosenUser, encoded);
    WipeClearText(encoded);
    if (!matches) return std::nullopt;
    return chosenUser;
}

// The same comparison as AcceptTypedLogin, but the two reasons for a refusal stay apart, and
// neither the current user nor LastLoginCancelled changes.
ResultOr<int16_t> CheckUserPassword(PStringView name, PStringView password) {
    const int16_t user = FindFirstUserNamed(name.substr(0, kMaxUserNameLength));
    if (user == 0) return Failure{kNoSuchUserOrGroup};
    EncodedPassword encoded = EncodePassword(password.substr(0, kTypedPasswordLength));
    const bool matches = UserPasswordEquals(user, encoded);
    WipeClearText(encoded);
    if (!matches) return Failure{kAccessDenied};
    return user;
}

void SupplyLoginCredentials(PStringView name, PStringView password) {
    Supplied.given = true;
    Supplied.name.Assign(name.substr(0, kMaxUserNameLength));
    Supplied.password = EncodePassword(password);
}

bool LoginWasCancelled() {
    return LastLoginCancelled;
}

LoginResult Login(LoginOccasion occasion) {
    // Made before the module is asked, so that the menu is off during its log-in too, and comes
    // back on every return.
    const ApplicationMenuOffScope menuOff;
    if (PassModuleActive) return LoginThroughModule();
    const int16_t previousUser = CurrentUserNumber;
    WithoutDialog tried;
    // Holding Shift while the structure opens skips the attempts without a dialog, so that another
    // user than the default can log in. A change of user always skips them.
    if (occasion == LoginOccasion::Opening && !ShiftHeld()) tried = TryWithoutDialog();
    ForgetSuppliedCredentials();

    DialogAnswer answer{.user = tried.user, .shown = false};
    if (!answer.user) {
        // A name to offer calls for the dialog with a typed name even when the structure uses the
        // list, since the list has no place for it.
        answer = StructureHeader.typedNameLogin || !tried.nameToOffer.empty()
                     ? AskWithTypedName(tried.nameToOffer)
                     : AskWithList();
        if (!answer.shown) return LoginResult::NobodyToAsk;
    }
    if (!answer.user) {
        LastLoginCancelled = true;
        CurrentUserNumber = previousUser;
        return LoginResult::Cancelled;
    }
    LastLoginCancelled = false;
    SetCurrentUser(*answer.user);
    return LoginResult::Accepted;
}

}  // namespace kz
