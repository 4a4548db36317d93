/*
 * Turns mouse presses inside form objects into changes of their values, polling the mouse until
 * the button goes up. TrackPictureClick sorts a press on a picture into a plain click, a drag or a
 * double click; the drag and the mode chooser both finish in StorePictureSuffix, which marks the
 * object and its table as changed. Offsets and mode live in the last bytes of the picture's own
 * handle, so a drag step rewrites those bytes and draws the object from them. The window's
 * pictureClickTime carries the time of the last press from one call to the next. TrackScaleObject
 * stands apart: it turns a point into a fraction, the fraction into a value, and the value into
 * the object's variable.
 */
#include "forms/runtime/events/picture_tracking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "editors/process_hooks.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/events/edit_menu.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/scale_format.h"
#include "language/formats/number_formats.h"
#include "platform/byte_io.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/events/process_events.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {

namespace {

// Angles of a dial's travel, in degrees: it sweeps a half turn.
constexpr int kHalfTurn = 180;
constexpr int kThreeQuarterTurn = 270;

// Only a picture shown at its own size from the top left corner can be moved in its frame.
// The mouse must move further than this before a press becomes a drag.
constexpr int kDragThreshold = 2;
constexpr int16_t kDragCursor = 803;
// Options above this run the object's method at every step of a drag.
constexpr int16_t kMethodAtEveryStep = 31;

// The chooser: 8 cells of 75 x 60 pixels, 4 to a row, over a 300 x 120 window.
constexpr int kChooserCellWidth = 75;
constexpr int kChooserCellHeight = 60;
constexpr int kChooserColumns = 4;
constexpr int kChooserModes = 8;
// Top, left, bottom, right: 180 - 60 holds two rows of 60 and 400 - 100 four columns of 75, so the
// eight cells fill the content exactly. A change of cell size or count has to change this
// rectangle too.
constexpr Rect kChooserBounds{60, 100, 180, 400};
constexpr int16_t kChooserTitleList = 15;
constexpr int kChooserTitleItem = 4;
constexpr int16_t kPlainDialogFrame = 5;

// The trailer packs both offsets into its first value, vertical in the high half. The casts to 16
// bits bring the signs back: 0xFFFE0005 gives vertical -2 and horizontal 5. Nothing is answered
// when the picture has no readable trailer.
std::optional<PictureSuffix> ReadSuffix(Handle picture) {
    const std::optional<PictureTrailer> trailer = ReadPictureTrailer(picture);
    if (!trailer) return std::nullopt;
    return PictureSuffix{
        .vertical = static_cast<int16_t>(trailer->first >> 16),
        .horizontal = static_cast<int16_t>(trailer->first & 0xFFFF),
        .mode = static_cast<int16_t>(trailer->second),
    };
}

// Kinds other than fields and active objects answer 0, which differs from the draggable code, so
// TrackPictureClick handles them as pictures that stay put.
int PictureCodeOf(Handle object) {
    const FormObject& shown = ObjectOf(object);
    if (shown.kind == FormObjectKind::Field) {
        return PictureDisplayCode(ObjectAs<FieldObject>(object).format.View());
    }
    if (shown.kind == FormObjectKind::Active) {
        return PictureDisplayCode(ObjectAs<ActiveObject>(object).format.View());
    }
    return 0;
}

Point MouseNow() {
    return toolbox::GetMouse();
}

// Either axis is enough, and the distance itself does not count: with 2, a move of 2 across and 2
// down is still a click, and 3 on one axis is a drag.
bool MovedFurtherThan(Point from, Point to, int distance) {
    return std::abs(to.h - from.h) > distance || std::abs(to.v - from.v) > distance;
}

// Anything that is not a field is read as an active object. The drag gets here only after
// PictureCodeOf has found the draggable code, which it can only do for these two kinds.
LookDrawer LookOf(Handle object) {
    const FormObject& shown = ObjectOf(object);
    if (shown.kind == FormObjectKind::Field) return ObjectAs<FieldObject>(object).lookDrawer;
    return ObjectAs<ActiveObject>(object).lookDrawer;
}

void DrawObjectAgain(const PictureClick& click, const FormWindow& window) {
    // The background comes first because the moved picture uncovers parts of the frame where its
    // earlier position would otherwise stay visible.
    PaintLookBackground(click.rect, LookOf(click.object));
    if (ObjectOf(click.object).kind == FormObjectKind::Field) {
        DrawFieldObject(
            ObjectAs<FieldObject>(click.object), click.fields, click.record,
            FieldDrawing::WithValue,
            window.entryObject == click.object ? EntryFocus::OnField : EntryFocus::Elsewhere);
    } else {
        DrawActiveObject(click.object, window.entryObject, ExternalAreas::Drawn);
    }
}

// The picture the object shows now. The chooser yields, and meanwhile a process may have replaced
// the clicked picture, freeing it, or loaded another record.
Handle PictureShownBy(const PictureClick& click) {
    if (ObjectOf(click.object).kind == FormObjectKind::Field) {
        if (click.record == nullptr) return nullptr;
        return GetRecordFieldHandle(*click.record, ObjectAs<FieldObject>(click.object).field);
    }
    // A variable that has been given another type meanwhile answers null, which cannot match the
    // clicked picture, since TrackPictureClick has already turned null pictures away.
    const ValueCell& value = *ReadObjectVariable(ObjectAs<ActiveObject>(click.object)).value;
    return value.type == ValueType::Picture ? value.block.handle : nullptr;
}

// Moves the picture with the mouse until the button goes up. The mode word says "dragging" in the
// meantime, and gets its own value back at the end.
void DragPicture(const PictureClick& click, Point start, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (const Cursor* cursor = toolbox::GetCursor(kDragCursor)) toolbox::SetCursor(*cursor);
    // Limits every step to the part of the object inside the form area, as a picture moved in its
    // frame may reach beyond both.
    const ScopedClip clip(click.rect.Intersection(window.formArea));
    // Read without a test: TrackPictureClick starts a drag only when the suffix can be read.
    PictureSuffix suffix = *ReadSuffix(click.picture);
    const int16_t mode = suffix.mode;
    suffix.mode = kDraggingPictureMode;
    WritePictureSuffix(click.picture, suffix);

    BeginOffscreenNestRect(click.rect);
    // Counting from the press, not from the point where the threshold was passed, keeps the first
    // few pixels of movement in the offset.
    Point last = start;
    while (toolbox::IsButtonDown()) {
        const Point now = MouseNow();
        if (now == last) continue;
        // Adds only the movement since the last step: offset 10 with the mouse going from 50 to 47
        // becomes 7. That is why last must be brought up to date after both sums and not before.
        suffix.vertical = static_cast<int16_t>(suffix.vertical + now.v - last.v);
        suffix.horizontal = static_cast<int16_t>(suffix.horizontal + now.h - last.h);
        last = now;
        WritePictureSuffix(click.picture, suffix);
        DrawObjectAgain(click, window);
        // The user follows the drag on the screen, so each step is shown at once.
        if (GetOffscreenWorld() != nullptr) CopyOffscreenRect(click.rect, click.rect);
    }
    AbandonOffscreenNest();
    toolbox::SetArrowCursor();
    // Reads the suffix again, so the offsets of the last step stay and only the mode is replaced.
    // Without this call the picture would keep the dragging mode.
    StorePictureSuffix(click, mode, context);
}

void DrawChooserCell(int cell, bool current) {
    // Cells run left to right, then down: cell 5 is column 1, row 1, so its corner is at 75 across
    // and 60 down. ChoosePictureFormat reverses this sum for a click, and the two must agree.
    const int left = (cell % kChooserColumns) * kChooserCellWidth;
    const int top = (cell / kChooserColumns) * kChooserCellHeight;
    const ScopedPen pen;
    // The sample is painted with the pen, so it needs a pattern mode. The sum relies on the eight
    // pattern modes following PatternCopy in the same order as the mode numbers 0 to 7.
    toolbox::SetPenMode(
        static_cast<TransferMode>(static_cast<int>(TransferMode::PatternCopy) + cell));
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::PaintRect(Rect(top + 5, left + 10, top + 50, left + 60));
    toolbox::SetPenPattern(kBlackPattern);
    toolbox::PaintOval(Rect(top + 30, left + 15, top + 55, left + 40));
    toolbox::PaintOval(Rect(top + 30, left + 45, top + 55, left + 70));
    // The frame must be drawn with a plain pen; in the cell's own mode it could come out
    // differently from cell to cell.
    toolbox::ResetPen();
    const Rect frame(top, left, top + kChooserCellHeight, left + kChooserCellWidth);
    if (current) {
        const ScopedColors blue(RGBColor::From(0x0000FF), kWhiteColor);
        toolbox::SetPenSize(2, 2);
        toolbox::FrameRect(frame);
    } else {
        toolbox::FrameRect(frame);
    }
}

void DrawChooser(WindowPtr chooser, int16_t mode) {
    const ScopedPort port(chooser);
    toolbox::EraseRect(chooser->portRect);
    // A mode outside 0 to 7 matches no cell, and the chooser then shows none as current.
    for (int cell = 0; cell < kChooserModes; ++cell) DrawChooserCell(cell, cell == mode);
}

// The variable's new value for a position along the scale.
double ScaleValue(const ScaleFormat& format, double fraction) {
    // A straight line between the two ends, then the nearest multiple of the step. From 0 to 100
    // with step 30, fraction 0.5 gives 50, then 50 / 30 rounds to 2 and the value is 60. A step of
    // 0 leaves the value as it is.
    double value = format.minimum + (format.maximum - format.minimum) * fraction;
    // The format's fourth number is the step that values snap to.
    if (format.marks > 0) value = std::round(value / format.marks) * format.marks;
    // Needed for two cases: a mouse beyond the end of a bar gives a fraction over 1, and rounding
    // can pass the end, as with maximum 100 and step 60, where 100 snaps to 120.
    return std::min(value, format.maximum);
}

// A longint or eight-byte variable keeps its kind; any other becomes a real.
void SetScaleVariable(const ActiveObject& scale, double value) {
    const ObjectVariable variable = ReadObjectVariable(scale);
    const ValueType type = variable.value->type;
    if (type == ValueType::Longint || type == ValueType::EightByte) {
        // Starting from a copy of the present value keeps its type, and only the number inside is
        // replaced, rounded to a whole one.
        OwnedValue stored = OwnedValue::CopyOf(*variable.value);
        SetValueCellLong(*stored, static_cast<int32_t>(std::lround(value)));
        WriteObjectVariable(scale, std::move(stored));
    } else {
        WriteObjectVariable(scale, OwnedValue::OfReal(value));
    }
}

}  // namespace

bool WritePictureSuffix(Handle picture, const PictureSuffix& suffix) {
    const int32_t size = toolbox::GetHandleSize(picture);
    if (picture == nullptr || *picture == nullptr ||
        size < static_cast<int32_t>(kPictureSuffixSize)) {
        return false;
    }
    ByteWriter out(ByteOrder::Big);
    out.I16(suffix.vertical);
    out.I16(suffix.horizontal);
    out.I16(suffix.mode);
    // Overwrites the end of the block without resizing it: a picture of 1000 bytes gets new bytes
    // 994 to 999. The size test above keeps this start from falling before the block.
    std::memcpy(*picture + size - kPictureSuffixSize, out.View().data(), kPictureSuffixSize);
    return true;
}

void TrackPictureClick(const PictureClick& click, FormEventContext& context) {
    FormWindow& window = *context.window;
    const uint32_t when = context.event.when;
    // A picture too short to hold its suffix is shown but never moved. A double click on a
    // picture field that is not moved edits its picture.
    if (click.picture == nullptr || PictureCodeOf(click.object) != kDraggablePictureCode ||
        !ReadSuffix(click.picture)) {
        toolbox::InvalidateRect(click.rect);
        const bool second = when - window.pictureClickTime < toolbox::GetDoubleClickTime();
        // A second press clears the time, so that a quick third one starts a new count instead of
        // being taken for another double click.
        window.pictureClickTime = second ? 0 : when;
        // Only a picture field brings a field array; a double click on a variable's picture ends
        // with the invalidated rectangle.
        if (second && click.fields != nullptr) EditEntryPicture(context);
        return;
    }
    // Tested before the button is polled, so the second press opens the chooser at once and never
    // begins a drag.
    if (when - window.pictureClickTime < toolbox::GetDoubleClickTime()) {
        int16_t mode = ReadSuffix(click.picture)->mode;
        // Cancelling and picking the current mode both answer false, and the record is then not
        // marked as modified.
        if (!ChoosePictureFormat(mode, context)) return;
        // A picture that went while the chooser was up takes no mode; its window, if open, shows
        // what replaced it.
        if (!IsLiveFormWindow(context.window)) return;
        if (PictureShownBy(click) != click.picture) {
            toolbox::InvalidateRect(click.rect);
            return;
        }
        StorePictureSuffix(click, mode, context);
        return;
    }
    window.pictureClickTime = when;
    // The event gives screen coordinates while GetMouse answers in those of the current port; the
    // two can be compared only after this conversion.
    const Point start = toolbox::GlobalToLocal(context.event.where);
    // Ends in one of two ways: the button goes up and nothing has changed, or the mouse passes the
    // threshold and the drag begins.
    while (true) {
        if (!toolbox::IsButtonDown()) return;
        if (MovedFurtherThan(start, MouseNow(), kDragThreshold)) break;
    }
    DragPicture(click, start, context);
}

void StorePictureSuffix(const PictureClick& click, int16_t mode, FormEventContext& context) {
    if (std::optional<PictureSuffix> suffix = ReadSuffix(click.picture)) {
        suffix->mode = mode;
        WritePictureSuffix(click.picture, *suffix);
    }
    toolbox::InvalidateRect(click.rect);
    FormWindow& window = *context.window;
    window.objectEdited = true;
    ObjectOf(click.object).changed = 1;
    // A variable belongs to no table, so marking the object and the window is all there is to do.
    if (click.fields == nullptr) return;
    // A field array without a table number of its own falls back on the window's table.
    const TableNumber table =
        click.fields->tableNumber != 0 ? click.fields->tableNumber : window.tableNumber;
    if (table > 0) TableStateOf(table).modified = true;
}

bool ChoosePictureFormat(int16_t& mode, FormEventContext& context) {
    Rect bounds = kChooserBounds;
    // Makes room for the tool bar: the top goes from 60 to 90 and the bottom from 180 to 210.
    if (ToolBarWindow != nullptr) bounds = bounds.Moved(0, 30);
    const PString255 title = toolbox::GetIndexedString({kChooserTitleList}, kChooserTitleItem);
    WindowPtr chooser =
        NewWindowOnScreen(nullptr, bounds, title, true, kPlainDialogFrame, kInFrontOfAll, true, 0);
    if (chooser == nullptr) return false;
    // Stays -1 when the window is closed by its close box or pressed outside the cells, and the
    // test at the end then answers false.
    int16_t chosen = -1;
    bool done = false;
    // Runs the chooser as a modal window by hand. Updates are answered for the chooser alone and
    // presses in other windows are dropped, so only a press in its content or its close box ends
    // the loop.
    while (!done) {
        EventRecord event;
        if (!GetEventFiltered(kEveryEventUnfiltered, event)) continue;
        if (event.what == EventKind::Update && event.Window() == chooser) {
            toolbox::BeginUpdate(chooser);
            DrawChooser(chooser, mode);
            toolbox::EndUpdate(chooser);
        } else if (event.what == EventKind::MouseDown) {
            const WindowHit hit = toolbox::FindWindow(event.where);
            if (hit.window != chooser) continue;
            if (hit.part == WindowPart::Content) {
                const ScopedPort port(chooser);
                const Point local = toolbox::GlobalToLocal(event.where);
                // The reverse of the sum in DrawChooserCell: a press at 160 across and 70 down is
                // column 2, row 1, so 2 + 4 = cell 6.
                const int cell =
                    local.h / kChooserCellWidth + kChooserColumns * (local.v / kChooserCellHeight);
                if (cell >= 0 && cell < kChooserModes) chosen = static_cast<int16_t>(cell);
                done = true;
            } else if (hit.part == WindowPart::GoAway) {
                done = true;
            }
        }
    }
    toolbox::DisposeWindow(chooser);
    // Other processes may have run during the loop and closed the form's window, so it is asked
    // for again before it is brought forward and made the port.
    if (IsLiveFormWindow(context.window) && context.window->window != nullptr) {
        toolbox::SelectWindow(context.window->window);
        toolbox::SetPort(context.window->window);
    }
    if (chosen < 0 || chosen == mode) return false;
    mode = chosen;
    return true;
}

void TrackScaleObject(Handle object, Point mouse, FormEventContext& context) {
    FormWindow& window = *context.window;
    auto& scale = ObjectAs<ActiveObject>(object);
    const Rect rect = FormObjectRef(object, &window).GetWindowRect();
    const bool dial = scale.objectType == active_type::kDial;
    // A dial shows the upper half of a circle, so the whole circle is twice as high: top 10 and
    // bottom 60 give a bottom of 110, with the centre on the object's lower edge.
    const Rect circle{rect.top, rect.left, static_cast<int16_t>(2 * rect.bottom - rect.top),
                      rect.right};
    const ScaleFormat format = ParseScaleFormat(scale.format.View());
    // The object's font is made current before the inset for the label of the maximum is worked
    // out, and the text state goes back to what it was on return.
    const ScopedTextState text;
    toolbox::SetTextFont(scale.font);
    toolbox::SetTextSize(scale.size);
    toolbox::SetTextFace(scale.style);
    Rect bar = rect;
    ScaleLabelInset(bar, format.options,
                    PString31(FormatNumber(format.maximum, format.numberFormat.View())));
    // Taken from the whole rectangle, not from the bar, so that a wide label cannot turn the
    // direction round. The minimum length of 1 keeps the division in follow away from zero when
    // labels use up the room.
    const bool horizontal = rect.Width() > rect.Height();
    const int length = std::max(horizontal ? bar.Width() : bar.Height(), 1);

    const auto follow = [&](Point point) {
        double fraction = 0;
        if (dial) {
            // PointToAngle counts clockwise from the top. Adding 90 puts 0 at the left end of the
            // dial, 90 at the top and 180 at the right end, so straight up gives the fraction 0.5.
            int a = (toolbox::PointToAngle(circle, point) + 90) % 360;
            // The dial's lower quarters hold it at the nearer end of its half turn.
            if (a > kHalfTurn && a <= kThreeQuarterTurn) a = kHalfTurn;
            if (a > kThreeQuarterTurn) a = 0;
            fraction = a / static_cast<double>(kHalfTurn);
        } else {
            // Horizontal bars grow from the left, vertical ones from the bottom up: bottom 120,
            // length 100 and a mouse at 95 give 25, so 0.25. Positions before the start count as
            // 0, and those past the end are cut by ScaleValue.
            const int position =
                std::max(horizontal ? point.h - bar.left : bar.bottom - point.v, 0);
            fraction = static_cast<double>(position) / length;
        }
        // The variable is set before the object is drawn, so that the drawing shows the new value.
        SetScaleVariable(scale, ScaleValue(format, fraction));
        BeginOffscreenNestRect(rect);
        PaintLookBackground(rect, scale.lookDrawer);
        DrawActiveObject(object, window.entryObject, ExternalAreas::Drawn);
        EndOffscreenNest();
        if (format.options > kMethodAtEveryStep) {
            // The method must find the record's current values, and in a list the current user
            // set, so both are brought up to date before each run.
            SyncFormRecordValues(window.tableFields, window.record.get(), context);
            if (window.listMode) BuildUserSet(context);
            RunFormWindowEvent(window, scale.methodId, 0, 0, object, FormEvent::DataChange,
                               context);
        }
    };
    // The press itself already sets the value, so a click without any movement is enough.
    follow(mouse);
    Point last = mouse;
    while (toolbox::IsButtonDown()) {
        const Point now = MouseNow();
        if (now == last) continue;
        last = now;
        follow(now);
    }
}

}  // namespace kz
