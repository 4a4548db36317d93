/*
 * Shows and changes number variables as cells of a picture. For picture buttons and menus, the
 * object's format text gives the grid and flags, the variable gives the number, and a changed
 * number is written back as the same kind of value. A held button is polled in a loop until the
 * release, while idle animation moves one frame per call and keeps its last tick and mouse mark in
 * the object. The pop-up menu draws and tracks through a definition callback that reads
 * OpenPictureMenu, so that state must be filled before the menu opens. Cell grids leave drawing
 * and tracking to their look.
 */
#include "forms/drawing/picture_objects.h"

#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_cells.h"
#include "forms/form_process_state.h"
#include "foundation/window/drawing.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

using namespace active_type;

// The special frames sit at the end of the grid: the disabled frame is the last cell, and the
// rollover frame is the one before it, or the last when there is no disabled frame. With 6 cells
// and both flags, cell 6 is the disabled frame and cell 5 the rollover frame. A disabled object
// without such a frame shows its current cell dimmed.
void DrawPictureObject(ActiveObject& object, const Rect& rect, PictureFormatForm form) {
    const ObjectVariable variable = ReadObjectVariable(object);
    const int number = GetValueNumber(*variable.value);
    const PictureFormat format = ParsePictureFormat(object.format, form);
    const int last = format.CellCount();
    if (variable.disabled && format.Has(picture_flag::kDisabledFrame)) {
        DrawPictureCell(format, rect, last, CellDimming::None);
    } else if (format.Has(picture_flag::kRollover) && object.mouseInside == 1 &&
               !variable.disabled) {
        DrawPictureCell(format, rect, format.Has(picture_flag::kDisabledFrame) ? last - 1 : last,
                        CellDimming::None);
    } else {
        // A menu value of 0 names no cell, so no part of the picture appears, while a button's 0
        // is its first frame.
        const int cell = form == PictureFormatForm::Button ? number + 1 : number;
        DrawPictureCell(format, rect, cell,
                        variable.disabled ? CellDimming::Dimmed : CellDimming::None);
    }
    SetBlackOnWhite();
}

constexpr uint32_t kStepTicks = 8;
constexpr int16_t kFirstPictureMenuId = 2578;
// A button of two frames toggles between them; with more it steps through them.
constexpr int kToggleFrames = 2;

// Shows frame `frame` (from 0) of a held button over the look's background.
void ShowFrame(const ActiveObject& object, const PictureFormat& format, const Rect& rect,
               int frame) {
    // Without repainting the background, the previous frame would stay visible wherever a
    // transparent picture leaves pixels untouched.
    PaintLookBackground(rect, object.lookDrawer);
    DrawPictureCell(format, rect, frame + 1, CellDimming::None);
    SetBlackOnWhite();
}

// Works from `start`, the value at the click, when one press moves a single step, and from `shown`
// when the button goes on stepping. A two-frame button depends on `start` alone, so it neither
// flickers while held nor heeds the shift key.
int NextFrame(const PictureFormat& format, int frames, int start, int shown, int direction) {
    int next = 0;
    if (frames == kToggleFrames) {
        next = start == 0 ? 1 : 0;
    } else if (format.Has(picture_flag::kWrap)) {
        // The second remainder brings a negative result back into range: with 4 frames, stepping
        // back from 0 gives -1, then 3.
        next = ((shown + direction) % frames + frames) % frames;
    } else if (format.Has(picture_flag::kKeepStepping)) {
        next = shown + direction;
    } else {
        next = start + direction;
    }
    // Without wrap, stepping stops at the first or last frame. The caller must pass at least one
    // frame, or the bounds would cross.
    return std::clamp(next, 0, frames - 1);
}

// What the open picture menu shows: its format, the variable's cell and the one under the mouse.
struct PictureMenuState {
    PictureFormat format;
    int current = 0;
    int hilited = 0;
};
// A menu definition gets no argument for its own data, so the open menu's state lives here. There
// is room for one open picture menu at a time.
PictureMenuState OpenPictureMenu;

// Differs from 0, which stands for a mouse outside the picture, so the first Choose after a Draw
// counts as a change even when no cell is hit.
constexpr int kNoCell = 32767;

Rect PictureArea(const Rect& menuRect, const PictureFormat& format) {
    const Rect frame = PictureFrame(format.picture);
    const int top = menuRect.top + format.verticalMargin;
    const int left = menuRect.left + format.horizontalMargin;
    return {top, left, top + frame.Height(), left + frame.Width()};
}

void DrawPictureMenu(const Rect& menuRect) {
    const PictureMenuState& state = OpenPictureMenu;
    const ScopedPen pen;
    const ScopedColors colours(kBlackColor, kWhiteColor);
    // The whole menu is redrawn on each change of highlight, which removes the old rings without
    // any record of what lay beneath them.
    toolbox::EraseRect(menuRect);
    const Rect area = PictureArea(menuRect, state.format);
    DrawPictureInRect(state.format.picture, area);
    const Rect picture = area.Moved(-area.left, -area.top);
    Rect cell;
    // The current cell gets a grey ring, one pixel outside its edge and one inside. CellRect
    // refuses 0, so a variable without a cell gets no ring.
    if (CellRect(picture, state.current, state.format.columns, state.format.rows, cell)) {
        toolbox::ResetPen();
        toolbox::SetPenSize(2, 2);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(cell.Moved(area.left, area.top).Inset(-1, -1));
    }
    // Comes after the grey ring so that it covers it when both mark the same cell. The white ring
    // reaches from 2 pixels outside the cell to 1 inside, and the black line runs just around it.
    if (CellRect(picture, state.hilited, state.format.columns, state.format.rows, cell)) {
        const Rect shown = cell.Moved(area.left, area.top);
        toolbox::ResetPen();
        toolbox::SetPenSize(3, 3);
        toolbox::SetForegroundColor(kWhiteColor);
        toolbox::FrameRect(shown.Inset(-2, -2));
        toolbox::ResetPen();
        toolbox::SetForegroundColor(kBlackColor);
        toolbox::FrameRect(shown.Inset(-3, -3));
    }
}

}  // namespace

void DrawPictureButton(ActiveObject& object, const Rect& rect) {
    DrawPictureObject(object, rect, PictureFormatForm::Button);
}

void DrawPictureMenuObject(ActiveObject& object, const Rect& rect) {
    DrawPictureObject(object, rect, PictureFormatForm::PopUpMenu);
}

void DrawCellGridObject(ActiveObject& object, const Rect& rect) {
    const ObjectVariable variable = ReadObjectVariable(object);
    LookMessage message = FillActiveLookMessage(object, LookPart::CellGrid, rect);
    message.flags = variable.disabled ? 0 : look_flag::kEnabled;
    message.value = static_cast<int16_t>(GetValueNumber(*variable.value));
    SendLookMessage(message, object.lookDrawer);
}

bool TrackPictureButton(ActiveObject& object, const Rect& rect, const EventRecord& click) {
    const PictureFormat format = ParsePictureFormat(object.format, PictureFormatForm::Button);
    if (format.picture == nullptr) return false;
    const ObjectVariable variable = ReadObjectVariable(object);
    if (variable.disabled) return false;
    // The click on an animated button counts at once, with its value left alone.
    if (format.interval != 0) return true;
    int frames = format.CellCount();
    if (format.Has(picture_flag::kDisabledFrame)) --frames;
    // The rollover frame is taken off only while more than two frames remain: 4 cells with both
    // special frames leave 2, but 3 cells also leave 2.
    if (format.Has(picture_flag::kRollover) && frames > kToggleFrames) --frames;
    if (frames < 1) return false;
    const int direction = (click.modifiers & kShiftKey) != 0 ? -1 : 1;
    const int start = GetValueNumber(*variable.value);
    int shown = start;
    const OwnedValue like = OwnedValue::CopyOf(*variable.value);
    {
        const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, rect);
        uint32_t lastStep = 0;
        bool first = true;
        do {
            const uint32_t now = toolbox::TickCount();
            // `continue` in a do-while goes on to the condition, so the release is still noticed
            // while waiting. The first pass skips the wait, so even a short click makes a step,
            // and the unsigned difference stays right when the tick count overflows.
            if (!first && now - lastStep < kStepTicks) continue;
            first = false;
            lastStep = now;
            // Leaving the button shows the starting frame again, so a release noticed there
            // changes nothing.
            const int next = rect.Contains(toolbox::GetMouse())
                                 ? NextFrame(format, frames, start, shown, direction)
                                 : start;
            if (next != shown) {
                ShowFrame(object, format, rect, next);
                shown = next;
            }
        } while (toolbox::StillDown());
    }
    // A spring-back button that starts at 0 ends at 0 as well, so comparing values alone would
    // miss the click; this flag makes it count.
    const bool springBack = format.Has(picture_flag::kSpringBack) && shown != start;
    int final = start;
    if (shown != start) {
        if (springBack) ShowFrame(object, format, rect, 0);
        final = springBack ? 0 : shown;
        WriteObjectVariable(object, ValueOfSameKind(*like, final));
    }
    // If the mouse is still over a rollover button, the next idle step finds the mark changed and
    // asks for the rollover frame.
    object.mouseInside = 0;
    return final != start || springBack;
}

bool StepPictureButton(WindowRecord* window, ActiveObject& object, const Rect& rect,
                       const Rect& update) {
    const ObjectVariable variable = ReadObjectVariable(object);
    if (variable.disabled) return false;
    const PictureFormat format = ParsePictureFormat(object.format, PictureFormatForm::Button);
    bool redraw = false;
    if (format.Has(picture_flag::kRollover)) {
        // The window test keeps a button from reacting when another window covers it at the mouse
        // position.
        const bool inside = rect.Contains(toolbox::GetMouse()) &&
                            toolbox::FindWindow(toolbox::GetGlobalMouse()).window == window;
        const uint8_t mark = inside ? 1 : 0;
        redraw = mark != object.mouseInside;
        object.mouseInside = mark;
    } else {
        object.mouseInside = 0;
    }
    // The animation pauses under the mouse, as the rollover frame is showing then.
    if (object.mouseInside == 1) return redraw;
    const uint32_t now = toolbox::TickCount();
    // The step needs more than `interval` ticks: with an interval of 10, it comes at the 11th tick
    // after the last one.
    if (format.interval == 0 ||
        now - static_cast<uint32_t>(object.lastTick) <= static_cast<uint32_t>(format.interval)) {
        return redraw;
    }
    object.lastTick = static_cast<int32_t>(now);
    // A grid with no frames to step through stays as it is.
    const int frames = format.SteppingFrames();
    if (frames < 1) return redraw;
    // The remainder leads back to the first frame: with 4 stepping frames, the value 3 is followed
    // by 0.
    const int next = (GetValueNumber(*variable.value) + 1) % frames;
    WriteObjectVariable(object, ValueOfSameKind(*variable.value, next));
    return redraw || !update.IsEmpty();
}

bool PopUpPictureMenu(ActiveObject& object, const Rect& rect, const EventRecord& click) {
    const PictureFormat format = ParsePictureFormat(object.format, PictureFormatForm::PopUpMenu);
    if (format.picture == nullptr) return false;
    const ObjectVariable variable = ReadObjectVariable(object);
    if (variable.disabled) return false;
    const OwnedValue like = OwnedValue::CopyOf(*variable.value);
    OpenPictureMenu = {format, GetValueNumber(*variable.value), kNoCell};

    // Skips ids already in use, so that the new menu does not clash with one in the menu list.
    int16_t id = kFirstPictureMenuId;
    while (toolbox::GetMenuHandle(id) != nullptr) ++id;
    const MenuHandle menu = toolbox::NewMenu(id, PString31());
    if (menu == nullptr) return false;
    toolbox::SetMenuDefinition(menu, PictureMenuDefinition);
    toolbox::InsertMenu(menu, kAsSubmenu);

    const Rect frame = PictureFrame(format.picture);
    // The 5 extra pixels leave room at the screen edge. A picture 100 wide with margins of 3 needs
    // 111, so on a screen ending at 640 a click at 600 moves `left` to 529.
    const int width = frame.Width() + 2 * format.horizontalMargin + 5;
    const int height = frame.Height() + 2 * format.verticalMargin + 5;
    const Rect screen = toolbox::GetDesktopPort()->portRect;
    int left = click.where.h;
    int top = click.where.v;
    if (left + width > screen.right) left = screen.right - width;
    if (top + height > screen.bottom) top = screen.bottom - height;
    const MenuChoice choice =
        toolbox::PopUpMenuSelect(menu, top + 2, left + 2, OpenPictureMenu.current);

    // The menu must leave the menu list before its memory is disposed of.
    toolbox::DeleteMenu(id);
    toolbox::DisposeMenu(menu);
    if (!choice) return false;
    // Choosing the current cell again writes and redraws nothing, yet still returns true.
    if (choice.item != OpenPictureMenu.current) {
        WriteObjectVariable(object, ValueOfSameKind(*like, choice.item));
        toolbox::InvalidateRect(rect);
    }
    return true;
}

void PictureMenuDefinition(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                           int16_t& item) {
    PictureMenuState& state = OpenPictureMenu;
    const Rect frame = PictureFrame(state.format.picture);
    switch (message) {
        case MenuMessage::Draw:
            state.hilited = kNoCell;
            DrawPictureMenu(menuRect);
            break;
        case MenuMessage::Choose: {
            const Rect area = PictureArea(menuRect, state.format);
            const int cell = CellAtPoint(area, state.format.columns, state.format.rows, 0, hit);
            if (cell != state.hilited) {
                state.hilited = cell;
                DrawPictureMenu(menuRect);
            }
            // Item 0 tells the menu that nothing is chosen, which is what CellAtPoint falls back
            // to outside the picture.
            item = static_cast<int16_t>(cell);
            break;
        }
        case MenuMessage::Size:
        case MenuMessage::PopUp:
            (**menu).width =
                static_cast<int16_t>(frame.Width() + 2 * state.format.horizontalMargin);
            (**menu).height =
                static_cast<int16_t>(frame.Height() + 2 * state.format.verticalMargin);
            // Only PopUp places the menu, with `hit` as its top left corner; Size just reports the
            // dimensions.
            if (message == MenuMessage::PopUp) {
                menuRect = Rect(hit.v, hit.h, hit.v + (**menu).height, hit.h + (**menu).width);
            }
            break;
    }
}

bool TrackCellGridObject(ActiveObject& object, const Rect& rect) {
    const ObjectVariable variable = ReadObjectVariable(object);
    const int number = GetValueNumber(*variable.value);
    const OwnedValue like = OwnedValue::CopyOf(*variable.value);
    LookMessage message = FillActiveLookMessage(object, LookPart::CellGrid, rect);
    message.message = static_cast<int16_t>(LookMessageCode::Track);
    message.value = static_cast<int16_t>(number);
    SendLookMessage(message, object.lookDrawer);
    // The look answers in the same message: it puts the chosen cell in `value`, and an unchanged
    // value means no choice.
    if (message.value == number) return false;
    WriteObjectVariable(object, ValueOfSameKind(*like, message.value));
    return true;
}

bool IsButtonLikeObject(const FormObject& object) {
    if (object.kind != FormObjectKind::Active) return false;
    const auto& active = static_cast<const ActiveObject&>(object);
    switch (active.objectType) {
        case kButton:
        case kInvisibleButton:
        case kAreaButton:
        case kBevelButton:
        case kDefaultButton:
        case kSeparatorLine: return true;
        case kPictureButton:
            // The flag is held only in the format text, so the text has to be parsed on each call.
            return ParsePictureFormat(active.format, PictureFormatForm::Button)
                .Has(picture_flag::kSpringBack);
        default: return false;
    }
}

}  // namespace kz
