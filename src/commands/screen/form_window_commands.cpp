// Opening a window sized to a table's form, placed where the method asks, centred, against an edge
// of the frame, or where the user last left it.
//
// Placing works in the frame's client area, whose top holds the menu bar and, below it, the tool
// bar when that is shown. Positions beyond the coordinates of the screen name the edges:
//
//   horizontal  65536 centred     131072 at the left edge     196608 at the right edge
//   vertical   262144 centred     327680 at the top edge      393216 at the bottom edge
//
// An absent position, or the option marker in its place, centres the window.
#include <optional>
#include <vector>

#include "commands/command_handlers.h"
#include "commands/screen/process_windows.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "editors/process_hooks.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/windows/window_positions.h"
#include "forms/text_references.h"
#include "platform/ref32.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/resources/res_file.h"
#include "shell/win32/frame_area.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr size_t kFormNameLength = 80;

constexpr int32_t kCentredAcross = 65536;
constexpr int32_t kLeftEdge = 131072;
constexpr int32_t kRightEdge = 196608;
constexpr int32_t kCentredDown = 262144;
constexpr int32_t kTopEdge = 327680;
constexpr int32_t kBottomEdge = 393216;
constexpr int kEdgeGap = 4;

struct FormFrame {
    int16_t formId = 0;
    int width = 0;
    int height = 0;
    PString255 title;
};

// The form's size and title, from the form loaded for the moment. None when it does not load.
std::optional<FormFrame> MeasureForm(int16_t formId) {
    LoadForm(formId);
    Handle header = std::exchange(LoadedFormObjects, nullptr);
    if (header == nullptr) return std::nullopt;
    FormFrame measured{.formId = formId};
    const FormObject& object = ObjectOf(header);
    if (object.kind == FormObjectKind::Header && ObjectAs<FormHeader>(header).width >= 0 &&
        ObjectAs<FormHeader>(header).height >= 0) {
        measured.width = ObjectAs<FormHeader>(header).width;
        measured.height = ObjectAs<FormHeader>(header).height;
    } else {
        const Handle page = GetPageObjects(header, 1);
        measured.width = GetObjectsMaxRight(page);
        measured.height = GetObjectsMaxBottom(page);
    }
    measured.title = object.name;
    if (measured.title.View().starts_with(':')) ResolveIndexedStringRef(measured.title);
    DisposeFormObjectList(header);
    return measured;
}

// What the method wrote after the form's name, up to the option marker.
struct Placement {
    int16_t type = kZoomDocumentWindow;
    std::optional<int32_t> horizontal;
    std::optional<int32_t> vertical;
    bool marker = false;
    SeparateWindow separate = SeparateWindow::No;
};

// The numbers after the form name, in order; "*" ends them.
enum PlacedValue : size_t { kPlacedType, kPlacedHorizontal, kPlacedVertical };

Placement ReadPlacement(Frame frame, int first) {
    std::vector<int32_t> values;
    Placement placement;
    for (int index = first; index <= frame.ParameterCount(); ++index) {
        if (IsOptionMarkerParam(frame, index)) {
            placement.marker = true;
            break;
        }
        values.push_back(GetParamLong(frame, index));
    }
    int32_t type = values.size() > kPlacedType ? values[kPlacedType] : kZoomDocumentWindow;
    if (type < 0) {
        type = -type;
        placement.separate = SeparateWindow::Yes;
    }
    if (type == kMovableDialogWindow) {
        type = kZoomDocumentWindow;
        SetNextWindowLayer(WindowLayer::Tool);
    }
    if (type == kOtherPaletteWindow) type = kPaletteWindow;
    placement.type = static_cast<int16_t>(type);
    if (values.size() > kPlacedHorizontal) placement.horizontal = values[kPlacedHorizontal];
    if (values.size() > kPlacedVertical) placement.vertical = values[kPlacedVertical];
    return placement;
}

bool ToolBarShown() {
    return ToolBarWindow != nullptr && toolbox::IsWindow(ToolBarWindow) &&
           ToolBarWindow->visible != 0;
}

// What a window's frame takes at each side of the content: top, left, bottom, right.
struct Margins {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

Margins TypeMargins(int16_t type, bool toolBar) {
    switch (type) {
        case kDialogBoxWindow: return toolBar ? Margins{2, 2, 0, 6} : Margins{2, 0, -2, -2};
        case kZoomDocumentWindow: return toolBar ? Margins{3, 1, -4, 6} : Margins{3, -2, -4, -3};
        case kPaletteWindow: return toolBar ? Margins{0, 0, 0, 7} : Margins{2, 0, -2, -2};
        default: return {};
    }
}

// The title bar's part of the height, below a centred or top-edge window's wanted place.
int TitleCorrection(int16_t type) {
    if (type == kZoomDocumentWindow) return 22;
    if (type == kPaletteWindow) return 20;
    return 0;
}

// In the frame's client coordinates, with the client's top left corner at (0, 0).
Rect ComputedBounds(const Placement& placement, int width, int height, const Rect& client,
                    bool toolBar) {
    const int menuBar = GetSystemMenuHeight();
    const Margins margins = TypeMargins(placement.type, toolBar);
    const int32_t across = placement.horizontal.value_or(kCentredAcross);
    const int32_t down = placement.vertical.value_or(kCentredDown);

    int left = 0;
    int right = 0;
    if (across == kCentredAcross) {
        left = client.Width() / 2 - width / 2;
    } else if (across == kLeftEdge) {
        left = kEdgeGap + margins.left;
    } else if (across == kRightEdge) {
        right = client.Width() - kEdgeGap + margins.right;
        left = right - width;
    } else {
        left = across;
    }
    if (across != kRightEdge) right = left + width;

    int top = 0;
    int bottom = 0;
    if (down == kCentredDown) {
        top = menuBar / 2 + client.Height() / 2 - height / 2 +
              (toolBar ? 15 + TitleCorrection(placement.type) : 10);
    } else if (down == kTopEdge) {
        top = menuBar + (toolBar ? 34 : kEdgeGap) + TitleCorrection(placement.type) + margins.top;
    } else if (down == kBottomEdge) {
        const int shift = (toolBar ? menuBar : 0) + margins.bottom;
        bottom = client.Height() - kEdgeGap + shift;
        top = client.Height() - height - kEdgeGap + shift;
    } else {
        top = down;
    }
    if (down != kBottomEdge) bottom = top + height;
    return Rect(top, left, bottom, right);
}

// The rectangle remembered for the user, none when there is none to use. A form without the
// resource gets an empty one, so that its window's place is kept when it closes.
std::optional<Rect> RememberedBounds(int16_t formId) {
    if (StructureResourceFile == kNoResFile) return std::nullopt;
    bool stored = false;
    {
        const ResFileRef saved = ResFileGetCurrent();
        ResFileUseFile(StructureResourceFile);
        stored = ResFileGet1Resource(kWindowPositionsType, formId) != nullptr;
        ResFileUseFile(saved);
    }
    if (!stored) {
        RememberWindowPosition(formId, 0, Rect());
        return std::nullopt;
    }
    std::optional<Rect> remembered = FindRememberedWindowPosition(formId, PositionUser());
    if (!remembered) return std::nullopt;
    CenterRectIfOffscreen(*remembered, GetFrameContentRect());
    if (remembered->IsEmpty()) return std::nullopt;
    return remembered;
}

// After the optional table: the form, then the numbers and the marker of ReadPlacement.
struct OpenFormWindowParameter {
    enum : int { kForm = 0, kPlacement = 1 };
};

void OpenFormWindowCommand(Frame frame) {
    SetResultLong(frame, 0);
    const TableParam table = GetOptionalParamTable(frame);
    if (!IsTableNumber(table.table)) return;
    const std::string_view name = GetParamText(frame, table.next + OpenFormWindowParameter::kForm);
    FieldArray& fields = TableFields(table.table);
    const int16_t number = FindTableFormByName(name.substr(0, kFormNameLength), fields);
    const FormListEntry* entry =
        number == 0 || fields.formList == nullptr ? nullptr : fields.formList->Find(number);
    if (entry == nullptr) return;
    const std::optional<FormFrame> form = MeasureForm(entry->formId);
    if (!form) return;

    const Placement placement =
        ReadPlacement(frame, table.next + OpenFormWindowParameter::kPlacement);
    std::optional<Rect> bounds;
    if (placement.marker) bounds = RememberedBounds(form->formId);
    if (!bounds) {
        const Rect client = GetFrameContentRect();
        const bool toolBar = ToolBarShown();
        const Point origin(static_cast<int16_t>(client.top - (toolBar ? kToolBarHeight : 0)),
                           client.left);
        // A form larger than the frame gets a window that the frame holds, title bar and all.
        const int width = std::min(form->width, client.Width() - 2 * kEdgeGap);
        const int height =
            std::min(form->height, client.Height() - GetSystemMenuHeight() -
                                       TitleCorrection(placement.type) - 2 * kEdgeGap);
        bounds =
            ComputedBounds(placement, width, height, client, toolBar).Moved(origin.h, origin.v);
    }
    const WindowPtr window = OpenProcessWindow(*bounds, placement.type, placement.separate,
                                               form->title, {}, CloseBox::Without);
    if (window == nullptr) return;
    // A window in the floating layer is a floating window, as windows made there from the start.
    if (GetWindowLayer(window) == WindowLayer::Tool) window->kind = kToolWindowKind;
    SetResultLong(frame, Ref32<WindowRecord>(window).Value());
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::OpenFormWindow, OpenFormWindowCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> FormWindowCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
