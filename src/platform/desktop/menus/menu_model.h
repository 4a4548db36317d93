// A menu as the desktop shows it, made afresh from a Toolbox or a native menu each time it opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/drawing_state.h"

namespace kz {

class DesktopWindow;
struct MenuModel;

// What choosing does. It runs once the menus have closed.
using MenuAction = std::function<void()>;

// An item, or a title of the bar. Texts are Mac Roman.
struct MenuRow {
    std::string text;
    std::string shortcut;
    char accessKey = 0;  // chooses the row from the keyboard; 0 for the first character
    bool separator = false;
    bool columnBreak = false;  // the row heads a new column
    bool enabled = true;
    bool checked = false;
    char mark = 0;  // shown in place of a check mark
    TextFace face = kPlainFace;
    std::function<void(const Surface&, const Rect&)> drawIcon;
    // A row that its owner draws in place of the text: its size, height in v and width in h, and
    // its drawing into the row's rectangle, which that drawing keeps to.
    std::function<Point()> measure;
    std::function<void(const Surface&, const Rect&, bool highlighted)> draw;
    std::function<MenuModel()> submenu;
    MenuAction action;

    bool IsSelectable() const { return enabled && !separator; }
    bool AnswersTo(char typed) const;
};

// A menu that the program draws and tracks itself.
class MenuCanvas {
public:
    virtual ~MenuCanvas() = default;

    // Height in v, width in h.
    virtual Point Size() = 0;
    virtual void Draw(const DesktopWindow& window) = 0;
    // Highlights what lies under the mouse and answers its action, or an empty one.
    virtual MenuAction Track(const DesktopWindow& window, Point mouse) = 0;
};

struct MenuModel {
    std::vector<MenuRow> rows;
    std::shared_ptr<MenuCanvas> canvas;  // in place of the rows
};

}  // namespace kz
