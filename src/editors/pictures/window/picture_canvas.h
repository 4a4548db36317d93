// The pane in which the user paints: it shows a PictureEditDocument at a zoom factor, centred
// when smaller than the pane, with a pixel grid from zoom 3 on, and turns mouse and keys into the
// painting tools, the floating selection's moves and the Edit commands. It keeps the editor's
// current tool, colours, pattern and pen size.
//
// The canvas tells its owner, through the message chain of its parents:
//   920  may the picture be edited (the answer, non-zero for yes, goes into the int32 that the
//        message's data points to)
//   923  the picture has been converted to a bitmap        925  the user declined that
//   924  this canvas has the focus (data: the canvas)      311  the picture has changed
//   328  edit the text of the text box (data: its TextBlock)
//
// Every change passes PrepareEdit first: a read-only document refuses it, and a picture that
// has not been converted is converted (after asking the user when the document was not
// accepted). The click that converts does not paint. Drags run inside the trackers' own loops and
// do not yield; nothing else here yields either.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editors/pictures/paint_tools.h"
#include "editors/pictures/picture_edit_document.h"
#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

namespace picture_message {
constexpr int32_t kPictureChanged = 311;
constexpr int32_t kEditText = 328;
constexpr int32_t kMayEdit = 920;
constexpr int32_t kConverted = 923;
constexpr int32_t kHasFocus = 924;
constexpr int32_t kConversionDeclined = 925;
}  // namespace picture_message

// The class library's cursors that the canvas shows.
namespace picture_cursor {
constexpr int32_t kArrow = 0;
constexpr int32_t kBrush = 551;
constexpr int32_t kCross = 552;
constexpr int32_t kEraser = 553;
constexpr int32_t kBucket = 554;
constexpr int32_t kOverSelection = 555;
constexpr int32_t kMovingSelection = 556;
constexpr int32_t kEyedropper = 557;
constexpr int32_t kReadOnly = 558;
constexpr int32_t kZoomOut = 559;
constexpr int32_t kZoomIn = 560;
constexpr int32_t kDiagonalHandle = 9005;
constexpr int32_t kAntiDiagonalHandle = 9006;
}  // namespace picture_cursor

// What PrepareEdit answers.
enum class EditReadiness : int16_t { Refused = 0, Ready = 1, JustConverted = 2 };

class PictureCanvas final : public ScrollPane {
public:
    static constexpr int16_t kLeastZoom = 1;
    static constexpr int16_t kMostZoom = 40;
    // The zoom menu offers 1 to 10; the zoom-in command stops at 20; the zoom tool goes to 40.
    static constexpr int16_t kMostChosenZoom = 10;
    static constexpr int16_t kMostZoomCommand = 20;
    static constexpr int16_t kLeastGridZoom = 3;

    explicit PictureCanvas(ContainerPane* container);
    ~PictureCanvas() override;

    // Not owned; null for none. Zoom 1, not modified.
    void SetDocument(PictureEditDocument* document);
    PictureEditDocument* GetDocument() const { return document_; }

    // Choosing any tool but a marquee, or the zoom, drops a floating selection into the picture.
    void SelectTool(PaintTool tool);
    PaintTool GetTool() const { return tool_; }
    PaintSettings& Settings() { return settings_; }
    // A value of the pattern chooser: none inks no dot, and pattern_value::kFirst on names the
    // patterns of the class library's list; others are ignored. A new canvas has the list's
    // second pattern.
    void SetPattern(int16_t value);
    // The chooser's value of the pattern in use.
    int16_t GetPatternValue() const { return patternValue_; }
    // Ignored outside 1 to 10.
    void SetZoom(int16_t zoom);
    void ZoomIn();
    void ZoomOut();
    int16_t GetZoom() const { return zoom_; }
    void SetGridMode(int16_t mode);
    bool IsModified() const { return modified_; }

    EditReadiness PrepareEdit();

    // Pane points to picture points at the zoom, the offsets and the store's origin.
    PicturePoint PaneToPicture(int32_t h, int32_t v) const;
    RectShape PictureToPane(const RectShape& rect) const;
    // Draws the picture's visible part at once; otherwise only invalidates.
    enum class Redrawing { Invalidate, Now };
    void Redraw(Redrawing redrawing);

    // The status items, each a pair written "a,b": the pointer's place and the size of the band
    // that a drag spans, or nothing; the picture's whole size.
    void SetStatus(std::optional<PicturePoint> position, std::optional<PicturePoint> band);
    void ShowPictureSize();

    // The cells of a matrix picture shown one after another, from the next one on, at every idle
    // step; nothing can be changed meanwhile. Stopping shows the cell shown before again.
    void StartPlaying();
    void StopPlaying();
    bool IsPlaying() const { return playing_; }

    // The Edit commands on the picture and its floating selection; none while playing.
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void SelectAll();
    // The floating selection, filled with the current colours and pattern.
    void FillSelection();

    // Pane operations.
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    void OnGainFocus() override;
    bool CanLoseFocus() override { return true; }
    bool IsEnabled() const override { return true; }
    void UpdateContents(int32_t flag) override;
    void MouseMoved(const PanePoint& point) override;
    void MouseExited(const PanePoint& point) override;
    int32_t GetCursorAt(const PanePoint& point) const override;
    void ResizeTo(int32_t width, int32_t height) override;
    bool HasSelection() const override { return true; }
    // The Edit commands that apply: Undo once editing, Cut, Copy and Clear with a floating
    // selection, Paste and Select All while the picture can be changed.
    uint32_t GetCommandStatus() const override;

    // What a step of a drag refreshes: the rectangle of the picture on the screen.
    void RefreshPicture(const RectShape& area);
    // The owner is told of a change.
    bool Tell(int32_t message, MessageData data = 0);

private:
    void PlacePicture();
    void RunTool(PicturePoint point);
    void ClickSelection(const PanePoint& point, PicturePoint picture);
    bool EditTextAt(PicturePoint picture);
    // Draws the document into the port at the zoom: the part of the pane rectangle `area`.
    void DrawPicture(GdiPort& port, const RectShape& area);
    void DrawGrid(GdiPort& port) const;
    int32_t ToolCursor() const;
    void SetStatusText(int32_t command, std::optional<PicturePoint> pair);

    PictureEditDocument* document_ = nullptr;
    PaintTool tool_ = PaintTool::Brush;
    PaintSettings settings_;
    std::vector<PortPattern> patterns_;
    int16_t patternValue_;
    int16_t zoom_ = kLeastZoom;
    int16_t gridMode_ = 0;
    int32_t offsetH_ = 0;
    int32_t offsetV_ = 0;
    int32_t placedWidth_ = -1;
    int32_t placedHeight_ = -1;
    EditReadiness editState_ = EditReadiness::Refused;
    bool modified_ = false;
    uint32_t lastIdleTick_ = 0;
    bool playing_ = false;
    int16_t savedColumn_ = 0;
    int16_t savedRow_ = 0;
};

}  // namespace kz
