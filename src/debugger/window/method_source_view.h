// The method source view of the debugger window: the lines of one method, indented by their
// control structures, with a margin of break point marks and a column that marks the line that
// runs. A press in the margin sets a break point on that line or takes it away (with Option the
// break point's dialog opens instead); the mark of the running line can be dragged to another line
// while the method is the one at the top of the call chain; resting the mouse on a name shows its
// value in a tip. A click on a name of a line opens the line for editing in place (Return keeps
// the change in the method at the top of the call chain, Escape drops it); holding the button on a
// name or on the selection drags it out as text; Command-click on the selection adds it to the
// watched values (the window's command 26).
//
//   x from the frame's left   0..12 break point marks, 12..24 the running line's mark, a rule at
//                             24, the text from 27 on
//   line n (from 1)           the row of height h from text top + h * (n - first line - 1); the
//                             line after the last (the end line) has marks but no text
//
// The method's lines, their break point words and the running line belong to the method record,
// which the view shows and updates. Clicks in the margin and the dialog yield, and a press on the
// text tracks the mouse until its release; drawing does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debugger/explorer/explorer_item.h"
#include "language/code/method_code.h"
#include "platform/handle.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

struct FieldArray;
struct MethodContext;
class MethodLocator;

// What the view shows of a method. The lines' markers hold their break point ids.
struct DebuggerMethodRecord {
    CodeList* lines = nullptr;
    int16_t currentLine = 1;  // from 1
    MethodLocator* locator = nullptr;
    const FieldArray* table = nullptr;       // whose fields the code names without the table
    const MethodContext* context = nullptr;  // the frame whose values the tips show; null: none
    int16_t endLineBreak = 0;                // the break point of the line after the last
};

// The indentation of each line as it is drawn: blocks opened by the first tokens of the lines
// before it, one level less for a line that closes or continues a block, never below 0.
std::vector<int> IndentLevels(const CodeList& lines);

namespace source_command {
// The line being edited may be kept (at the top of the call chain only), is kept, or is dropped.
constexpr int32_t kMayKeepEdit = 100;
constexpr int32_t kKeepEdit = 101;
constexpr int32_t kDropEdit = 102;
// Sent to the window: the selection is to be watched.
constexpr int32_t kWatchSelection = 26;
}  // namespace source_command

class ListView final : public PaneBase {
public:
    static constexpr int16_t kMarginWidth = 12;
    static constexpr int16_t kMarkColumnRight = 24;
    static constexpr int16_t kTextLeft = 27;
    static constexpr int16_t kHorizontalMaximum = 15000;

    // Null for none: the view then draws nothing but its ground.
    explicit ListView(DebuggerMethodRecord* record = nullptr);
    ~ListView() override;

    // Takes the record and its running line, lays out, and draws again.
    void SetMethodRecord(DebuggerMethodRecord* record);
    // The running line in the middle where the method allows, the scroll bars set to match.
    void Layout();
    void SetMarkerDragAllowed(bool allowed) { markerDragAllowed_ = allowed; }

    int16_t GetFirstLine() const { return firstLine_; }
    int16_t GetVisibleLines() const { return visibleLines_; }
    int16_t GetCurrentLine() const { return currentLine_; }
    int16_t GetHorizontalOffset() const { return horizontalOffset_; }
    int16_t GetLineHeight() const { return lineHeight_; }
    // The line under the point, from 1; 0 when the point lies on no line or the end line's.
    int16_t LineAt(Point point) const;
    // The tip for the name under the point: its name, the separator and its value; empty where
    // there is none.
    std::string TipTextAt(Point point);
    // The line edited in place, from 1; 0 for none.
    int16_t GetEditedLine() const { return lineEditor_ != nullptr ? editedLine_ : int16_t{0}; }
    // A new handle with the characters selected in the line edited in place; null when no line is
    // edited or nothing is selected.
    Handle GetSelectedText() const;

    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    bool Copy() override;
    void AddDragFlavors(Point point, DragRecord& drag) override;
    bool GetDragData(FourCharCode flavor, void*& data, int32_t& length) override;

    void DrawSelf() override;
    bool CanDraw() const override;
    bool Idle() override { return true; }
    bool Clicked(Point point, EventModifiers modifiers) override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    void TrackWhileDown(Point point) override;
    void AdjustCursor(Point point, EventModifiers modifiers) override;
    bool ScrollRequest(ControlPart part, int16_t oldValue, int16_t& newValue,
                       bool fromHorizontalBar) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;

private:
    int16_t LineCount() const;
    int16_t& BreakWord(int16_t line);
    Rect RowRect(int16_t line) const;
    Rect TextRect() const;
    void MeasureFont();
    void DrawLine(int16_t line, int level);
    void DrawMarks(int16_t line);
    void ToggleBreakpoint(int16_t line, EventModifiers modifiers);
    void ScrollVertically(ControlPart part, int16_t& position);
    void ScrollHorizontally(ControlPart part, int16_t& position);
    // The index of the token under the point in its line, and its span in the row.
    bool TokenAt(Point point, size_t& index, Rect& span);

    // Editing in place.
    enum class PressEnd : uint8_t { Inside, Outside, Drag };
    void PressText(Point point, EventModifiers modifiers);
    // Inverts the span while the mouse is over it; a press held there long enough is a drag.
    PressEnd TrackPress(const Rect& span);
    void EditLine(int16_t line, Point from, Point to, PressEnd end, EventModifiers modifiers);
    // A text editor of the line as it is shown, for a probe or an edit; null when none can be made.
    TextEditHandle NewLineEditor(int16_t line);
    // What the tip at the point tells of: the selection when it makes code and the point is on
    // it, else the name under the point; `span` gets where it lies. Null for nothing.
    ExplorerItemRef TipItemAt(Point point, Rect& span);
    Rect EditorRect(int16_t line) const;
    bool InSelection(Point point) const;
    Rect SelectionRect() const;
    std::string SelectedText() const;
    std::string LineText(int16_t line) const;
    void DisposeLineEditor();
    void KeepLineEdit();

    DebuggerMethodRecord* record_ = nullptr;
    int16_t currentLine_ = 1;
    int16_t firstLine_ = 0;
    int16_t visibleLines_ = 10;
    int16_t horizontalOffset_ = 0;
    int16_t fontNumber_ = 0;
    int16_t fontSize_ = 0;
    int16_t ascent_ = 0;
    int16_t lineHeight_ = 12;
    int16_t indentWidth_ = 12;
    bool markerDragAllowed_ = true;
    bool draggingMark_ = false;
    TextEditHandle lineEditor_ = nullptr;
    int16_t editedLine_ = -1;
    bool editPending_ = false;
    std::string dragText_;
};

}  // namespace kz
