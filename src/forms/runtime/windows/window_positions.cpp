#include "forms/runtime/windows/window_positions.h"

#include <algorithm>
#include <utility>

#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure_file.h"
#include "editors/users/current_user.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"

namespace kz {

int16_t RememberWindowPositions = 0;

namespace {

constexpr size_t kEntrySize = 10;
constexpr int kFrameMargin = 21;
constexpr int kListFrameHeight = 330;

// Makes the structure the current resource file for as long as it lives.
class StructureFileScope {
public:
    StructureFileScope() : saved_(ResFileGetCurrent()) { ResFileUseFile(StructureResourceFile); }
    ~StructureFileScope() { ResFileUseFile(saved_); }
    StructureFileScope(const StructureFileScope&) = delete;
    StructureFileScope& operator=(const StructureFileScope&) = delete;

private:
    ResFileRef saved_;
};

std::vector<WindowPosition> ReadPositions(int16_t formResourceId) {
    const Handle stored = ResFileGet1Resource(kWindowPositionsType, formResourceId);
    if (stored == nullptr) return {};
    return DecodeWindowPositions(HandleBytes(stored));
}

}  // namespace

std::vector<WindowPosition> DecodeWindowPositions(ByteSpan bytes) {
    std::vector<WindowPosition> positions;
    ByteReader reader(bytes, ByteOrder::Big);
    while (reader.Remaining() >= kEntrySize) {
        WindowPosition& position = positions.emplace_back();
        position.user = reader.I16();
        position.content = reader.ReadRect();
    }
    return positions;
}

ByteVector EncodeWindowPositions(const std::vector<WindowPosition>& positions) {
    ByteWriter writer(ByteOrder::Big);
    for (const WindowPosition& position : positions) {
        writer.I16(position.user);
        writer.WriteRect(position.content);
    }
    return writer.Take();
}

int16_t PositionUser() {
    return CurrentUserNumber != 0 ? CurrentUserNumber : int16_t{1};
}

std::optional<Rect> FindRememberedWindowPosition(int16_t formResourceId, int16_t user) {
    if (StructureResourceFile == kNoResFile) return std::nullopt;
    const StructureFileScope structure;
    for (const WindowPosition& position : ReadPositions(formResourceId)) {
        if (position.user == user) return position.content;
    }
    return std::nullopt;
}

void RememberWindowPosition(int16_t formResourceId, int16_t user, const Rect& content) {
    if (StructureResourceFile == kNoResFile) return;
    const StructureFileScope structure;
    std::vector<WindowPosition> positions = ReadPositions(formResourceId);
    const auto own =
        std::find_if(positions.begin(), positions.end(),
                     [user](const WindowPosition& entry) { return entry.user == user; });
    if (own != positions.end()) {
        own->content = content;
    } else {
        positions.push_back({user, content});
    }
    const ByteVector bytes = EncodeWindowPositions(positions);
    const Handle data =
        toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (data == nullptr) return;
    DiscardResult(ResFileWriteResource(data, kWindowPositionsType, formResourceId),
                  "a position that cannot be kept is the default next time");
    toolbox::DisposeHandle(data);
}

namespace {

// The form that the window will open, loaded: the one the process chose for the table, else the
// table's own. Null when there is none or it does not load; the caller disposes of it.
Handle LoadFrameForm(const FormWindow& window, FrameKind kind, int16_t form) {
    FieldArray* fields = window.tableFields;
    if (fields == nullptr || fields->formList == nullptr) return nullptr;
    // The form that the window will open: the one the process chose for the table, else the
    // table's own.
    if (form == 0) {
        const SubtableNode& chosen = FindSubtableNode(*fields);
        form = kind == FrameKind::List ? chosen.outputForm : chosen.inputForm;
    }
    if (form == 0) {
        form = kind == FrameKind::List ? fields->formList->defaultOutputForm
                                       : fields->formList->defaultInputForm;
    }
    const FormListEntry* entry = fields->formList->Find(form);
    if (entry == nullptr) return nullptr;
    LoadForm(entry->formId);
    return std::exchange(LoadedFormObjects, nullptr);
}

}  // namespace

FormFrameSize MeasureFormFrame(const FormWindow& window, FrameKind kind, ScrollBars scrollBars,
                               int16_t form) {
    Handle header = LoadFrameForm(window, kind, form);
    if (header == nullptr) return {};
    // A form of a size of its own is shown at that size, whatever its objects reach.
    const FormHeader& own = ObjectAs<FormHeader>(header);
    if (ObjectOf(header).kind == FormObjectKind::Header && own.width > 0 && own.height > 0) {
        const FormFrameSize size{own.width, own.height};
        DisposeFormObjectList(header);
        return size;
    }
    const Handle page = GetPageObjects(header, 1);
    int width = GetObjectsMaxRight(page) + kFrameMargin;
    int height =
        kind == FrameKind::List ? kListFrameHeight : GetObjectsMaxBottom(page) + kFrameMargin;
    DisposeFormObjectList(header);
    if (scrollBars == ScrollBars::Hidden) {
        width -= kScrollBarWidth;
        height -= kScrollBarWidth;
    }
    return {static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

FormFrameSize MeasureFormMinimum(const FormWindow& window, FrameKind kind, int16_t form) {
    Handle header = LoadFrameForm(window, kind, form);
    if (header == nullptr) return {};
    FormFrameSize minimum;
    if (ObjectOf(header).kind == FormObjectKind::Header) {
        const FormHeader& own = ObjectAs<FormHeader>(header);
        minimum = {std::max<int16_t>(own.minWidth, 0), std::max<int16_t>(own.minHeight, 0)};
    }
    DisposeFormObjectList(header);
    return minimum;
}

void GrowProcessWindowTo(FormFrameSize minimum) {
    WindowPtr window = ProcessWindow;
    if (window == nullptr) return;
    const Rect screen = toolbox::GetDesktopRegion().Bounds();
    const Rect& port = window->portRect;
    const int width = std::max<int>(port.Width(), std::min<int>(minimum.width, screen.Width()));
    const int height = std::max<int>(port.Height(), std::min<int>(minimum.height, screen.Height()));
    if (width != port.Width() || height != port.Height()) {
        toolbox::SizeWindow(window, width, height, NewArea::Invalidated);
    }
}

// A process's window is no larger than the screen less the margins. It opens at the first
// place, or for a named form centred and moved on by the offsets; the windows of the processes
// after the first few each move a step further on, while they stay a margin inside the screen.
constexpr int kProcessWindowWidthMargin = 20;
constexpr int kProcessWindowHeightMargin = 50;
constexpr int kFirstWindowLeft = 10;
constexpr int kFirstWindowTop = 45;
constexpr int kCentredWindowRight = 10;
constexpr int kCentredWindowDown = 40;
constexpr int kProcessesInPlace = 3;
constexpr int kStaggerRight = 10;
constexpr int kStaggerDown = 20;
constexpr int kStaggerScreenMargin = 10;

void PlaceProcessWindow(FormFrameSize size, FrameKind kind) {
    WindowPtr window = ProcessWindow;
    if (window == nullptr) return;
    const Rect screen = toolbox::GetDesktopRegion().Bounds();
    const int width = std::min<int>(size.width, screen.Width() - kProcessWindowWidthMargin);
    const int height = std::min<int>(size.height, screen.Height() - kProcessWindowHeightMargin);
    int left = kFirstWindowLeft;
    int top = kFirstWindowTop;
    if (kind == FrameKind::NamedForm) {
        left = (screen.Width() - width) / 2 + kCentredWindowRight;
        top = (screen.Height() - height) / 2 + kCentredWindowDown;
    } else if (const int steps = CurrentProcessNumber - kProcessesInPlace; steps > 0) {
        for (int step = 0; step < steps; ++step) {
            if (left + kStaggerRight + width > screen.Width() - kStaggerScreenMargin ||
                top + kStaggerDown + height > screen.Height() - kStaggerScreenMargin) {
                break;
            }
            left += kStaggerRight;
            top += kStaggerDown;
        }
    }
    // A form as large as the screen is not pushed past its edge by the offsets above.
    left = std::clamp(left, 0, std::max(0, screen.Width() - width));
    top = std::clamp(top, 0, std::max(0, screen.Height() - height));
    toolbox::SizeWindow(window, width, height, NewArea::Invalidated);
    toolbox::MoveWindow(window, screen.left + left, screen.top + top, WindowSelection::Unchanged);
}

}  // namespace kz
