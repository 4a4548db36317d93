// The open and save dialogs: the folder's contents in a list, folders first, a field for the name
// and a choice of filters.
#include "platform/win32/dialogs/file_dialogs.h"

#include <algorithm>
#include <set>

#include "platform/desktop/theme.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/win32/dialogs/dialogs.h"
#include "platform/win32/files.h"
#include "platform/win32/folders.h"

namespace kz::win32 {
namespace {

enum Item {
    kAccept = 1,
    kCancel,
    kEntries,
    kName,
    kNameLabel,
    kTypeLabel,
    kTypes,
    kFolder,
    kExtra
};

static_assert(kExtra + 1 == kFirstAddedFileItem, "added items follow the dialog's own");

enum class Purpose { Open, Save };

constexpr int16_t kFilterMenuId = -4242;
constexpr int kWidth = 480;
constexpr int kMargin = 16;
constexpr int kRowHeight = 18;
constexpr char kParentFolder[] = "..";
// A drive's root, such as C: and its separator, keeps the separator.
constexpr size_t kDriveRootLength = 3;

// The folder that the last dialog ended in, and the current directory then: a program that has
// changed its current directory since expects its next dialog to start there.
struct LastChoice {
    std::string folder;
    std::string currentDirectory;
};

LastChoice& LastFolder() {
    static auto* const last = new LastChoice;
    return *last;
}

bool IsSeparator(char character) {
    return character == '\\' || character == '/';
}

bool IsAbsolute(std::string_view path) {
    return (!path.empty() && IsSeparator(path.front())) || (path.size() >= 2 && path[1] == ':');
}

std::string Join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !IsSeparator(path.back())) path += '\\';
    return path + std::string(name);
}

std::string ParentOf(std::string_view path) {
    while (path.size() > kDriveRootLength && IsSeparator(path.back())) path.remove_suffix(1);
    const size_t last = path.find_last_of("\\/");
    if (last == std::string_view::npos) return std::string(path);
    return std::string(path.substr(0, std::max<size_t>(last, 2) + (last <= 2 ? 1 : 0)));
}

std::string LastNameOf(std::string_view path) {
    const size_t last = path.find_last_of("\\/:");
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

bool IsFolder(std::string_view path) {
    const std::optional<FileAttributes> attributes = GetFileAttributesA(path);
    return attributes && (*attributes & kDirectoryAttribute) != 0;
}

bool IsFile(std::string_view path) {
    const std::optional<FileAttributes> attributes = GetFileAttributesA(path);
    return attributes && (*attributes & kDirectoryAttribute) == 0;
}

std::vector<std::string> SplitPatterns(std::string_view patterns) {
    std::vector<std::string> split;
    while (!patterns.empty()) {
        const size_t end = std::min(patterns.find(';'), patterns.size());
        if (end > 0) split.emplace_back(patterns.substr(0, end));
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
    }
    return split.empty() ? std::vector<std::string>{"*.*"} : split;
}

struct Entry {
    std::string name;  // Windows character set
    bool isFolder = false;
};

bool ComesBefore(const Entry& a, const Entry& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    if ((a.name == kParentFolder) != (b.name == kParentFolder)) return a.name == kParentFolder;
    return TbCompareText(WindowsToMacText(a.name), WindowsToMacText(b.name)) < 0;
}

// Hidden names, those that begin with a full stop, are left out.
std::vector<Entry> ListFolder(const std::string& folder, std::string_view patterns,
                              bool withFiles) {
    std::vector<Entry> entries;
    std::set<std::string> files;
    for (const FoundFile& found :
         FindFiles(Join(folder, "*.*")).value_or(std::vector<FoundFile>{})) {
        if (found.isFolder && (found.name == kParentFolder || !found.name.starts_with('.'))) {
            entries.push_back({found.name, true});
        }
    }
    for (const std::string& pattern :
         withFiles ? SplitPatterns(patterns) : std::vector<std::string>{}) {
        for (const FoundFile& found :
             FindFiles(Join(folder, pattern)).value_or(std::vector<FoundFile>{})) {
            if (!found.isFolder && !found.name.starts_with('.')) files.insert(found.name);
        }
    }
    for (const std::string& file : files) entries.push_back({file, false});
    std::ranges::sort(entries, ComesBefore);
    return entries;
}

// The room that the caller's items take: as high as the lowest of them reaches.
int AddedHeight(const DialogItemList& added) {
    int height = 0;
    for (const DialogItemTemplate& item : added) height = std::max<int>(height, item.bounds.bottom);
    return height;
}

DialogItemList Items(const FileDialog& request, Purpose purpose) {
    using enum DialogItemType;
    constexpr int kListTop = 40;
    constexpr int kListBottom = kListTop + 11 * kRowHeight;
    constexpr int kNameTop = kListBottom + 18;
    constexpr int kTypeTop = kNameTop + 30;
    constexpr int kAddedTop = kTypeTop + 34;
    constexpr int kFieldLeft = 104;
    constexpr int kRight = kWidth - kMargin;
    const int buttonsTop = kTypeTop + 38 + AddedHeight(request.addedItems);
    const auto button = [buttonsTop](int right) {
        return Rect{buttonsTop, right - 88, buttonsTop + 24, right};
    };
    const std::string accept = purpose == Purpose::Open ? "Open" : "Save";
    const std::string cancel =
        request.cancelCaption.empty() ? "Cancel" : WindowsToMacText(request.cancelCaption);
    DialogItemList items{
        {Button, button(kRight), accept},
        {Button, button(kRight - 98), cancel},
        {User, {kListTop, kMargin, kListBottom, kRight}},
        {EditText, {kNameTop + 3, kFieldLeft + 3, kNameTop + 19, kRight - 3}},
        {StaticText, {kNameTop + 3, kMargin, kNameTop + 20, kFieldLeft - 4}, "Name:", false},
        {StaticText, {kTypeTop + 4, kMargin, kTypeTop + 22, kFieldLeft - 4}, "Type:", false},
        {User, {kTypeTop, kFieldLeft, kTypeTop + 24, kRight}},
        {User, {kMargin, kMargin, kMargin + 18, kRight}, "", false},
    };
    // Without the third button its place stays, empty, so that added items keep their numbers.
    if (request.extraCaption.empty()) {
        items.push_back({User, {}, "", false});
    } else {
        items.push_back({Button,
                         {buttonsTop, kMargin, buttonsTop + 24, kMargin + 120},
                         WindowsToMacText(request.extraCaption)});
    }
    for (DialogItemTemplate added : request.addedItems) {
        added.bounds = added.bounds.Moved(0, kAddedTop);
        items.push_back(std::move(added));
    }
    return items;
}

class FileDialogSession {
public:
    FileDialogSession(const FileDialog& request, Purpose purpose)
        : request_(request), purpose_(purpose) {
        filterIndex_ = request.filters.empty()
                           ? 0
                           : std::clamp(request.filterIndex, 1, int(request.filters.size()));
        folder_ = StartingFolder();
    }

    FileChoice Run() {
        const std::string title = !request_.title.empty()     ? WindowsToMacText(request_.title)
                                  : purpose_ == Purpose::Open ? "Open"
                                                              : "Save As";
        const DialogItemList items = Items(request_, purpose_);
        const Rect& last = items[kAccept - 1].bounds;
        dialog_ = NewDialog(title, {last.bottom + kMargin, kWidth}, items);
        if (dialog_ == nullptr) return {};
        SetUpItems();
        if (request_.hook) request_.hook(kFileDialogStarts, dialog_);
        const int item = RunSystemDialog(dialog_, [&](int hit) { return Handle(hit); });
        FileChoice choice{.end = FileDialogEnd::Cancelled, .filterIndex = filterIndex_};
        if (item == kAccept) choice = {FileDialogEnd::Chosen, chosen_, filterIndex_};
        if (item == kExtra) choice = {FileDialogEnd::ExtraButton, folder_, filterIndex_};
        if (choice.end != FileDialogEnd::Cancelled)
            LastFolder() = {folder_, GetCurrentDirectoryA()};
        TbDisposeDialog(dialog_);
        return choice;
    }

private:
    DialogPtr NewDialog(std::string_view title, Point size, const DialogItemList& items) const {
        if (!request_.topLeft) return NewCenteredDialog(title, size, items);
        return NewDialogAt(title, *request_.topLeft, size, items);
    }

    std::string StartingFolder() const {
        if (!request_.initialFolder.empty() && IsFolder(request_.initialFolder)) {
            return request_.initialFolder;
        }
        if (IsAbsolute(request_.fileName) && IsFolder(ParentOf(request_.fileName))) {
            return ParentOf(request_.fileName);
        }
        const std::string current = GetCurrentDirectoryA();
        const LastChoice& last = LastFolder();
        if (!last.folder.empty() && last.currentDirectory == current && IsFolder(last.folder)) {
            return last.folder;
        }
        return current;
    }

    void SetUpItems() {
        DialogItem& folder = dialog_->items[kFolder - 1];
        folder.draw = [this](DialogPtr dialog, int item) {
            const ScopedColors colors;
            TbRGBForeColor(RGBColor::From(theme::kSecondaryText));
            TbTextBox(WindowsToMacText(folder_), dialog->items[item - 1].bounds,
                      TextAlignment::Natural);
        };
        DialogItem& entries = dialog_->items[kEntries - 1];
        Rect view = entries.bounds;
        view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
        entries.list = TbLNew(view, {kRowHeight, static_cast<int16_t>(view.Width())}, 0, dialog_);

        if (!request_.filters.empty()) {
            DialogItem& types = dialog_->items[kTypes - 1];
            types.control =
                TbNewControl(dialog_, types.bounds, "", true, 0, 0, 1, kChoiceButton, 0);
            ShowFilterName();
        }
        TbSetIText(dialog_, kName, WindowsToMacText(LastNameOf(request_.fileName)));
        TbFocusDialogItem(dialog_, kName);
        Refill();
    }

    const FileFilter* Filter() const {
        return filterIndex_ >= 1 ? &request_.filters[filterIndex_ - 1] : nullptr;
    }

    void ShowFilterName() {
        const DialogItem& types = dialog_->items[kTypes - 1];
        if (Filter() != nullptr)
            TbSetCTitle(types.control, WindowsToMacText(Filter()->description));
    }

    void Refill() {
        entries_ = ListFolder(folder_, Filter() != nullptr ? Filter()->patterns : "*.*",
                              !request_.foldersOnly);
        std::vector<std::string> rows;
        for (const Entry& entry : entries_) {
            rows.push_back(WindowsToMacText(entry.name) + (entry.isFolder ? "\\" : ""));
        }
        const ListHandle list = dialog_->items[kEntries - 1].list;
        SetListRows(std::move(rows), list);
        DrawDialogItem(dialog_, kEntries);
        DrawDialogItem(dialog_, kFolder);
    }

    const Entry* SelectedEntry() const {
        const ListHandle list = dialog_->items[kEntries - 1].list;
        if (list == nullptr || !(*list)->selectedRow) return nullptr;
        const size_t row = static_cast<size_t>(*(*list)->selectedRow);
        return row < entries_.size() ? &entries_[row] : nullptr;
    }

    void Enter(std::string folder) {
        folder_ = std::move(folder);
        Refill();
    }

    std::string TypedName() const { return MacToWindowsText(TbGetIText(dialog_, kName)); }

    // Answers whether the dialog ends.
    bool Handle(int item) {
        if (request_.hook) request_.hook(item, dialog_);
        switch (item) {
            case kCancel:
            case kExtra: return true;
            case kEntries: return ChoseInList();
            case kName: listHasSay_ = false; return false;
            case kTypes: ChooseFilter(); return false;
            case kAccept: return Accept();
            default: return false;
        }
    }

    bool ChoseInList() {
        listHasSay_ = true;
        const Entry* entry = SelectedEntry();
        if (entry != nullptr && !entry->isFolder) {
            TbSetIText(dialog_, kName, WindowsToMacText(entry->name));
        }
        return false;
    }

    void ChooseFilter() {
        const MenuHandle menu = TbNewMenu(kFilterMenuId, "");
        for (size_t i = 0; i < request_.filters.size(); ++i) {
            TbAppendMenu(menu, "x");
            TbSetItem(menu, static_cast<int>(i) + 1,
                      WindowsToMacText(request_.filters[i].description));
        }
        TbInsertMenu(menu, kAsSubmenu);
        const Rect bounds = dialog_->items[kTypes - 1].bounds;
        Point place;
        {
            const ScopedPort port(dialog_);
            place = TbLocalToGlobal(bounds.TopLeft());
        }
        const MenuChoice choice = TbPopUpMenuSelect(menu, place.v, place.h, filterIndex_);
        TbDeleteMenu(kFilterMenuId);
        TbDisposeMenu(menu);
        if (!choice || choice.item == filterIndex_) return;
        filterIndex_ = choice.item;
        ShowFilterName();
        if (request_.filterChanged) {
            TbSetIText(dialog_, kName,
                       WindowsToMacText(request_.filterChanged(filterIndex_, TypedName())));
        }
        Refill();
    }

    bool Accept() {
        if (const Entry* entry = SelectedEntry(); listHasSay_ && entry && entry->isFolder) {
            listHasSay_ = false;
            Enter(entry->name == kParentFolder ? ParentOf(folder_) : Join(folder_, entry->name));
            return false;
        }
        const std::string typed = TypedName();
        if (typed.empty()) return false;
        const std::string path = IsAbsolute(typed) ? typed : Join(folder_, typed);
        if (IsFolder(path)) {
            TbSetIText(dialog_, kName, "");
            Enter(path);
            return false;
        }
        return purpose_ == Purpose::Open ? AcceptToOpen(path) : AcceptToSave(path);
    }

    std::string WithDefaultExtension(const std::string& path) const {
        const bool hasExtension = LastNameOf(path).find('.') != std::string::npos;
        if (hasExtension || request_.defaultExtension.empty()) return path;
        return path + "." + request_.defaultExtension;
    }

    bool AcceptToOpen(const std::string& path) {
        for (const std::string& candidate : {path, WithDefaultExtension(path)}) {
            if (!IsFile(candidate)) continue;
            chosen_ = SearchPathA(ParentOf(candidate), LastNameOf(candidate)).value_or(candidate);
            folder_ = ParentOf(chosen_);
            return true;
        }
        Tell(LastNameOf(path) + "\nThe file cannot be found. Check the name and try again.");
        return false;
    }

    bool AcceptToSave(const std::string& typed) {
        const std::string path = WithDefaultExtension(typed);
        const std::string folder = ParentOf(path);
        if (!IsFolder(folder)) {
            Tell(folder + "\nThe folder cannot be found. Check the name and try again.");
            return false;
        }
        if (IsFile(path)) {
            const std::optional<FileAttributes> attributes = GetFileAttributesA(path);
            if (request_.refuseReadOnly && attributes && (*attributes & kReadOnlyAttribute)) {
                Tell(LastNameOf(path) + "\nThe file is read-only. Choose another name.");
                return false;
            }
            const BoxAnswer answer =
                MessageBox(LastNameOf(path) + " already exists.\nDo you want to replace it?",
                           MacToWindowsText(dialog_->title.View()),
                           kYesNoBox | kWarningIcon | kSecondButtonDefault);
            if (answer != BoxAnswer::Yes) return false;
        }
        chosen_ = path;
        folder_ = folder;
        return true;
    }

    void Tell(const std::string& text) {
        MessageBox(text, MacToWindowsText(dialog_->title.View()), kOkBox | kWarningIcon);
        TbFocusDialogItem(dialog_, kName);
    }

    const FileDialog& request_;
    Purpose purpose_;
    DialogPtr dialog_ = nullptr;
    std::string folder_;
    int filterIndex_ = 0;
    std::vector<Entry> entries_;
    bool listHasSay_ = false;  // the last thing used was the list, not the name
    std::string chosen_;
};

FileChoice RunFileDialog(const FileDialog& dialog, Purpose purpose) {
    if (!TbUserCanAnswer()) return {.filterIndex = dialog.filterIndex};
    return FileDialogSession(dialog, purpose).Run();
}

}  // namespace

FileChoice GetOpenFileName(const FileDialog& dialog) {
    return RunFileDialog(dialog, Purpose::Open);
}

FileChoice GetSaveFileName(const FileDialog& dialog) {
    return RunFileDialog(dialog, Purpose::Save);
}

// The open dialog with folders alone, whose extra button takes the folder it shows. A file named
// there stands for its folder.
void ForgetLastFileDialogFolder() {
    LastFolder() = {};
}

std::optional<std::string> BrowseForFolder(std::string_view title, std::string_view initialFolder) {
    const FileChoice choice = GetOpenFileName({.title = std::string(title),
                                               .initialFolder = std::string(initialFolder),
                                               .extraCaption = "Choose Folder",
                                               .foldersOnly = true});
    if (choice.end == FileDialogEnd::ExtraButton) return choice.path;
    if (choice.IsChosen()) return ParentOf(choice.path);
    return std::nullopt;
}

}  // namespace kz::win32
