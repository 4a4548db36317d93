#include "impexp/editors/editor_entries.h"

#include <utility>
#include <vector>

#include "impexp/editors/transfer_dialogs.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/menus.h"

namespace kz {
namespace {

// The menus of the program's bar that an editor dims, and the one of them, Edit, whose items stay
// for the editor's entries.
constexpr size_t kProgramMenus = 9;
constexpr size_t kEditMenuIndex = 1;
constexpr int kEditItems = 9;
constexpr int kWholeMenu = 0;

// While an editor is shown the menu bar offers only the Edit menu; afterwards every menu is as it
// was, so that menus the application had dimmed stay dimmed.
class MenuBarDimmed {
public:
    MenuBarDimmed() {
        toolbox::HighlightMenu(0);
        const std::vector<MenuHandle> menus = toolbox::GetMenuBarMenus();
        for (size_t index = 0; index < menus.size() && index < kProgramMenus; ++index) {
            MenuHandle menu = menus[index];
            saved_.emplace_back(menu, (*menu)->enableFlags);
            if (index != kEditMenuIndex) {
                toolbox::DisableMenuItem(menu, kWholeMenu);
                continue;
            }
            for (int item = 1; item <= kEditItems; ++item) toolbox::EnableMenuItem(menu, item);
        }
        toolbox::DrawMenuBar();
    }
    ~MenuBarDimmed() {
        for (const auto& [menu, flags] : saved_) (*menu)->enableFlags = flags;
        toolbox::DrawMenuBar();
    }
    MenuBarDimmed(const MenuBarDimmed&) = delete;
    MenuBarDimmed& operator=(const MenuBarDimmed&) = delete;

private:
    std::vector<std::pair<MenuHandle, uint32_t>> saved_;
};

}  // namespace

bool ShowImportEditor(ImportExportSession& session, ByteVector& bytes, ImportedFile& file) {
    const MenuBarDimmed dimmed;
    ImportDialog dialog(session, bytes, file);
    return dialog.RunModal();
}

bool ShowExportEditor(ImportExportSession& session) {
    const MenuBarDimmed dimmed;
    ExportDialog dialog(session);
    return dialog.RunModal();
}

}  // namespace kz
