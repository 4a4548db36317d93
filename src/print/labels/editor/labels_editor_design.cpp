// The design area and the page preview of the labels editor: their drawings kept as the pictures
// of their variables, the presses and keys they take before the dialog sees them, and the drags of
// fields and text onto the label.
#include "print/labels/editor/labels_editor_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "db/files/structure.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "print/labels/label_design_area.h"
#include "print/labels/label_drawing.h"
#include "print/labels/label_field_list.h"
#include "print/labels/label_preview.h"

namespace kz::labels_editor {

Point LabelsEditor::FreeCorner() const {
    const Rect& label = document_.labelRect;
    return {static_cast<int16_t>(label.bottom - 2 * kCornerInset),
            static_cast<int16_t>(label.left + kCornerInset)};
}

// The form shows the picture whenever it updates the window; it is drawn at once as well.
template <typename Drawing>
void LabelsEditor::ShowDrawing(const char* name, const Rect& area, Drawing drawing) {
    if (const Handle picture = toolbox::OpenPicture(area)) {
        drawing();
        toolbox::ClosePicture();
        SuspendRedraw();
        SetPictureFromHandle(name, picture, toolbox::GetHandleSize(picture));
        toolbox::DisposeHandle(picture);
    }
    drawing();
}

void LabelsEditor::EditArea(DesignAreaEvent event) {
    if (!document_.designAreaActive || !LabelDesignArea(document_, {.event = event})) return;
    SuspendRedraw();
    RedrawArea();
    RedrawChangedObjects();
}

void LabelsEditor::RedrawInvalidArea() {
    if (document_.redrawPending) RedrawArea();
}

const PreviewPage& LabelsEditor::ShownPreviewPage() {
    const int16_t page = GetPage();
    const bool known = page >= 1 && page <= std::ssize(kPreviewPagesShown);
    return kPreviewPagesShown[known ? page - 1 : 0];
}

Rect& LabelsEditor::RememberedPreviewRect(const PreviewPage& page) {
    return page.side == PreviewSide::Upright ? document_.previewRect1 : document_.previewRect2;
}

void LabelsEditor::RedrawArea() {
    if (GetWindow() == nullptr) return;
    const Rect area = AreaRect(kDesignArea);
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    if (area.IsEmpty()) return;
    const ScopedPort port(GetWindow());
    ShowDrawing(kDesignArea, area, [&] {
        LabelDesignArea(document_, {.event = DesignAreaEvent::Draw, .area = area});
    });
    RememberedPreviewRect(page) = preview;
    if (!preview.IsEmpty()) {
        const LabelDocument sheet = SheetAsShown(document_, page.side);
        ShowDrawing(page.area, preview, [&] { DrawPagePreview(sheet, preview); });
    }
}

void LabelsEditor::AdjustPreviewCursor(Point local) {
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    std::optional<int16_t> wanted;
    if (preview.Contains(local)) {
        const LabelDocument sheet = SheetAsShown(document_, page.side);
        wanted = PreviewMarginRect(sheet, preview).Contains(local) ? kChooseLabelCursor
                                                                   : kOutsideMarginsCursor;
    }
    if (wanted == previewCursor_) return;
    previewCursor_ = wanted;
    const Cursor* cursor = wanted ? toolbox::GetCursor(*wanted) : nullptr;
    if (cursor != nullptr) {
        toolbox::SetCursor(*cursor);
    } else {
        toolbox::SetArrowCursor();
    }
}

bool LabelsEditor::PressPreview(Point local) {
    const PreviewPage& page = ShownPreviewPage();
    const Rect preview = AreaRect(page.area);
    if (!preview.Contains(local)) return false;
    const LabelDocument sheet = SheetAsShown(document_, page.side);
    if (const std::optional<int> number = PreviewLabelAt(sheet, preview, local)) {
        document_.startLabel = static_cast<int16_t>(*number);
        SuspendRedraw();
        ShowLayout();
        RedrawArea();
        RedrawChangedObjects();
    }
    return true;
}

namespace {

// Whether the mouse, held down, goes further than the threshold from the press.
bool MouseLeaves(Point press) {
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetMouse();
        if (std::abs(now.h - press.h) > kDragThreshold ||
            std::abs(now.v - press.v) > kDragThreshold) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// Frames the field element that a drop would add to, or takes the frame away again.
void FrameDropTarget(const LabelDocument& document, std::optional<int> target) {
    if (!target) return;
    const LabelElement& element = document.elements[static_cast<size_t>(*target)];
    const ScopedPen pen;
    toolbox::SetPenMode(TransferMode::SourceXor);
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::SetPenSize(kDropFrameWidth, kDropFrameWidth);
    toolbox::FrameRect(
        ZoomToScreen(document, element.rect).Inset(-kDropFrameOutset, -kDropFrameOutset));
}

}  // namespace

namespace {

// While the button is held, the outline of `source` follows the mouse from the press and the
// element that `targetAt` names under the mouse is framed; answers where the button came up, with
// the screen as it was.
template <typename TargetAt>
Point TrackDraggedOutline(const LabelDocument& document, Point press, const Rect& source,
                          TargetAt targetAt) {
    const ScopedPen pen;
    toolbox::SetPenMode(TransferMode::SourceXor);
    const auto show = [&](Point at, std::optional<int> target) {
        toolbox::FrameRect(source.Moved(at.h - press.h, at.v - press.v));
        FrameDropTarget(document, target);
    };
    Point shown = toolbox::GetMouse();
    std::optional<int> target = targetAt(shown);
    show(shown, target);
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetMouse();
        if (now == shown) continue;
        show(shown, target);
        shown = now;
        target = targetAt(shown);
        show(shown, target);
    }
    show(shown, target);
    return shown;
}

}  // namespace

// A press on a row of the field list that the mouse carries away drags the row's field: the row's
// outline follows the mouse, the field element that would take the field is framed, and a release
// over the design area drops it there. A press released close by is the list's.
bool LabelsEditor::DragField(Point press) {
    Rect row;
    const std::optional<LabelFieldChoice> field = LabelFieldAt(&fields, press, row);
    if (!field || !MouseLeaves(press)) return false;
    const FieldType type = TableFields(field->table).Field(field->field).type;
    const Rect area = AreaRect(kDesignArea);
    const Point drop = TrackDraggedOutline(document_, press, row, [&](Point at) {
        return area.Contains(at) ? FieldDropTarget(document_, at, type) : std::nullopt;
    });
    if (!area.Contains(drop)) return true;
    document_.designAreaActive = true;
    DropField(document_, drop, field->table, field->field, toolbox::GetKeys().Modifiers(),
              NewElementLook());
    return true;
}

// The same for the text of v_Static_Text, which a drop on the label makes a text element of.
bool LabelsEditor::DragText(Point press) {
    if (!MouseLeaves(press)) return false;
    const Rect area = AreaRect(kDesignArea);
    const Point drop = TrackDraggedOutline(document_, press, AreaRect(kStaticText),
                                           [](Point) { return std::optional<int>(); });
    // The keys stay the text box's, which keeps the entry.
    if (area.Contains(drop)) DropText(document_, drop, StaticText(), NewElementLook());
    return true;
}

// The controls that change the selected elements leave the design area the target of the Edit
// menu, so that Undo takes back what they did.
bool LabelsEditor::PressesSelectionControl(Point local) {
    constexpr const char* kSelectionControls[] = {
        kFramePopUp, kFillPopUp, kForePopUp,          kBackPopUp,   kPenPopUp, "b_DefaultLook",
        kFontPopUp,  kSizePopUp, kJustificationPopUp, kFormatPopUp, kPlainBox};
    for (const char* control : kSelectionControls) {
        if (AreaRect(control).Contains(local)) return true;
    }
    return std::ranges::any_of(
        kStyleBoxes, [&](const StyleBox& box) { return AreaRect(box.name).Contains(local); });
}

namespace {

bool IsAreaKey(const EventRecord& event) {
    return event.what == EventKind::KeyDown || event.what == EventKind::AutoKey;
}

}  // namespace

bool LabelsEditor::TakeEvent(const EventRecord& event) {
    WindowRecord* window = GetWindow();
    if (window == nullptr || toolbox::FrontWindow() != window) return false;
    const ScopedPort port(window);
    AdjustPreviewCursor(toolbox::GlobalToLocal(event.where));
    if (IsAreaKey(event) && document_.designAreaActive) return TakeAreaKey(event);
    if (event.what != EventKind::MouseDown) return false;
    const WindowHit hit = toolbox::FindWindow(event.where);
    if (hit.window != window || hit.part != WindowPart::Content) return false;
    return TakePress(toolbox::GlobalToLocal(event.where), event.modifiers);
}

bool LabelsEditor::TakeAreaKey(const EventRecord& event) {
    const DesignAreaCall key{.event = event.what == EventKind::AutoKey ? DesignAreaEvent::AutoKey
                                                                       : DesignAreaEvent::KeyDown,
                             .key = static_cast<char>(event.Character()),
                             .modifiers = event.modifiers};
    if (!LabelDesignArea(document_, key)) return false;
    RedrawArea();
    return true;
}

bool LabelsEditor::TakePress(Point local, EventModifiers modifiers) {
    if (PressPreview(local)) return true;
    const auto dragged = [&](const char* source, bool (LabelsEditor::*drag)(Point)) {
        return AreaRect(source).Contains(local) && (this->*drag)(local);
    };
    if (dragged(kFieldList, &LabelsEditor::DragField) ||
        dragged(kStaticText, &LabelsEditor::DragText)) {
        SuspendRedraw();
        RedrawArea();
        RedrawChangedObjects();
        return true;
    }
    if (AreaRect(kFieldList).Contains(local) || AreaRect(kStaticText).Contains(local)) return false;
    if (PressesSelectionControl(local)) return false;
    document_.designAreaActive = AreaRect(kDesignArea).Contains(local);
    if (!document_.designAreaActive) return false;
    PressLabel(local, modifiers);
    return true;
}

// The press goes to the design area; the element it leaves the only one selected shows its
// attributes in the dialog.
void LabelsEditor::PressLabel(Point local, EventModifiers modifiers) {
    const LabelElement look = NewElementLook();
    LabelDesignArea(document_, {.event = DesignAreaEvent::MouseDown,
                                .where = local,
                                .modifiers = modifiers,
                                .look = &look});
    SuspendRedraw();
    if (SelectedCount(document_) == 1 && document_.clickedElement >= 1 &&
        document_.clickedElement <= document_.ElementCount()) {
        FillLabelsEditor(document_.clickedElement, EditorPart::Attributes, EditorLists::Kept);
    }
    SetLong("bg_Tool", document_.tool);
    RedrawArea();
    RedrawChangedObjects();
}

}  // namespace kz::labels_editor
