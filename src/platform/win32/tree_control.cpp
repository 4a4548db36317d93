/*
 * Runs a tree of expandable, editable labels inside its parent's window. Window messages enter at
 * the procedure at the end, which serves the common ones itself, finds the tree's own in a table
 * of handlers and leaves the rest to the default procedure. Each window's state is kept in a map
 * under its pointer. Rows are not stored: drawing, hit testing and navigation each rebuild the
 * list of visible items from the expanded flags. Notices go to the parent while a change is under
 * way, and its handler may call back and alter the tree.
 */
#include "platform/win32/tree_control.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/window_tree.h"

namespace kz::win32 {
namespace {

// Odd, so that the plus sign has a middle line: four pixels lie on either side of it.
constexpr int kButtonSize = 9;
constexpr int kRowHeight = 16;
// A click this near the expand button still hits it.
constexpr int kButtonSlack = 2;
// Bytes of a label that are read at most, and the size of the buffer lent to the parent, including
// the terminating null.
constexpr size_t kMaxText = 260;

// One item. Its handle is the key in the tree's map, and it stands in the children list of its
// parent too, so both places must change together.
struct Node {
    TreeItem parent = kTreeRoot;
    std::vector<TreeItem> children;
    std::string text;
    // The text is then asked of the parent at each use and `text` stays unused.
    bool textFromParent = false;
    intptr_t parameter = 0;
    uint32_t state = 0;
    int image = 0;
    int selectedImage = 0;
    // Shows the button even while there are no children, so an item can be opened before it is
    // filled.
    bool showsButton = false;
};

// The state of one control. Handle 0 stands for no item in the selected, edited and last clicked
// fields.
struct Tree {
    // The root is a node of its own, always expanded, so top-level items have a parent and a
    // sibling list like the others. It is no item to callers: Has refuses it and the count leaves
    // it out.
    std::map<TreeItem, Node> nodes{{kTreeRoot, Node{.parent = 0, .state = kTreeExpanded}}};
    // Handles only count up, so the handle of a deleted item is not given to a later one.
    TreeItem nextHandle = 0x1000;
    TreeItem selected = 0;
    int indent = 19;
    int top = 0;  // rows scrolled off
    bool redraw = true;
    // Set exactly while a label is being edited; `edited` then names its item.
    TextEditHandle edit = nullptr;
    TreeItem edited = 0;
    TreeItem lastClicked = 0;
    uint32_t lastClickTime = 0;
};

// A map keeps its elements in place when others are added or removed. Callers depend on that,
// since they hold references to a tree or node while notices are sent.
std::map<const Window*, Tree>& Trees() {
    static std::map<const Window*, Tree> trees;
    return trees;
}

// The first message for a window creates its tree, with the root already in it.
Tree& TreeOf(const Window* window) {
    return Trees()[window];
}

// False for 0, for deleted items and for the root, so the root cannot be selected, edited or
// removed as an item.
bool Has(const Tree& tree, TreeItem item) {
    return item != kTreeRoot && tree.nodes.contains(item);
}

// Sends a notice to the parent and returns its answer, which matters for ItemExpanding and
// BeginLabelEdit, where anything but 0 refuses. The parent acts before this returns, so callers
// must check afterwards that the item still exists.
intptr_t Tell(Window* window, TreeNotice code, TreeItem item, TreeAction action = {},
              const char* text = nullptr) {
    TreeNotification notice{.from = window, .code = code, .action = action};
    notice.item.item = item;
    const Tree& tree = TreeOf(window);
    if (const auto found = tree.nodes.find(item); found != tree.nodes.end()) {
        notice.item.parameter = found->second.parameter;
        notice.item.state = found->second.state;
    }
    notice.item.text = const_cast<char*>(text);
    // The mask tells the parent whether a text came along; a cancelled edit has none.
    notice.item.mask = text != nullptr ? kTreeText : 0;
    return SendMessage(GetParent(window), Message::Notify, static_cast<uintptr_t>(window->id),
                       reinterpret_cast<intptr_t>(&notice));
}

// The parent supplies texts that were left to it.
std::string TextOf(Window* window, TreeItem item) {
    const Node& node = TreeOf(window).nodes.at(item);
    if (!node.textFromParent) return node.text;
    // Zeroed, so a parent that does not answer gives an empty label.
    char buffer[kMaxText] = {};
    TreeNotification notice{.from = window, .code = TreeNotice::GetDisplayInfo};
    notice.item = {.mask = kTreeText,
                   .item = item,
                   .text = buffer,
                   .textSize = kMaxText - 1,
                   .parameter = node.parameter};
    SendMessage(GetParent(window), Message::Notify, static_cast<uintptr_t>(window->id),
                reinterpret_cast<intptr_t>(&notice));
    // The length is bounded at 259, so an answer that fills the buffer without a null still ends
    // inside it.
    return std::string(buffer, strnlen(buffer, kMaxText - 1));
}

// Adds the item's descendants in the order they are shown, each before its own children. With A
// open over A1, and B after A, the rows are A, A1, B. A closed item hides everything below it,
// even branches that are themselves open.
void Visible(const Tree& tree, TreeItem item, std::vector<TreeItem>& rows) {
    const Node& node = tree.nodes.at(item);
    for (const TreeItem child : node.children) {
        rows.push_back(child);
        if ((tree.nodes.at(child).state & kTreeExpanded) != 0) Visible(tree, child, rows);
    }
}

std::vector<TreeItem> VisibleRows(const Tree& tree) {
    std::vector<TreeItem> rows;
    Visible(tree, kTreeRoot, rows);
    return rows;
}

// 0 for a top-level item, 1 for its children. The item must exist.
int Depth(const Tree& tree, TreeItem item) {
    int depth = 0;
    for (TreeItem each = tree.nodes.at(item).parent; each != kTreeRoot && each != 0;
         each = tree.nodes.at(each).parent)
        ++depth;
    return depth;
}

bool ShowsButton(const Tree& tree, TreeItem item) {
    const Node& node = tree.nodes.at(item);
    return node.showsButton || !node.children.empty();
}

// Rectangles in the control's client area.
struct RowPlace {
    Rect row, button, label;
};

// `row` is the item's index in VisibleRows, not its place on screen; rows scrolled off get a
// negative top. With 1 row scrolled off, row 3 lies at 32 to 48 and its button at 36 to 45.
RowPlace Place(Window* window, TreeItem item, int row) {
    const Tree& tree = TreeOf(window);
    const int top = (row - tree.top) * kRowHeight;
    const bool atRoot = (window->style & kTreeLinesAtRoot) != 0;
    // With an indent of 19 and lines at the root, an item at depth 1 starts at 2 + 2 * 19 = 40 and
    // its button at 25. Without those lines a top-level button would start at -13, outside the
    // control.
    const int left = 2 + (Depth(tree, item) + (atRoot ? 1 : 0)) * tree.indent;
    RowPlace place;
    place.row = Rect(top, 0, top + kRowHeight, window->rect.Width());
    const int middle = top + kRowHeight / 2;
    place.button =
        Rect(middle - kButtonSize / 2, left - tree.indent + 4,
             middle - kButtonSize / 2 + kButtonSize, left - tree.indent + 4 + kButtonSize);
    const std::string text = TextOf(window, item);
    place.label = Rect(top, left, top + kRowHeight, left + TbTextWidth(WindowsToMacText(text)) + 4);
    return place;
}

// The control has no port of its own and draws in its parent's, which is why rectangles are moved
// by Offset before drawing.
Port* HostPort(Window* window) {
    return TbWindowFromHWND(GetParent(window));
}

// Client coordinates of the control to the host port's.
Point Offset(Window* window) {
    return window->rect.TopLeft();
}

void Paint(Window* window) {
    Tree& tree = TreeOf(window);
    Port* port = HostPort(window);
    if (port == nullptr || !tree.redraw) return;
    const ScopedPort scoped(port);
    const ScopedDrawingState saved;
    const Point offset = Offset(window);
    // The port is shared with the rest of the parent's window, so long labels and a partly shown
    // last row must be cut at the control's edge.
    TbClipRect(window->rect);
    TbRGBForeColor(kBlackColor);
    TbRGBBackColor(kWhiteColor);
    TbEraseRect(window->rect);
    TbFrameRect(window->rect);
    const std::vector<TreeItem> rows = VisibleRows(tree);
    for (int row = tree.top; row < static_cast<int>(rows.size()); ++row) {
        const TreeItem item = rows[static_cast<size_t>(row)];
        const RowPlace place = Place(window, item, row);
        // Rows run downwards, so the first one below the edge ends the work.
        if (place.row.top >= window->rect.Height()) break;
        if ((window->style & kTreeHasButtons) != 0 && ShowsButton(tree, item)) {
            const Rect button = place.button.Moved(offset.h, offset.v);
            TbFrameRect(button);
            const int middle = (button.top + button.bottom) / 2;
            TbMoveTo(button.left + 2, middle);
            TbLineTo(button.right - 3, middle);
            // A closed item gets the upright stroke too, which turns the minus into a plus.
            if ((tree.nodes.at(item).state & kTreeExpanded) == 0) {
                const int centre = (button.left + button.right) / 2;
                TbMoveTo(centre, button.top + 2);
                TbLineTo(centre, button.bottom - 3);
            }
        }
        // The text edit draws this label itself, after the rows.
        if (tree.edit != nullptr && tree.edited == item) continue;
        const Rect label = place.label.Moved(offset.h, offset.v);
        const bool selected = tree.selected == item;
        if (selected) {
            TbRGBBackColor(RGBColor{0x3000, 0x6000, 0xC000});
            TbRGBForeColor(kWhiteColor);
            TbEraseRect(label);
        }
        TbMoveTo(label.left + 2, label.bottom - 4);
        TbDrawText(WindowsToMacText(TextOf(window, item)));
        // Back to black on white, or the next row would be drawn in the selection's colours.
        TbRGBForeColor(kBlackColor);
        TbRGBBackColor(kWhiteColor);
    }
    if (tree.edit != nullptr) {
        TbTEUpdate((*tree.edit)->viewRect, tree.edit);
        TbFrameRect((*tree.edit)->viewRect.Inset(-1, -1));
    }
}

void Repaint(Window* window) {
    if (TreeOf(window).redraw) Paint(window);
}

// Removes the item with all below it, deepest first, so the parent hears of each child before the
// item that held it. The item is still in the map when its notice goes out, because Tell takes the
// parameter and state from there.
void Remove(Window* window, TreeItem item) {
    Tree& tree = TreeOf(window);
    if (!Has(tree, item)) return;
    // A copy, because each call below erases its child from the original list.
    const std::vector<TreeItem> children = tree.nodes.at(item).children;
    for (const TreeItem child : children) Remove(window, child);
    Tell(window, TreeNotice::DeleteItem, item);
    Node& parent = tree.nodes.at(tree.nodes.at(item).parent);
    std::erase(parent.children, item);
    tree.nodes.erase(item);
    if (tree.selected == item) tree.selected = 0;
}

// Returns true only if the item really opened or closed. An unknown item, one already in the
// wanted state and one the parent refuses all give false.
bool Expand(Window* window, TreeItem item, TreeAction action) {
    Tree& tree = TreeOf(window);
    if (!Has(tree, item)) return false;
    Node& node = tree.nodes.at(item);
    const bool open = (node.state & kTreeExpanded) != 0;
    // Every action but these two cases counts as closing, so a toggle on an open item closes it.
    const bool opening = action == TreeAction::Expand || (action == TreeAction::Toggle && !open);
    if (opening == open) return false;
    const TreeAction done = opening ? TreeAction::Expand : TreeAction::Collapse;
    // Asked before the flag changes, so the parent can still add children or refuse.
    if (Tell(window, TreeNotice::ItemExpanding, item, done) != 0) return false;
    // The parent may have deleted the item while it answered.
    if (!Has(tree, item)) return false;
    if (opening)
        tree.nodes.at(item).state |= kTreeExpanded;
    else
        tree.nodes.at(item).state &= ~kTreeExpanded;
    Tell(window, TreeNotice::ItemExpanded, item, done);
    Repaint(window);
    return true;
}

// How a label's edit ends: with its text kept, or without a text for the owner.
enum class EditEnding { Keep, Cancel };

// Does nothing without an open edit, so callers need not check. The new text is only reported: the
// node keeps its old label unless the parent sets another.
void EndEdit(Window* window, EditEnding ending) {
    Tree& tree = TreeOf(window);
    if (tree.edit == nullptr) return;
    TextEditHandle edit = tree.edit;
    const TreeItem item = tree.edited;
    // Copied out first, since the text goes away with the edit record.
    std::string text = MacToWindowsText(std::string(EditedText(edit)));
    // Cleared before the notice, so a parent that ends the edit again from its handler finds none,
    // and the record is not disposed of twice.
    tree.edit = nullptr;
    tree.edited = 0;
    TbTEDispose(edit);
    Tell(window, TreeNotice::EndLabelEdit, item, {},
         ending == EditEnding::Cancel ? nullptr : text.c_str());
    Repaint(window);
}

// Opens a text edit over the item's label. It gives up silently if the style forbids editing, the
// parent refuses, or the item is gone or hidden in a closed branch; callers see the outcome in
// `tree.edit`.
void BeginEdit(Window* window, TreeItem item) {
    Tree& tree = TreeOf(window);
    if ((window->style & kTreeEditLabels) == 0 || !Has(tree, item)) return;
    // There is one edit per control, so another label's edit ends first, and its notice goes out
    // before the new one's.
    EndEdit(window, EditEnding::Keep);
    if (Tell(window, TreeNotice::BeginLabelEdit, item) != 0 || !Has(tree, item)) return;
    const std::vector<TreeItem> rows = VisibleRows(tree);
    const auto at = std::ranges::find(rows, item);
    if (at == rows.end()) return;
    Port* port = HostPort(window);
    if (port == nullptr) return;
    const ScopedPort scoped(port);
    const Point offset = Offset(window);
    Rect view =
        Place(window, item, static_cast<int>(at - rows.begin())).label.Moved(offset.h, offset.v);
    // The field reaches almost to the control's right edge, to leave room for a longer text than
    // the present label.
    view.right = static_cast<int16_t>(window->rect.right - 2);
    // The text is laid out 32000 pixels wide, so it stays on one line while the view shows only
    // part of it.
    tree.edit = TbTENew(Rect(view.top, view.left, view.bottom, view.left + 32000), view);
    if (tree.edit == nullptr) return;
    tree.edited = item;
    TbTESetText(WindowsToMacText(TextOf(window, item)), tree.edit);
    // Selects the whole label, so typing replaces it.
    TbTESetSelect(0, kMaxEditLength, tree.edit);
    TbTEActivate(tree.edit);
    Repaint(window);
}

// Takes a point in the control's own coordinates. Only the button or the label counts as a hit;
// the blank rest of a row gives 0 with no flags.
TreeItem HitAt(Window* window, Point point, uint32_t& flags) {
    const Tree& tree = TreeOf(window);
    flags = 0;
    const std::vector<TreeItem> rows = VisibleRows(tree);
    const int row = point.v / kRowHeight + tree.top;
    // Division rounds towards zero, so a point at -5 would otherwise land on the first row shown.
    if (point.v < 0 || row >= static_cast<int>(rows.size())) return 0;
    const TreeItem item = rows[static_cast<size_t>(row)];
    const RowPlace place = Place(window, item, row);
    // The slack makes the 9-pixel button a target of 13 pixels. It is tested first and so wins
    // where it touches the label.
    if (ShowsButton(tree, item) && place.button.Inset(-kButtonSlack, -kButtonSlack).Contains(point))
        flags = kTreeOnButton;
    else if (place.label.Contains(point))
        flags = kTreeOnLabel;
    return flags != 0 ? item : 0;
}

// A click on the button toggles the item without selecting it. On a label the first click selects,
// a quick second one toggles, and a slow second one starts an edit.
void Press(Window* window, Point point) {
    Tree& tree = TreeOf(window);
    uint32_t flags = 0;
    // Looked up before an open edit ends, because the parent may change the rows when it hears of
    // that.
    const TreeItem item = HitAt(window, point, flags);
    if (tree.edit != nullptr) EndEdit(window, EditEnding::Keep);
    if (item == 0) return;
    if (flags == kTreeOnButton) {
        Expand(window, item, TreeAction::Toggle);
        return;
    }
    const uint32_t now = TbTickCount();
    const bool again = item == tree.lastClicked;
    // Unsigned subtraction gives the right interval even when the tick count has wrapped.
    const bool doubleClick = again && now - tree.lastClickTime <= TbGetDblTime();
    tree.lastClicked = item;
    tree.lastClickTime = now;
    if (doubleClick) {
        // Sets the click 100 ticks back, so if the double-click time is shorter than that, a quick
        // third click is not taken for another double click.
        tree.lastClickTime = now - 100;
        Tell(window, TreeNotice::DoubleClick, item);
        Expand(window, item, TreeAction::Toggle);
        return;
    }
    // The last click must have been on this item too; one selected by key or by message is not
    // edited at its first click.
    if (again && tree.selected == item) {
        BeginEdit(window, item);
        return;
    }
    tree.selected = item;
    Repaint(window);
}

// While a label is edited, keys belong to the text, and Return, Enter and Escape end it. Otherwise
// the arrows move the selection or open and close the selected item.
void Type(Window* window, uint8_t character) {
    Tree& tree = TreeOf(window);
    if (tree.edit != nullptr) {
        if (character == key::kReturn || character == key::kEnter)
            return EndEdit(window, EditEnding::Keep);
        if (character == key::kEscape) return EndEdit(window, EditEnding::Cancel);
        const ScopedPort scoped(HostPort(window));
        TbTEKey(character, tree.edit);
        return Repaint(window);
    }
    const std::vector<TreeItem> rows = VisibleRows(tree);
    if (rows.empty()) return;
    const auto at = std::ranges::find(rows, tree.selected);
    // -1 when nothing is selected or the selection is hidden. Down then gives 0 and Up gives -2,
    // which is clamped to 0, so either key picks the first row.
    const int row = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    switch (character) {
        case key::kUp:
        case key::kDown: {
            const int next = std::clamp(row + (character == key::kUp ? -1 : 1), 0,
                                        static_cast<int>(rows.size()) - 1);
            tree.selected = rows[static_cast<size_t>(next)];
            return Repaint(window);
        }
        case key::kLeft:
        case key::kRight:
            if (row >= 0)
                Expand(window, tree.selected,
                       character == key::kLeft ? TreeAction::Collapse : TreeAction::Expand);
            return;
        default: return;
    }
}

// Returns the new item's handle, or 0 for an unknown parent. Fields that the mask does not name
// keep their defaults.
intptr_t Insert(Window* window, const TreeInsertion& insertion) {
    Tree& tree = TreeOf(window);
    if (insertion.parent != kTreeRoot && !Has(tree, insertion.parent)) return 0;
    const TreeItem item = tree.nextHandle++;
    Node node{.parent = insertion.parent};
    const TreeItemData& data = insertion.item;
    if ((data.mask & kTreeText) != 0) {
        // Compared before any reading, because this value is a marker and not the address of a
        // text.
        if (data.text == kTextCallback)
            node.textFromParent = true;
        else if (data.text != nullptr)
            node.text = std::string(data.text, strnlen(data.text, kMaxText));
    }
    if ((data.mask & kTreeParameter) != 0) node.parameter = data.parameter;
    if ((data.mask & kTreeState) != 0) node.state = data.state & data.stateMask;
    if ((data.mask & kTreeChildren) != 0) node.showsButton = data.children != 0;
    if ((data.mask & kTreeImages) != 0) {
        node.image = data.image;
        node.selectedImage = data.selectedImage;
    }
    std::vector<TreeItem>& siblings = tree.nodes.at(insertion.parent).children;
    // The end is the default, also when `insertAfter` is no sibling. With A and B present,
    // inserting after A gives A, new, B.
    auto place = siblings.end();
    if (insertion.insertAfter == kTreeFirst) {
        place = siblings.begin();
    } else if (const auto after = std::ranges::find(siblings, insertion.insertAfter);
               after != siblings.end()) {
        place = after + 1;
    }
    siblings.insert(place, item);
    tree.nodes.emplace(item, std::move(node));
    Repaint(window);
    return item;
}

// The item must exist, which GetItem checks. The mask governs the text alone; the other fields are
// filled in every time.
void Read(Window* window, TreeItemData& data) {
    const Tree& tree = TreeOf(window);
    const Node& node = tree.nodes.at(data.item);
    if ((data.mask & kTreeText) != 0 && data.text != nullptr && data.textSize > 0) {
        const std::string text = TextOf(window, data.item);
        // One byte is kept for the null: with room for 4, "Hello" is returned as "Hel".
        const size_t count = std::min(text.size(), static_cast<size_t>(data.textSize - 1));
        std::memcpy(data.text, text.data(), count);
        data.text[count] = '\0';
    }
    data.parameter = node.parameter;
    // The selection is kept once for the tree, so its flag is added here.
    data.state = node.state | (tree.selected == data.item ? kTreeSelected : 0);
    data.children = ShowsButton(tree, data.item) ? 1 : 0;
    data.image = node.image;
    data.selectedImage = node.selectedImage;
}

// Changes just the fields that the mask names. The item must exist, which SetItem checks.
void Write(Window* window, const TreeItemData& data) {
    Node& node = TreeOf(window).nodes.at(data.item);
    if ((data.mask & kTreeText) != 0 && data.text != nullptr && data.text != kTextCallback) {
        node.text = std::string(data.text, strnlen(data.text, kMaxText));
        // From now on the stored text counts and the parent is no longer asked for it.
        node.textFromParent = false;
    }
    if ((data.mask & kTreeParameter) != 0) node.parameter = data.parameter;
    if ((data.mask & kTreeChildren) != 0) node.showsButton = data.children != 0;
    // Bits outside the state mask stay as they are. Opening an item this way sends no expansion
    // notices.
    if ((data.mask & kTreeState) != 0)
        node.state = (node.state & ~data.stateMask) | (data.state & data.stateMask);
    Repaint(window);
}

// Finds an item by its relation to another. 0 means there is none, as for the next of the last
// sibling or the parent of a top-level item.
TreeItem Related(Window* window, TreeRelation relation, TreeItem item) {
    const Tree& tree = TreeOf(window);
    const auto siblingAt = [&](TreeItem of, int step) -> TreeItem {
        if (!Has(tree, of)) return 0;
        const std::vector<TreeItem>& siblings = tree.nodes.at(tree.nodes.at(of).parent).children;
        const auto at = std::ranges::find(siblings, of);
        // A signed index, so the step before the first sibling is -1 and is caught below.
        const auto index = (at - siblings.begin()) + step;
        if (index < 0 || index >= static_cast<ptrdiff_t>(siblings.size())) return 0;
        return siblings[static_cast<size_t>(index)];
    };
    // Steps through the rows as shown, across levels, unlike siblingAt, which stays under one
    // parent.
    const auto visibleAt = [&](int step) -> TreeItem {
        const std::vector<TreeItem> rows = VisibleRows(tree);
        const auto at = std::ranges::find(rows, item);
        if (at == rows.end()) return 0;
        const auto index = (at - rows.begin()) + step;
        if (index < 0 || index >= static_cast<ptrdiff_t>(rows.size())) return 0;
        return rows[static_cast<size_t>(index)];
    };
    switch (relation) {
        case TreeRelation::Root: {
            const std::vector<TreeItem>& top = tree.nodes.at(kTreeRoot).children;
            return top.empty() ? 0 : top.front();
        }
        case TreeRelation::Next: return siblingAt(item, 1);
        case TreeRelation::Previous: return siblingAt(item, -1);
        case TreeRelation::Parent: {
            if (!Has(tree, item)) return 0;
            const TreeItem parent = tree.nodes.at(item).parent;
            return parent == kTreeRoot ? 0 : parent;
        }
        case TreeRelation::Child: {
            // The root is allowed here, so a caller can start a walk from it.
            if (item != kTreeRoot && !Has(tree, item)) return 0;
            const std::vector<TreeItem>& children = tree.nodes.at(item).children;
            return children.empty() ? 0 : children.front();
        }
        case TreeRelation::FirstVisible: {
            const std::vector<TreeItem> rows = VisibleRows(tree);
            // The scroll position can lie past the last row once branches close or items go.
            return static_cast<size_t>(tree.top) < rows.size() ? rows[static_cast<size_t>(tree.top)]
                                                               : 0;
        }
        case TreeRelation::NextVisible: return visibleAt(1);
        case TreeRelation::PreviousVisible: return visibleAt(-1);
        case TreeRelation::Caret: return tree.selected;
    }
    // Reached when the message carries a number that is none of the relations.
    return 0;
}

// The handlers of the tree's own messages, each with the parameters its message gives.
using TreeHandler = intptr_t (*)(Window* window, Tree& tree, uintptr_t wParam, intptr_t lParam);

// Given the root, it empties the tree but keeps the root node, which the other functions rely on.
intptr_t DeleteItem(Window* window, Tree& tree, uintptr_t, intptr_t item) {
    if (item == kTreeRoot) {
        // A copy, since Remove takes each item out of the original list.
        const std::vector<TreeItem> top = tree.nodes.at(kTreeRoot).children;
        for (const TreeItem each : top) Remove(window, each);
    } else {
        if (!Has(tree, item)) return 0;
        Remove(window, item);
    }
    Repaint(window);
    return 1;
}

// Answers in the control's coordinates. An item in a closed branch gives 0, but one merely
// scrolled off still has a rectangle.
intptr_t GetItemRect(Window* window, Tree& tree, uintptr_t, intptr_t lParam) {
    auto& request = *reinterpret_cast<TreeItemRect*>(lParam);
    const std::vector<TreeItem> rows = VisibleRows(tree);
    const auto at = std::ranges::find(rows, request.item);
    if (at == rows.end()) return 0;
    const RowPlace place = Place(window, request.item, static_cast<int>(at - rows.begin()));
    request.rect = request.labelOnly ? place.label : place.row;
    return 1;
}

// The narrowest indent, which still leaves room for a button's lines.
constexpr int kLeastIndent = 4;

intptr_t SetIndent(Window* window, Tree& tree, uintptr_t pixels, intptr_t) {
    tree.indent = std::max(static_cast<int>(pixels), kLeastIndent);
    Repaint(window);
    return 1;
}

// Item 0 clears the selection.
intptr_t SelectItem(Window* window, Tree& tree, uintptr_t, intptr_t item) {
    if (item != 0 && !Has(tree, item)) return 0;
    tree.selected = item;
    Repaint(window);
    return 1;
}

intptr_t GetItem(Window* window, Tree& tree, uintptr_t, intptr_t lParam) {
    auto& data = *reinterpret_cast<TreeItemData*>(lParam);
    if (!Has(tree, data.item)) return 0;
    Read(window, data);
    return 1;
}

intptr_t SetItem(Window* window, Tree& tree, uintptr_t, intptr_t lParam) {
    const auto& data = *reinterpret_cast<const TreeItemData*>(lParam);
    if (!Has(tree, data.item)) return 0;
    Write(window, data);
    return 1;
}

intptr_t EditLabel(Window* window, Tree& tree, uintptr_t, intptr_t item) {
    BeginEdit(window, item);
    return tree.edit != nullptr ? 1 : 0;
}

intptr_t EndEditLabel(Window* window, Tree&, uintptr_t cancel, intptr_t) {
    EndEdit(window, cancel != 0 ? EditEnding::Cancel : EditEnding::Keep);
    return 1;
}

// The caller gets the item both as the result and in its structure, along with the flags.
intptr_t HitTest(Window* window, Tree&, uintptr_t, intptr_t lParam) {
    auto& hit = *reinterpret_cast<TreeHit*>(lParam);
    hit.item = HitAt(window, hit.point, hit.flags);
    return hit.item;
}

// Expands the item's ancestors, then scrolls the least that brings its row into view.
intptr_t EnsureVisible(Window* window, Tree& tree, uintptr_t, intptr_t item) {
    if (!Has(tree, item)) return 0;
    for (TreeItem each = tree.nodes.at(item).parent; each != kTreeRoot;
         each = tree.nodes.at(each).parent)
        Expand(window, each, TreeAction::Expand);
    const std::vector<TreeItem> rows = VisibleRows(tree);
    const int row = static_cast<int>(std::ranges::find(rows, item) - rows.begin());
    // At least 1, so a control lower than one row still scrolls to the item.
    const int fit = std::max(window->rect.Height() / kRowHeight, 1);
    if (row < tree.top) tree.top = row;
    // With 5 rows fitting and none scrolled off, row 7 makes the top 3, so rows 3 to 7 show and
    // the item is the last.
    if (row >= tree.top + fit) tree.top = row - fit + 1;
    Repaint(window);
    return 1;
}

struct TreeMessageRow {
    Message message;
    TreeHandler handler;
};

// A new message of the tree needs only a row here. Each handler casts the parameters itself, so a
// sender must pass the structure that the handler expects.
const TreeMessageRow kTreeMessages[] = {
    {tree_message::kInsertItem,
     [](Window* window, Tree&, uintptr_t, intptr_t lParam) -> intptr_t {
         return Insert(window, *reinterpret_cast<TreeInsertion*>(lParam));
     }},
    {tree_message::kDeleteItem, DeleteItem},
    {tree_message::kExpand,
     [](Window* window, Tree&, uintptr_t action, intptr_t item) -> intptr_t {
         return Expand(window, item, static_cast<TreeAction>(action)) ? 1 : 0;
     }},
    {tree_message::kGetItemRect, GetItemRect},
    {tree_message::kGetCount,
     [](Window*, Tree& tree, uintptr_t, intptr_t) -> intptr_t {
         // Less one for the root.
         return static_cast<intptr_t>(tree.nodes.size() - 1);
     }},
    {tree_message::kGetIndent,
     [](Window*, Tree& tree, uintptr_t, intptr_t) -> intptr_t { return tree.indent; }},
    {tree_message::kSetIndent, SetIndent},
    {tree_message::kGetNextItem,
     [](Window* window, Tree&, uintptr_t relation, intptr_t item) -> intptr_t {
         return Related(window, static_cast<TreeRelation>(relation), item);
     }},
    {tree_message::kSelectItem, SelectItem},
    {tree_message::kGetItem, GetItem},
    {tree_message::kSetItem, SetItem},
    {tree_message::kEditLabel, EditLabel},
    {tree_message::kEndEditLabel, EndEditLabel},
    {tree_message::kHitTest, HitTest},
    {tree_message::kEnsureVisible, EnsureVisible},
};

}  // namespace

intptr_t TreeControlProcedure(Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    Tree& tree = TreeOf(window);
    switch (message) {
        case Message::Destroy:
            // The tree holds just a handle to the edit record, so erasing the tree would not
            // dispose of it.
            if (tree.edit != nullptr) TbTEDispose(tree.edit);
            // `tree` refers to nothing after this line, so the case must return without using it.
            Trees().erase(window);
            return 0;
        case Message::Paint: Paint(window); return 0;
        // Switching drawing back on paints nothing by itself; the next paint message or change
        // does.
        case Message::SetRedraw: tree.redraw = wParam != 0; return 0;
        case Message::LeftDown: Press(window, UnpackPoint(lParam)); return 0;
        case Message::Character:
        case Message::KeyDown: Type(window, static_cast<uint8_t>(wParam)); return 0;
        default: break;
    }
    for (const TreeMessageRow& row : kTreeMessages) {
        if (row.message == message) return row.handler(window, tree, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace kz::win32
