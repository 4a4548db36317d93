// Which cursor is shown. Ids: 0 the arrow; 1 to 4 the layer's own cursors (4 the watch); -2 is
// taken as 4; -1 is recorded and installs nothing, leaving the cursor on screen; any other id is
// the 'CURS' resource of the class library's resource file, the arrow when it is missing.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class ResourceFile;

namespace cursor_id {
constexpr int32_t kArrow = 0;
constexpr int32_t kWatch = 4;
constexpr int32_t kKeep = -1;
constexpr int32_t kStartUp = -2;
}  // namespace cursor_id

class CursorManager final : public BaseObject {
public:
    // Installs the watch. `resources` is the file of the cursors; null takes the bridge's engine
    // resource file of the moment, when there is a bridge.
    explicit CursorManager(ResourceFile* resources);
    ~CursorManager() override;
    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    // Nothing when the id is the current one.
    void SetCursor(int32_t id);
    int32_t GetCursorId() const { return cursorId_; }

private:
    void Install();
    ResourceFile* File() const;

    ResourceFile* resources_;
    int32_t cursorId_ = cursor_id::kStartUp;
};

}  // namespace kz
