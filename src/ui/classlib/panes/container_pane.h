// A pane with an ordered list of children, which it owns. Order is stacking order: drawing goes
// first to last, hit testing and mouse routing last to first, so the topmost child under a point
// wins. A child joins the list in its constructor and leaves it in its destructor.
//
// PaneIterator walks a container's subtree in pre-order (a container before the panes inside
// it), keeping only the panes that Accept answers true for.
#pragma once

#include <memory>

#include "foundation/classlib/containers/object_list.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

class ContainerPane : public Pane {
public:
    // At (0, 0) with the parent's size.
    explicit ContainerPane(ContainerPane* parent);
    // Destroys the children still in the list.
    ~ContainerPane() override;

    bool IsContainer() const override { return true; }
    // Recomputes the window origins of the whole subtree.
    void MoveTo(int32_t h, int32_t v) override;
    // Children are neither moved nor resized.
    void ResizeTo(int32_t width, int32_t height) override { Pane::ResizeTo(width, height); }
    Pane* FindPaneAt(const PanePoint& point) override;
    // Disposes and destroys the children, first to last.
    void Dispose() override;
    void SetHighlightedAll(bool highlighted) override;
    void Render(GdiPort& port) override;
    void UpdateContentsAll(int32_t flag) override;
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    void SetHidden(bool hidden) override;
    // Passed on to the children that inherit the look.
    void LookChanged() override;

    // Appends; nothing when the pane is a child already.
    virtual void AddChild(Pane* pane);
    // Unlinks without destroying; nothing when it is not a child.
    virtual void RemoveChild(Pane* pane);

    // Takes from `region` (window coordinates) the frames of the displayed children above
    // `child`.
    void ExcludeChildrenAbove(const Pane* child, RegionShape& region) const;
    const ObjectList& GetChildren() const { return children_; }
    int32_t CountChildren() const { return children_.Count(); }
    // 1-based; null out of range.
    Pane* GetChildAt(int32_t position) const;

protected:
    // The topmost displayed child that contains the point (container coordinates), or null.
    Pane* ChildAt(const PanePoint& point) const;

private:
    ObjectList children_;
};

// Top to bottom, then left to right: -1, 0 or 1. The third argument is not read.
int32_t ComparePanesByPosition(const Pane* a, const Pane* b, void* unused);

class PaneIterator : public BaseObject {
public:
    PaneIterator(ContainerPane* container, bool descend) { Reset(container, descend); }
    ~PaneIterator() override;
    PaneIterator(const PaneIterator&) = delete;
    PaneIterator& operator=(const PaneIterator&) = delete;

    virtual bool Accept(Pane*) { return true; }

    void Reset(ContainerPane* container, bool descend);
    // Each answers the pane reached, or null at the end.
    Pane* First();
    Pane* Next();
    Pane* Current();
    // The same walk backwards: a container comes after the panes inside it.
    Pane* Last();
    Pane* Previous();

private:
    std::unique_ptr<PaneIterator> NewSubWalk(ContainerPane* container) const;
    Pane* ChildAfter(Pane* child) const;
    Pane* ChildBefore(Pane* child) const;

    ContainerPane* container_ = nullptr;
    bool descend_ = false;
    bool started_ = false;
    Pane* current_ = nullptr;
    std::unique_ptr<PaneIterator> subWalk_;
};

}  // namespace kz
