/*
 * Shows a picture document in a scrolling pane and turns clicks, keys and Edit commands into
 * changes to it. PlacePicture works out the centring offset that, with the zoom, converts between
 * pane and picture coordinates, so it must run again when the document, the zoom or the pane's
 * size changes. A click, a paste, a select-all or a clear without a selection first passes
 * PrepareEdit, which may have to convert the picture. The document is then committed before a new
 * action, which gives Undo a state to return to. Questions and news for the enclosing window go up
 * the chain of parents through Tell.
 */
#include "editors/pictures/window/picture_canvas.h"

#include <algorithm>

#include "api/engine_bridge.h"
#include "editors/pictures/picture_pixels.h"
#include "editors/pictures/window/picture_palettes.h"
#include "editors/pictures/window/picture_trackers.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/choosers.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"

namespace kz {
namespace {

constexpr int16_t kPatternList = 9000;
// The pattern the canvas starts with: the list's second, the first being solid.
constexpr int16_t kStartingPattern = pattern_value::kFirst + 1;
// The class library's messages of the picture editor.
constexpr int16_t kEditorMessages = 551;
constexpr int16_t kConvertQuestion = 2;
// Ticks come about 60 to the second, so idle work runs at most some six times a second.
constexpr uint32_t kIdleTicks = 10;
// The look's roles the canvas paints with.
constexpr int16_t kBackgroundRole = 0;
constexpr int16_t kFrameRole = 10;

constexpr FourCharCode kPictType = "PICT"_code;
// Between the two numbers of a status item.
constexpr const char* kStatusSeparator = ",";

// Returns an empty vector when there is no clipboard or no data of that type. The bytes are copied
// before the handle is disposed of, because the span points into the handle's own memory.
ByteVector ClipboardBytes(FourCharCode type) {
    if (TheClipboard == nullptr) return {};
    Handle data = TheClipboard->GetData(type);
    if (data == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(data);
    ByteVector copy(bytes.begin(), bytes.end());
    toolbox::DisposeHandle(data);
    return copy;
}

}  // namespace

PictureCanvas::PictureCanvas(ContainerPane* container)
    : ScrollPane(container), patternValue_(pattern_value::kNone) {
    const auto decoded =
        DecodePatternList(LoadControlResource(ApplicationResources, "PAT#"_code, kPatternList));
    if (decoded) {
        for (const Pattern& pattern : *decoded) patterns_.push_back(ToPortPattern(pattern));
    }
    // Must follow the loading of the list: SetPattern ignores a value the list does not hold, so
    // without the list the canvas keeps no pattern.
    SetPattern(kStartingPattern);
    SetCursorId(ToolCursor());
}

// Uses the document one last time, so a document that is still set must outlive the canvas.
PictureCanvas::~PictureCanvas() {
    if (modified_ && document_ != nullptr) document_->Commit();
}

// Null is allowed and leaves an empty pane with no size shown. The zoom is reset before
// PlacePicture, which computes with it.
void PictureCanvas::SetDocument(PictureEditDocument* document) {
    document_ = document;
    zoom_ = kLeastZoom;
    modified_ = false;
    playing_ = false;
    // A picture not yet being edited starts as Refused; PrepareEdit returns this state when a
    // parent forbids editing.
    editState_ = document != nullptr && document->IsEditing() ? EditReadiness::Ready
                                                              : EditReadiness::Refused;
    PlacePicture();
    ShowPictureSize();
    InvalidateAll(Redraw::Later);
}

// Shows a pair such as 12 and 7 as "12,7"; no pair empties the item. Nothing happens if the
// command has no named item here.
void PictureCanvas::SetStatusText(int32_t command, std::optional<PicturePoint> pair) {
    NamedCommand* named = GetCommandAt(command);
    if (named == nullptr) return;
    const std::string text =
        pair ? std::to_string(pair->h) + kStatusSeparator + std::to_string(pair->v) : "";
    named->SetText(this, Text255(text, TextEncoding::Mac), Redraw::Later);
}

void PictureCanvas::SetStatus(std::optional<PicturePoint> position,
                              std::optional<PicturePoint> band) {
    SetStatusText(picture_command::kPositionStatus, position);
    SetStatusText(picture_command::kBandStatus, band);
}

void PictureCanvas::ShowPictureSize() {
    std::optional<PicturePoint> size;
    // The status shows the total size, while placing, drawing and hit testing use GetWidth and
    // GetHeight.
    if (document_ != nullptr)
        size = PicturePoint{document_->GetTotalWidth(), document_->GetTotalHeight()};
    SetStatusText(picture_command::kPictureSizeStatus, size);
}

// Asks each parent in turn, from the nearest outwards, and stops at the first that handles the
// message. Data may point to a caller's local variable, as in PrepareEdit, so a handler must not
// keep the pointer.
bool PictureCanvas::Tell(int32_t message, MessageData data) {
    for (ContainerPane* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->HandleMessage(this, message, data)) return true;
    }
    return false;
}

// --- Tools, colours and zoom

int32_t PictureCanvas::ToolCursor() const {
    switch (tool_) {
        case PaintTool::Brush: return picture_cursor::kBrush;
        case PaintTool::Eraser: return picture_cursor::kEraser;
        case PaintTool::Eyedropper:
        case PaintTool::BackgroundEyedropper: return picture_cursor::kEyedropper;
        case PaintTool::PaintBucket: return picture_cursor::kBucket;
        case PaintTool::Zoom: return picture_cursor::kZoomIn;
        case PaintTool::None: return picture_cursor::kArrow;
        default: return picture_cursor::kCross;
    }
}

void PictureCanvas::SelectTool(PaintTool tool) {
    tool_ = tool;
    SetCursorId(ToolCursor());
    // Zooming and the marquee tools leave the selection in place; choosing another tool drops it,
    // with a redraw only if DropSelection reports that it did something.
    if (tool == PaintTool::Zoom || IsMarquee(tool) || document_ == nullptr) return;
    if (document_->DropSelection(PictureEditDocument::AfterDrop::Delete)) Redraw(Redrawing::Now);
}

void PictureCanvas::SetPattern(int16_t value) {
    if (value == pattern_value::kNone) {
        settings_.pattern = PortPattern{};
        patternValue_ = value;
        return;
    }
    // Values count from kFirst, so kFirst + 1 is entry 1 of the list. A value without an entry
    // leaves both the pattern and patternValue_ unchanged, and so the two stay in step.
    const int32_t index = value - pattern_value::kFirst;
    if (index < 0 || index >= static_cast<int32_t>(patterns_.size())) return;
    settings_.pattern = patterns_[static_cast<size_t>(index)];
    patternValue_ = value;
}

void PictureCanvas::SetZoom(int16_t zoom) {
    // A zoom out of range is ignored, not clamped. The upper limit here is the one for a directly
    // chosen zoom; ZoomIn steps up to kMostZoom instead.
    if (zoom < kLeastZoom || zoom > kMostChosenZoom) return;
    zoom_ = zoom;
    PlacePicture();
    InvalidateAll(Redraw::Later);
}

void PictureCanvas::ZoomIn() {
    if (zoom_ < kMostZoom) ++zoom_;
    PlacePicture();
    InvalidateAll(Redraw::Later);
}

void PictureCanvas::ZoomOut() {
    if (zoom_ > kLeastZoom) --zoom_;
    PlacePicture();
    InvalidateAll(Redraw::Later);
}

void PictureCanvas::SetGridMode(int16_t mode) {
    gridMode_ = mode;
    InvalidateAll(Redraw::Later);
}

// --- Geometry

// A picture smaller than the pane is centred in it; a larger one scrolls.
void PictureCanvas::PlacePicture() {
    const int32_t width = document_ != nullptr ? document_->GetWidth() * zoom_ : 0;
    const int32_t height = document_ != nullptr ? document_->GetHeight() * zoom_ : 0;
    // Remembers the size this layout was made for, so that Draw can tell when the pane has changed
    // since.
    placedWidth_ = GetWidth();
    placedHeight_ = GetHeight();
    // A picture 100 wide at zoom 2 takes 200; in a pane 300 wide the offset is 150 - 100 = 50. A
    // picture at least as wide as the pane starts at 0.
    offsetH_ = width < GetWidth() ? GetWidth() / 2 - width / 2 : 0;
    offsetV_ = height < GetHeight() ? GetHeight() / 2 - height / 2 : 0;
    // The content is never smaller than the pane, so the margins around a centred picture belong
    // to it.
    SetContentSize(std::max(width, GetWidth()), std::max(height, GetHeight()), TellScroller::Yes);
    // When the picture fits, a scroll position left from a larger zoom or a smaller pane would
    // push it out of place, so it goes back to the origin.
    if (width <= GetWidth() && height <= GetHeight() && (GetScrollH() != 0 || GetScrollV() != 0)) {
        ScrollTo(0, 0, TellScroller::No);
    }
}

void PictureCanvas::ResizeTo(int32_t width, int32_t height) {
    // The base class goes first, because PlacePicture reads the new size through GetWidth and
    // GetHeight.
    ScrollPane::ResizeTo(width, height);
    PlacePicture();
}

// Rounds down where plain division rounds towards zero. At zoom 4, a point 1 left of the picture
// gives -((1 + 3) / 4) = -1, which callers see as outside; plain division would give 0, the first
// column.
PicturePoint PictureCanvas::PaneToPicture(int32_t h, int32_t v) const {
    const auto floorDivide = [](int32_t a, int32_t b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    };
    return {floorDivide(h - offsetH_, zoom_), floorDivide(v - offsetV_, zoom_)};
}

// The reverse conversion: at zoom 3 with an offset of 20, a left edge of 10 lands at 50. Sizes are
// scaled but not offset.
RectShape PictureCanvas::PictureToPane(const RectShape& rect) const {
    return RectShape(rect.GetLeft() * zoom_ + offsetH_, rect.GetTop() * zoom_ + offsetV_,
                     rect.GetWidth() * zoom_, rect.GetHeight() * zoom_);
}

// --- Drawing

void PictureCanvas::DrawPicture(GdiPort& port, const RectShape& area) {
    if (document_ == nullptr) return;
    const RectShape picture = WholeOf(document_->GetWidth(), document_->GetHeight());
    const RectShape onPane = PictureToPane(picture);
    port.SaveClip(ClipSuppression::None);
    // Narrows the clip already in force instead of replacing it; RestoreClip below must pair with
    // SaveClip on each way out.
    port.ClipToRect(area, ClipMode::Intersect);
    // While editing, the work image holds the changes; before that, only the source can be drawn.
    if (document_->IsEditing()) {
        document_->DrawWorkTo(picture, port, onPane, kCopyPixels);
    } else {
        document_->DrawSourceTo(port, onPane);
    }
    if (gridMode_ != 0) DrawGrid(port);
    port.RestoreClip();
}

void PictureCanvas::Draw(GdiPort& port) {
    // The layout of the palette may have sized the pane without telling it.
    if (GetWidth() != placedWidth_ || GetHeight() != placedHeight_) PlacePicture();
    port.SetBackRole(kBackgroundRole);
    // Covers the larger of content and pane, so no old pixels stay around a small picture.
    port.EraseArea(0, 0, std::max(GetContentWidth(), GetWidth()),
                   std::max(GetContentHeight(), GetHeight()));
    if (document_ == nullptr) return;
    RectShape frame = PictureToPane(WholeOf(document_->GetWidth(), document_->GetHeight()));
    // Grows the rectangle by one so the frame lies just outside the picture. The inset after
    // FrameRect undoes this, so the picture is clipped to its exact area.
    frame.Inset(-1, -1);
    port.SetPenRole(kFrameRole);
    port.SetPenWidth(1);
    port.FrameRect(frame);
    frame.Inset(1, 1);
    DrawPicture(port, frame);
}

// Lines between the pixels, from zoom 3 on.
void PictureCanvas::DrawGrid(GdiPort& port) const {
    if (zoom_ < kLeastGridZoom || document_ == nullptr) return;
    const int32_t width = document_->GetWidth() * zoom_;
    const int32_t height = document_->GetHeight() * zoom_;
    port.SetPenRole(kBackgroundRole);
    port.SetPenWidth(1);
    // Starts at the first inner boundary: 4 rows at zoom 3 make 12 high, with lines at 3, 6 and 9
    // and none on the outer edges.
    for (int32_t v = zoom_; v < height; v += zoom_) {
        port.FillArea(offsetH_, offsetV_ + v, width - 1, 1);
    }
    for (int32_t h = zoom_; h < width; h += zoom_) {
        port.FillArea(offsetH_ + h, offsetV_, 1, height - 1);
    }
    // Puts back the pen role that Draw had set.
    port.SetPenRole(kFrameRole);
}

void PictureCanvas::RefreshPicture(const RectShape& area) {
    RectShape onPane = PictureToPane(area);
    // One pixel more on each side takes in the frame drawn around the picture.
    onPane.Inset(-1, -1);
    InvalidateArea(onPane.GetLeft(), onPane.GetTop(), onPane.GetWidth(), onPane.GetHeight(),
                   Redraw::Now);
}

void PictureCanvas::Redraw(Redrawing redrawing) {
    if (document_ == nullptr) return;
    // The deferred way marks the whole pane; the immediate way below repaints just the picture and
    // its frame.
    if (redrawing == Redrawing::Invalidate) return InvalidateAll(Redraw::Later);
    RefreshPicture(WholeOf(document_->GetWidth(), document_->GetHeight()));
}

// --- Editing

EditReadiness PictureCanvas::PrepareEdit() {
    if (document_ == nullptr || document_->IsReadOnly()) return EditReadiness::Refused;
    if (document_->IsEditing()) return EditReadiness::Ready;
    // Starts as yes, so editing goes ahead if no parent answers the message.
    int32_t mayEdit = 1;
    Tell(picture_message::kMayEdit, reinterpret_cast<MessageData>(&mayEdit));
    if (mayEdit == 0) return editState_;
    // Noted before BeginEdit, since the return value at the end depends on how things stood at the
    // start.
    const bool asked = !document_->IsAccepted();
    // Without the bridge or the resources the question cannot be put, and the conversion goes
    // ahead unasked.
    if (asked && TheBridge != nullptr && ApplicationResources != nullptr &&
        !TheBridge->ConfirmResourceText(*ApplicationResources, kEditorMessages, kConvertQuestion)) {
        Tell(picture_message::kConversionDeclined);
        return EditReadiness::Refused;
    }
    if (!document_->BeginEdit()) return editState_ = EditReadiness::Refused;
    editState_ = EditReadiness::Ready;
    Tell(picture_message::kConverted);
    InvalidateAll(Redraw::Later);
    // JustConverted tells the caller that a question may have come between the user's action and
    // now. Click stops there, so the click that led to the conversion does not paint; Paste, Clear
    // and SelectAll stop only on Refused.
    return asked ? EditReadiness::JustConverted : EditReadiness::Ready;
}

void PictureCanvas::Click(const PanePoint& point) {
    if (document_ == nullptr || playing_) return;
    if (!IsFocused()) RequestFocus();
    // Comes before PrepareEdit, so zooming neither converts the picture nor needs one that can be
    // edited.
    if (tool_ == PaintTool::Zoom) return ZoomIn();
    if (PrepareEdit() != EditReadiness::Ready) return;
    const PicturePoint picture = PaneToPicture(point.GetH(), point.GetV());
    // Tried before the general selection case, which would otherwise start dragging the box
    // instead of opening its text.
    if (tool_ == PaintTool::TextBox && EditTextAt(picture)) return;
    if (document_->GetSelection() != nullptr) return ClickSelection(point, picture);
    RunTool(picture);
    // RunTool may just have made a text box under the click; if it did, its text is asked for at
    // once.
    if (tool_ == PaintTool::TextBox) EditTextAt(picture);
}

// A text box that is made, or clicked with the text tool, asks for its text.
bool PictureCanvas::EditTextAt(PicturePoint picture) {
    // The cast gives null both when there is no selection and when the selection is of another
    // kind.
    auto* box = dynamic_cast<TextTool*>(document_->GetSelection());
    if (box == nullptr || !box->HitTest(picture.h, picture.v)) return false;
    // Passes the address of the text, so the parent can change it in place before the redraw
    // below.
    Tell(picture_message::kEditText, reinterpret_cast<MessageData>(&box->Text()));
    modified_ = true;
    Redraw(Redrawing::Now);
    return true;
}

// Needs a selection to exist; Click has checked that.
void PictureCanvas::ClickSelection(const PanePoint& point, PicturePoint picture) {
    PictureTool& selection = *document_->GetSelection();
    const SelectionHit hit = selection.HitTestHandles(picture.h, picture.v);
    if (hit == SelectionHit::Outside) {
        // A click outside only drops the selection; the current tool does not start until the next
        // click.
        document_->DropSelection(PictureEditDocument::AfterDrop::Delete);
        modified_ = true;
        return Redraw(Redrawing::Now);
    }
    const HeldKeys keys = KeysHeldNow();
    // Stamps before the drag starts, while the selection is still at its old place.
    if (keys.alt && keys.shift) selection.Stamp();
    // The frame stays hidden while the tracker runs and must be switched on again afterwards, or
    // the selection would be left without one.
    selection.SetFrameShown(false);
    SelectionTracker tracker(*this, selection, point.GetH(), point.GetV());
    tracker.RunLoop();
    selection.SetFrameShown(true);
    modified_ = true;
    Redraw(Redrawing::Now);
}

// One action of the tool: the undo point, the stroke, and for the selection tools the selection.
void PictureCanvas::RunTool(PicturePoint point) {
    // Settles the earlier work first, so a later Revert takes back this action alone.
    document_->Commit();
    const HeldKeys keys = KeysHeldNow();
    // Alt changes the tool for this one action; tool_ keeps its value.
    const PaintTool tool = keys.alt ? ToolUnderAlt(tool_) : tool_;
    // PaneToPicture also returns places outside the picture. Such a click paints nothing, though
    // the commit before and the message after still happen.
    const bool inside = point.h >= 0 && point.v >= 0 && point.h < document_->GetWidth() &&
                        point.v < document_->GetHeight();
    if (inside && tool == PaintTool::PaintBucket) {
        FillAt(*document_, point, settings_.background);
        modified_ = true;
        Redraw(Redrawing::Now);
    } else if (inside) {
        // The tracker takes pane coordinates, so the point is scaled back to the corner of its
        // pixel: at zoom 4 and offset 10, a click at 17 is in pixel 1, and the stroke starts at
        // 14.
        PaintTracker tracker(*this, tool, point.h * zoom_ + offsetH_, point.v * zoom_ + offsetV_);
        tracker.RunLoop();
        modified_ = true;
        // Must wait for the end of the tracker's loop, since the selection is made from the
        // finished stroke, if there is one.
        if (tracker.Stroke() != nullptr) MakeSelectionFromBand(*document_, *tracker.Stroke());
        Redraw(Redrawing::Now);
    }
    Tell(picture_message::kPictureChanged);
}

bool PictureCanvas::HandleKey(const KeyEvent& key) {
    PictureTool* selection = document_ != nullptr ? document_->GetSelection() : nullptr;
    // The keys below act on a selection; without one the pane handles them.
    if (selection == nullptr) return ScrollPane::HandleKey(key);
    RectShape bounds = selection->GetBounds();
    const auto nudge = [&](int32_t dh, int32_t dv) {
        bounds.OffsetBy(dh, dv);
        // A step that would cross the picture's edge is dropped whole: in a picture 100 wide, a
        // selection whose right side is at 100 does not move right.
        if (bounds.GetLeft() < 0 || bounds.GetTop() < 0 ||
            bounds.GetRight() > document_->GetWidth() ||
            bounds.GetBottom() > document_->GetHeight()) {
            return;
        }
        selection->BeginMove();
        selection->SetBounds(bounds);
    };
    switch (key.GetKey()) {
        case extended_char::kLeft: nudge(-1, 0); break;
        case extended_char::kRight: nudge(1, 0); break;
        case extended_char::kUp: nudge(0, -1); break;
        case extended_char::kDown: nudge(0, 1); break;
        case extended_char::kDelete: selection->Clear(); break;
        case extended_char::kEnter:
        case extended_char::kReturn:
            // With Shift the selection is stamped and stays selected; without it the selection is
            // dropped.
            if ((key.GetModifiers() & key_modifier::kShift) != 0) {
                selection->Stamp();
            } else {
                document_->DropSelection(PictureEditDocument::AfterDrop::Delete);
            }
            break;
        default: return false;
    }
    modified_ = true;
    Redraw(Redrawing::Now);
    return true;
}

void PictureCanvas::OnGainFocus() {
    Tell(picture_message::kHasFocus, reinterpret_cast<MessageData>(this));
    ScrollPane::OnGainFocus();
}

// --- The Edit commands

uint32_t PictureCanvas::GetCommandStatus() const {
    // Numbers the bits from kUndo, so each command used here must lie from kUndo to 31 above it.
    const auto bit = [](int32_t command) { return 1u << (command - CommandTable::kUndo); };
    if (document_ == nullptr || document_->IsReadOnly() || playing_) return 0;
    // Offered before editing has begun, because Paste and SelectAll call PrepareEdit themselves;
    // Undo needs an edit already under way.
    uint32_t status = bit(CommandTable::kPaste) | bit(CommandTable::kSelectAll);
    if (document_->IsEditing()) status |= bit(CommandTable::kUndo);
    if (document_->GetSelection() != nullptr) {
        status |= bit(CommandTable::kCut) | bit(CommandTable::kCopy) | bit(CommandTable::kClear);
    }
    return status;
}

void PictureCanvas::Undo() {
    if (document_ == nullptr) return;
    PictureTool* selection = document_->GetSelection();
    // With a marquee tool the selection undoes its own last step first. If it answers Lift, the
    // selection itself is removed with Revert; in the other cases the whole document goes back.
    if (IsMarquee(tool_) && selection != nullptr && document_->GetStorePort() != nullptr) {
        if (selection->Undo(*document_->GetStorePort()) == SelectionUndo::Lift) {
            document_->DeleteSelection(PictureEditDocument::AfterDelete::Revert);
        }
    } else {
        document_->Revert();
    }
    Redraw(Redrawing::Now);
}

void PictureCanvas::Copy() {
    PictureTool* selection = document_ != nullptr ? document_->GetSelection() : nullptr;
    if (selection != nullptr && TheClipboard != nullptr) selection->CopyToClipboard(*TheClipboard);
}

// A lifted selection leaves its hole.
void PictureCanvas::Cut() {
    if (document_ == nullptr || document_->GetSelection() == nullptr) return;
    // The copy has to come first, as the selection is gone after DeleteSelection.
    Copy();
    document_->DeleteSelection(PictureEditDocument::AfterDelete::Revert);
    modified_ = true;
    Redraw(Redrawing::Now);
}

void PictureCanvas::Paste() {
    // PrepareEdit refuses a null document, so the second test can use document_. An existing
    // selection blocks the paste.
    if (PrepareEdit() == EditReadiness::Refused || document_->GetSelection() != nullptr) return;
    const ByteVector picture = ClipboardBytes(kPictType);
    if (picture.empty()) return;
    std::unique_ptr<PictureTool> pasted =
        SelectionFromClipboard(picture, ClipboardBytes(kShapeInfoType));
    if (pasted == nullptr) return;
    // Comes after the checks, so a paste that finds nothing usable leaves the undo point where it
    // was.
    document_->Commit();
    // The first four bytes of the shape data, in native byte order, name the kind of selection;
    // shorter data counts as a rectangle.
    const FourCharCode kind = pasted->ShapeInfo().size() >= 4
                                  ? ByteReader(pasted->ShapeInfo(), kNativeOrder).U32()
                                  : kRectSelection;
    // Switches to the tool that fits the pasted outline; regions and polygons share the lasso.
    tool_ = kind == kRegionSelection || kind == kPolygonSelection ? PaintTool::Lasso
            : kind == kOvalSelection                              ? PaintTool::OvalMarquee
                                                                  : PaintTool::RectangleMarquee;
    SetCursorId(ToolCursor());
    document_->SetSelection(std::move(pasted));
    modified_ = true;
    Redraw(Redrawing::Now);
}

void PictureCanvas::Clear() {
    if (document_ == nullptr) return;
    if (PictureTool* selection = document_->GetSelection()) {
        selection->Clear();
    } else {
        // Without a selection the whole picture is erased, so this way must prepare the edit and
        // commit first.
        if (PrepareEdit() == EditReadiness::Refused || document_->GetWorkPort() == nullptr) return;
        document_->Commit();
        ErasePort(*document_->GetWorkPort(),
                  WholeOf(document_->GetWidth(), document_->GetHeight()));
    }
    modified_ = true;
    Redraw(Redrawing::Now);
}

void PictureCanvas::SelectAll() {
    // The order of the tests matters: an existing selection ends the call before PrepareEdit can
    // put its question.
    if (document_ == nullptr || document_->GetSelection() != nullptr ||
        PrepareEdit() == EditReadiness::Refused || document_->GetWorkPort() == nullptr) {
        return;
    }
    document_->Commit();
    document_->SetSelection(std::make_unique<RectTool>(
        *document_->GetWorkPort(), WholeOf(document_->GetWidth(), document_->GetHeight())));
    tool_ = PaintTool::RectangleMarquee;
    Redraw(Redrawing::Now);
}

void PictureCanvas::FillSelection() {
    PictureTool* selection = document_ != nullptr ? document_->GetSelection() : nullptr;
    if (selection == nullptr) return;
    selection->Fill(settings_.foreground, settings_.background, settings_.pattern);
    modified_ = true;
    Redraw(Redrawing::Now);
}

// --- Idle, mouse and cursor

void PictureCanvas::StartPlaying() {
    // A second start must not get past this, or it would save a cell reached by playing as the one
    // to return to.
    if (document_ == nullptr || playing_ || !document_->IsMatrixDefined()) return;
    playing_ = true;
    document_->GetCell(savedColumn_, savedRow_);
}

void PictureCanvas::StopPlaying() {
    if (!playing_) return;
    playing_ = false;
    // Goes back to the cell that was shown when playing began.
    if (document_ != nullptr) document_->SelectCell(savedColumn_, savedRow_);
    Redraw(Redrawing::Now);
}

void PictureCanvas::UpdateContents(int32_t) {
    if (toolbox::TickCount() - lastIdleTick_ < kIdleTicks || document_ == nullptr) return;
    lastIdleTick_ = toolbox::TickCount();
    // Playing has priority: the selection is not animated while the cells change.
    if (playing_) {
        document_->NextCellWrapping();
        Redraw(Redrawing::Now);
        return;
    }
    PictureTool* selection = document_->GetSelection();
    if (selection == nullptr) return;
    document_->AnimateSelection();
    RectShape frame = selection->GetBounds();
    // The margin is in picture pixels and grows with the zoom: 4 becomes 8 pane pixels at zoom 2.
    // It takes in what is drawn just outside the bounds.
    frame.Inset(-4, -4);
    RefreshPicture(frame);
}

int32_t PictureCanvas::GetCursorAt(const PanePoint& point) const {
    if (document_ == nullptr) return picture_cursor::kArrow;
    const PicturePoint picture = PaneToPicture(point.GetH(), point.GetV());
    if (picture.h < 0 || picture.v < 0 || picture.h >= document_->GetWidth() ||
        picture.v >= document_->GetHeight()) {
        return picture_cursor::kArrow;
    }
    // Tested before read-only, since a read-only picture can still be zoomed.
    if (tool_ == PaintTool::Zoom) {
        return KeysHeldNow().control ? picture_cursor::kZoomOut : picture_cursor::kZoomIn;
    }
    if (document_->IsReadOnly()) return picture_cursor::kReadOnly;
    if (const PictureTool* selection = document_->GetSelection()) {
        switch (selection->HitTestHandles(picture.h, picture.v)) {
            case SelectionHit::Outside: return picture_cursor::kArrow;
            case SelectionHit::Inside: return picture_cursor::kOverSelection;
            case SelectionHit::TopLeft:
            case SelectionHit::BottomRight: return picture_cursor::kDiagonalHandle;
            // The two corners not named above, top right and bottom left.
            default: return picture_cursor::kAntiDiagonalHandle;
        }
    }
    if (KeysHeldNow().alt) return picture_cursor::kEyedropper;
    return ToolCursor();
}

// The place is shown while the pointer is over the picture.
void PictureCanvas::MouseMoved(const PanePoint& point) {
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(GetCursorAt(point));
    std::optional<PicturePoint> position;
    if (document_ != nullptr) {
        const PicturePoint at = PaneToPicture(point.GetH(), point.GetV());
        // The far edges are excluded: a picture 100 wide shows places 0 to 99, and elsewhere the
        // item is emptied.
        if (at.h >= 0 && at.h < document_->GetWidth() && at.v >= 0 &&
            at.v < document_->GetHeight()) {
            position = at;
        }
    }
    SetStatusText(picture_command::kPositionStatus, position);
}

void PictureCanvas::MouseExited(const PanePoint&) {
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(picture_cursor::kArrow);
    // Clears the band as well as the position, since neither applies once the pointer has left.
    SetStatus(std::nullopt, std::nullopt);
}

}  // namespace kz
