// The kit's item classes by their four-character identifiers, the kit metrics, and the plain calls
// through which other parts of the engine make scroll bars, dispose of kit objects and run kit
// windows without calling their operations themselves.
#pragma once

#include <utility>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"

namespace kz {

class PaneBase;
class KitWindow;

// Makes one item of its class; null when memory is short.
using ItemFactory = PaneBase* (*)();

class ItemClassRegistry : public BaseObject {
public:
    // Appends; a second registration of an identifier is never found.
    virtual void Register(FourCharCode classId, ItemFactory factory);
    // The factory of the first entry with the identifier, or null.
    virtual ItemFactory Lookup(FourCharCode classId) const;

private:
    std::vector<std::pair<FourCharCode, ItemFactory>> entries_;
};

struct KitMetrics {
    int16_t margin = 10;  // what the quick report editor leaves between and around its panes
    int16_t second = 20;
    int16_t third = 80;
};

// Built by InitKitRegistries, which start-up calls once; they live until the program ends.
ItemClassRegistry& ItemClasses();
const KitMetrics& GetKitMetrics();
// Registers the standard item classes and reads the metrics from 'CLAC' 655 when it exists.
void InitKitRegistries();

// A scroll bar at the end of the window's items, with its range. Its number, or 0 when it could
// not be made.
int KitNewScrollBar(KitWindow* window, const Rect& rect, bool active, int16_t minimum,
                    int16_t maximum);
// A kit window or item; nothing for null.
void KitDisposeObject(BaseObject* object);
// The window's modal loop: its dismiss code, or 1 when the process was asked to stop. Can yield.
int32_t KitRunModal(KitWindow* window);

}  // namespace kz
