// The splitters of a form window: the page's objects handed to the placement as PlacedObject
// records, in window coordinates, and their new rectangles given back to the window.
#include <vector>

#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "platform/toolbox/drawing/guards.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/placement/objects_by_name.h"
#include "ui/toolkit/placement/splitters.h"

namespace kz {
namespace {

// `handles` and `objects` run in parallel: the same index means the same form object in both, and
// `splitter` is such an index. It stays empty when the splitter is not on the page.
struct PagePlacement {
    PlacementWindow window;
    std::vector<Handle> handles;
    std::vector<PlacedObject> objects;
    std::optional<size_t> splitter;  // the index of the splitter asked for
};

PlacedObject PlacedOf(Handle handle, const FormWindow& window) {
    const FormObject& object = ObjectOf(handle);
    // Stored rectangles are in form coordinates, so the scroll offset is taken off: a left side of
    // 300 in a window scrolled by 120 lies at 180.
    PlacedObject placed{.rect = object.rect.Moved(-window.scrollH, -window.scrollV),
                        .options = object.resizeFlags,
                        .hidden = object.hidden != 0,
                        .isLine = object.kind == FormObjectKind::Line,
                        .hasOwnScrollBars = IsObjectWithBars(handle)};
    // The cast holds only for active objects, so the kind must be tested first.
    if (object.kind == FormObjectKind::Active) {
        const auto& active = static_cast<const ActiveObject&>(object);
        placed.splitter = SplitterAxisOf(active.objectType, active.automaticAction, object.rect);
    }
    return placed;
}

PagePlacement PlacePage(Handle splitter, const FormWindow& window) {
    PagePlacement page;
    page.window = {.content = window.formArea, .hasScrollBars = ShowsScrollBars(window)};
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        // Read before the object is added, when the size is still the index it is about to get.
        if (handle == splitter) page.splitter = page.objects.size();
        page.handles.push_back(handle);
        page.objects.push_back(PlacedOf(handle, window));
    }
    return page;
}

}  // namespace

void MoveObjectsForSplitter(Handle splitter, FormWindow& window, int32_t distance) {
    if (window.window == nullptr) return;
    const ScopedPort port(window.window);
    PagePlacement page = PlacePage(splitter, window);
    if (!page.splitter) return;
    // MoveSplitter changes the rectangles in place, so the old ones are kept to tell which objects
    // moved.
    const std::vector<PlacedObject> before = page.objects;
    const int moved = MoveSplitter(page.window, page.objects, *page.splitter,
                                   static_cast<int16_t>(distance & 0xFFFF));
    if (moved == 0) return;
    for (size_t i = 0; i < page.objects.size(); ++i) {
        // Objects that kept their rectangle are skipped, which spares them the redraw.
        if (page.objects[i].rect == before[i].rect) continue;
        // Adds back the scroll offset that PlacedOf took off, since objects store form
        // coordinates.
        MoveObjectAndRefresh(window, page.handles[i],
                             page.objects[i].rect.Moved(window.scrollH, window.scrollV), true);
    }
    SetInputScrollRanges(window);
}

// Gives back what TrackSplitter answers and changes no object itself; MoveObjectsForSplitter does
// the moving. The answer is 0 without a window or when the splitter is not on the page.
int32_t TrackFormSplitter(Handle splitter, FormWindow& window) {
    if (window.window == nullptr) return 0;
    const ScopedPort port(window.window);
    const PagePlacement page = PlacePage(splitter, window);
    if (!page.splitter) return 0;
    return TrackSplitter(page.window, page.objects, *page.splitter);
}

}  // namespace kz
