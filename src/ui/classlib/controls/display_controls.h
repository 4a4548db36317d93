// Controls that mostly show something: a static text in tab-separated columns, a progress bar
// with a label, a Caps Lock or Num Lock indicator, an icon chosen by the command's value, and the
// handle by which a tool bar row is dragged. None of them yields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/classlib/controls/control.h"

namespace kz {

class GdiPort;
class IconShape;
class ResourceFile;

class StaticTextControl final : public Control {
public:
    // From 'XTXT'; a missing resource gives (0, 0), 60 by 20.
    StaticTextControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                      int32_t commandId);
    void Draw(GdiPort& port) override;
    FourCharCode GetKindCode() const override { return "XTXT"_code; }
    int16_t GetColumnWidth() const { return columnWidth_; }

private:
    // Column k of the text begins at k times this, plus a margin.
    int16_t columnWidth_ = 0;
};

// A bar of 158 pixels in a sunken frame, then a label. The owner gives a positive total.
class ProgressControl final : public Control {
public:
    // The label is item `itemIndex` of the 'STR#' `listId`; empty without a file.
    ProgressControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t listId,
                    int16_t itemIndex, int32_t total);
    void Draw(GdiPort& port) override;
    FourCharCode GetKindCode() const override { return "XPRG"_code; }

    // Redraws only when the bar has reached its next pixel; a fall never shrinks the bar.
    void Advance(int32_t delta);
    void Complete();

    int32_t GetProgress() const { return progress_; }
    int32_t GetBarPixels() const { return barPixels_; }

private:
    int32_t progress_ = 0;
    int32_t nextRedraw_ = 0;
    int32_t barPixels_ = 0;
    int32_t total_ = 0;
    Text255 label_;
};

enum class LockKeyCode : int32_t { CapsLock = -900, NumLock = -899 };

class KeyListControl final : public Control {
public:
    // From 'XKLI'; a missing resource gives (0, 0), 60 by 20.
    KeyListControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                   int32_t commandId);
    // On when the key's lock is on; nothing for another code.
    void Draw(GdiPort& port) override;
    // Redraws when the lock changed since it was drawn. It shows no tips.
    void UpdateContentsAll(int32_t flag) override;
    FourCharCode GetKindCode() const override { return "XKLI"_code; }

private:
    // Off for a code other than the two.
    bool ReadLock() const;

    int32_t lockKey_ = 0;
    bool lastLockState_ = false;
};

class IconControl final : public Control {
public:
    // From 'XICO'; a missing resource gives (0, 0), 60 by 20.
    IconControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                int32_t commandId);
    explicit IconControl(ContainerPane* parent);
    void Draw(GdiPort& port) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    // Shares the template's tables and icon.
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XICO"_code; }

    // The icon id listed for the command's value; 0 without a command, a value or a listing.
    int16_t CurrentIconId() const;
    const IconShape* GetIcon() const { return icon_.get(); }

private:
    struct Table {
        std::vector<int16_t> values;
        std::vector<int16_t> iconIds;
    };
    // Shared with the clones, so each may go first.
    std::shared_ptr<const Table> table_;
    std::shared_ptr<IconShape> icon_;
};

class DragControl final : public Control {
public:
    DragControl(ContainerPane* parent, GdiPort* port);
    void Draw(GdiPort& port) override;
    // Asks the tool bar to drag its row.
    void Click(const PanePoint& point) override;
    FourCharCode GetKindCode() const override { return "XDRG"_code; }
};

}  // namespace kz
