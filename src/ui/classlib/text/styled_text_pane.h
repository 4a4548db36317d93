// A scroll pane that shows and edits text in many styles through a text-edit record of the
// Toolbox layer. It is the content of a ScrollerPane: the record's destination follows the scroll
// position, the content height follows the text, and a selection dragged past an edge scrolls.
//
//   auto* scroller = new ScrollerPane(window, ScrollBars::Vertical);
//   auto* text = new StyledTextPane(scroller, StyledTextFlags{.userFlagA = true});
//   scroller->SetContent(text);
//   text->SetText(greeting, false);
//
// The record's rectangles are in window coordinates: the view is the pane inset by one pixel,
// the destination is the view moved by the scroll position, 32000 deep. Typing stops at
// kMaxStyledTextLength characters, and a paste that would pass it is refused.
//
// States: inactive (record deactivated, the selection kept in savedSelStart/savedSelEnd) and
// active (focused, record activated, the caret blinking at each idle call). `modified` is set by
// every change and cleared only by the owner.
//
// The pane owns its record. Click can yield while the mouse is down (the record's click polls
// it); nothing else here yields.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/graphics/color.h"
#include "platform/toolbox/text_edit.h"
#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class ResourceFile;
class String;
struct GraphicsWorld;

// The most characters typed or pasted into a text pane; stored offsets are 16 bits.
constexpr int32_t kMaxStyledTextLength = 31999;

// Colours of the text panes are Windows colours: red in the low byte, then green, then blue.
RGBColor RgbFromWindowsColor(uint32_t color);
uint32_t WindowsColorFromRgb(const RGBColor& color);

// The whole text, or only the selection.
enum class TextScope : uint8_t { All, Selection };
// Where SetText puts the text: in place of all of it, or in place of the selection.
enum class TextPlacement : uint8_t { ReplaceAll, IntoSelection };

// SaveText's answers.
namespace save_text {
constexpr int16_t kSaved = 0;
constexpr int16_t kNoFile = -1;
constexpr int16_t kStylesNotWritten = -2;
constexpr int16_t kTextNotWritten = -3;
}  // namespace save_text

// Whether AdjustContentSize repaints a pane whose content size it changed.
enum class ResizeRepaint : uint8_t { None, Now };

// Two flags the owner gives at construction and reads back; the pane gives them no meaning beyond
// taking the focus (joining the window's focus chain) when either is set.
struct StyledTextFlags {
    bool userFlagA = false;
    bool userFlagB = false;
};

class StyledTextPane : public ScrollPane {
public:
    // The text starts empty, in font 1, plain, 12 point, black.
    StyledTextPane(ContainerPane* parent, StyledTextFlags flags);
    ~StyledTextPane() override;

    // --- Text and selection

    // An empty string clears the text.
    void SetText(const String& text, TextPlacement placement);
    void SetTextBytes(std::string_view bytes, TextPlacement placement);
    void ClearText(TextScope scope);
    int32_t GetTextLength(TextScope scope) const;
    // Copies at most `maximum` bytes; answers how many.
    int32_t CopyText(char* buffer, int32_t maximum, TextScope scope) const;
    // Owned by the caller.
    std::unique_ptr<String> GetTextString(TextScope scope) const;
    std::string_view GetTextBytes() const;
    void GetSelection(int32_t& start, int32_t& end) const;
    // Kept for when the pane is next activated; selected at once while it is focused.
    void SetSelection(int32_t start, int32_t end);
    // 0 left, 1 centre, 2 right.
    void SetAlignment(int16_t alignment);
    bool IsModified() const { return modified_; }
    void ScrollSelectionIntoView();
    // The content is as wide as the text is laid out and as tall as its lines. With Now, a
    // content size that changed repaints the pane at once; with None it is left to the caller.
    void AdjustContentSize(ResizeRepaint repaint);

    // --- Styles: the selection, or the whole text with the selection kept

    void SetFontNameP(PStringView name, TextScope scope);
    void SetFontName(const String& name, TextScope scope);
    void SetFontNameC(const char* name, TextScope scope);
    void SetTextSize(int16_t size, TextScope scope);
    void ToggleFace(TextFace face, TextScope scope);
    void ToggleBold(int32_t ignored, TextScope scope);
    void ToggleItalic(int32_t ignored, TextScope scope);
    void ToggleUnderline(int32_t ignored, TextScope scope);
    void ToggleOutline(int32_t ignored, TextScope scope);
    void ToggleShadow(int32_t ignored, TextScope scope);
    void ToggleCondense(int32_t ignored, TextScope scope);
    void ToggleExtend(int32_t ignored, TextScope scope);
    void SetTextColor(uint32_t color, TextScope scope);
    void SetTextColorRGB(uint8_t red, uint8_t green, uint8_t blue, TextScope scope);
    void SetTextColorRole(int16_t role, TextScope scope);
    void SetPlain(TextScope scope);
    // On the selection: 8-point bold italic in the dialog font.
    void SetDefaultStyle();

    // Queries over start..end: start -1 is the selection's start; end -1 the selection's end,
    // 0 the single offset at start. Over a range the attribute common to all of it.
    uint32_t GetTextColor(int32_t start, int32_t end);
    int16_t GetTextSize(int32_t start, int32_t end);
    void GetFontName(String& name, int32_t start, int32_t end);
    // 0 when the range has no face in common.
    TextFace GetTextFace(int32_t start, int32_t end);

    // Used at the next draw.
    void SetBackColor(uint32_t color) { backColor_ = RgbFromWindowsColor(color); }
    void SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue);
    void SetBackColorRole(int16_t role);

    // --- Resources

    // Replaces the text with a 'TEXT' resource (with the 'styl' of the same id when the type is
    // 'styl') or with a help resource; any other type leaves the text empty. `found` goes to the
    // file's look-up of a help resource.
    void LoadText(ResourceFile& file, FourCharCode type, int16_t id, uint8_t* found);
    // Writes the text and its styles as 'TEXT' and 'styl' of that id; a save_text answer.
    int16_t SaveText(ResourceFile* file, int16_t id);

    // --- Replaced operations

    void MoveTo(int32_t h, int32_t v) override;
    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    void OnLoseFocus(Pane* newFocus) override;
    void OnGainFocus() override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void SetHighlightedAll(bool highlighted) override;
    void UpdateContentsAll(int32_t flag) override;
    bool AcceptsClipboardType(FourCharCode type) const override;
    uint32_t GetCommandStatus() const override;
    bool HasSelection() const override;
    int32_t GetVLineStep(StepToward toward) override;
    void ScrollTo(int32_t h, int32_t v, TellScroller tell) override;
    void SetContentSize(int32_t width, int32_t height, TellScroller tell) override;
    void OffsetScroll(int32_t dh, int32_t dv) override;

    bool GetUserFlagA() const { return userFlagA_; }
    bool GetUserFlagB() const { return userFlagB_; }
    TextEditHandle GetTextEdit() const { return textEdit_; }

private:
    bool IsLive() const { return IsDisplayed() && IsFocused(); }
    void PlaceRectangles();
    // The destination follows the view and the scroll position; lines are laid out again when
    // its left, top or right moved.
    void FollowScroll();
    void ApplyStyle(StyleMode mode, const TextStyle& style, TextScope scope, StyleRedraw redraw);
    // Line breaks, content size, selection in view, repaint later.
    void FullFollowUp();
    // The selection the queries and the style changes look at, and back.
    void QueryRange(int32_t start, int32_t end, StyleMode mode, ContinuousStyle& answer);
    bool HandleArrow(int16_t key, bool shift);
    void ShiftUp(bool extend);
    void ShiftDown(bool extend);
    bool TypeCharacter(const KeyEvent& key);
    void RedrawWithEmptySelection();
    bool DoEditCommand(int32_t code);
    void DeleteSelectionOrNext();
    static bool ClickLoop();

    TextEditHandle textEdit_ = nullptr;
    RGBColor backColor_ = kWhiteColor;
    int16_t lastScrollDx_ = 0;
    int16_t lastScrollDy_ = 0;
    bool modified_ = false;
    bool extendFromStart_ = false;
    bool extendUpward_ = false;
    bool userFlagA_ = false;
    bool userFlagB_ = false;
    int16_t savedSelStart_ = 0;
    int16_t savedSelEnd_ = 0;
    // SetSelection came while the pane was inactive: the saved selection is taken on activation.
    bool selectionPending_ = false;
};

// The one offscreen world in which all text panes draw; made on first use, replaced by a larger
// one when a pane does not fit. InitTextPanes at start-up does nothing; ReleaseTextPaneOffscreen
// at shutdown disposes the world.
GraphicsWorld* TextPaneOffscreenWorld(int32_t width, int32_t height);
void InitTextPanes();
void ReleaseTextPaneOffscreen();

}  // namespace kz
