#include "ui/classlib/panes/container_pane.h"

#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

Pane* AsPane(BaseObject* object) {
    return static_cast<Pane*>(object);
}

}  // namespace

ContainerPane::ContainerPane(ContainerPane* parent) : Pane(parent, nullptr) {
    children_.SetUnique(true);
}

ContainerPane::~ContainerPane() {
    // Each child's destructor takes it out of the list.
    while (Pane* child = GetChildAt(1)) delete child;
}

void ContainerPane::AddChild(Pane* pane) {
    if (pane != nullptr) children_.Add(pane);
}

void ContainerPane::RemoveChild(Pane* pane) {
    children_.RemoveObject(pane, RemovedObjects::Keep);
}

Pane* ContainerPane::GetChildAt(int32_t position) const {
    return AsPane(children_.GetAt(position));
}

void ContainerPane::MoveTo(int32_t h, int32_t v) {
    Pane::MoveTo(h, v);
    for (BaseObject* object : std::vector(children_.begin(), children_.end())) {
        Pane* child = AsPane(object);
        child->MoveTo(child->GetH(), child->GetV());
    }
}

Pane* ContainerPane::ChildAt(const PanePoint& point) const {
    for (int32_t position = CountChildren(); position >= 1; --position) {
        Pane* child = GetChildAt(position);
        if (child->IsDisplayed() && child->ContainsPoint(point)) return child;
    }
    return nullptr;
}

Pane* ContainerPane::FindPaneAt(const PanePoint& point) {
    for (int32_t position = CountChildren(); position >= 1; --position) {
        Pane* child = GetChildAt(position);
        if (!child->IsDisplayed() || !child->ContainsPoint(point)) continue;
        const PanePoint local(point.GetH() - child->GetH(), point.GetV() - child->GetV());
        if (Pane* found = child->FindPaneAt(local)) return found;
    }
    return this;
}

void ContainerPane::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    if (Pane* child = ChildAt(point)) {
        point.Offset(-child->GetH(), -child->GetV());
        child->MouseEvent(point, button, transition);
        return;
    }
    Pane::MouseEvent(point, button, transition);
}

void ContainerPane::Render(GdiPort& port) {
    if (!IsDisplayed() || !port.IsPaneVisible(*this)) return;
    const int16_t look = GetLookIndex() == kInheritLook ? port.GetLook() : GetLookIndex();
    port.SaveClip(ClipSuppression::None);
    port.ClipToPane(*this, nullptr, ClipMode::Intersect);
    port.SetLook(look);
    Draw(port);
    for (BaseObject* object : std::vector(children_.begin(), children_.end())) {
        Pane* child = AsPane(object);
        if (!child->IsDisplayed()) continue;
        port.PushOrigin(child->GetH(), child->GetV());
        port.SetLook(look);
        child->Render(port);
        port.PopOrigin();
    }
    port.SetLook(look);
    port.RestoreClip();
}

void ContainerPane::UpdateContentsAll(int32_t flag) {
    if (!IsDisplayed()) return;
    UpdateContents(flag);
    for (BaseObject* object : std::vector(children_.begin(), children_.end()))
        AsPane(object)->UpdateContentsAll(flag);
}

void ContainerPane::SetHighlightedAll(bool highlighted) {
    SetHighlighted(highlighted);
    for (BaseObject* object : children_) AsPane(object)->SetHighlightedAll(highlighted);
}

void ContainerPane::SetHidden(bool hidden) {
    Pane::SetHidden(hidden);
    for (BaseObject* object : children_) AsPane(object)->SetHidden(hidden);
}

void ContainerPane::LookChanged() {
    for (BaseObject* object : children_) {
        Pane* child = AsPane(object);
        if (child->GetLookIndex() == kInheritLook) child->LookChanged();
    }
}

void ContainerPane::Dispose() {
    while (Pane* child = GetChildAt(1)) {
        child->Dispose();
        delete child;
    }
}

Pane* ContainerPane::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new ContainerPane(parent);
    if (copy != nullptr) copy->CopyFrom(parent, *this, port);
    return copy;
}

void ContainerPane::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Pane::CopyFrom(parent, source, port);
    const auto* container = dynamic_cast<const ContainerPane*>(&source);
    if (container == nullptr) return;
    for (BaseObject* object : container->children_) AsPane(object)->Clone(this, port);
}

void ContainerPane::ExcludeChildrenAbove(const Pane* child, RegionShape& region) const {
    if (region.IsEmpty()) return;
    bool above = false;
    for (BaseObject* object : children_) {
        const Pane* sibling = AsPane(object);
        if (!above) {
            above = sibling == child;
            continue;
        }
        if (!sibling->IsDisplayed()) continue;
        region.SubtractRect(sibling->GetWindowH(), sibling->GetWindowV(), sibling->GetWidth(),
                            sibling->GetHeight());
        if (region.IsEmpty()) return;
    }
}

int32_t ComparePanesByPosition(const Pane* a, const Pane* b, void*) {
    if (a->GetV() != b->GetV()) return a->GetV() < b->GetV() ? -1 : 1;
    if (a->GetH() != b->GetH()) return a->GetH() < b->GetH() ? -1 : 1;
    return 0;
}

// --- The walk

PaneIterator::~PaneIterator() = default;

void PaneIterator::Reset(ContainerPane* container, bool descend) {
    container_ = container;
    descend_ = descend;
    started_ = false;
    current_ = nullptr;
    subWalk_.reset();
}

std::unique_ptr<PaneIterator> PaneIterator::NewSubWalk(ContainerPane* container) const {
    // The sub-walk filters with this walk's Accept.
    struct SubWalk final : PaneIterator {
        SubWalk(ContainerPane* container, PaneIterator& outer)
            : PaneIterator(container, true), outer_(outer) {}
        bool Accept(Pane* pane) override { return outer_.Accept(pane); }
        PaneIterator& outer_;
    };
    return std::make_unique<SubWalk>(container, const_cast<PaneIterator&>(*this));
}

Pane* PaneIterator::ChildAfter(Pane* child) const {
    if (container_ == nullptr) return nullptr;
    return static_cast<Pane*>(container_->GetChildren().NextOf(child));
}

Pane* PaneIterator::ChildBefore(Pane* child) const {
    if (container_ == nullptr) return nullptr;
    return static_cast<Pane*>(container_->GetChildren().PreviousOf(child));
}

Pane* PaneIterator::Current() {
    if (!started_) return First();
    if (subWalk_) return subWalk_->Current();
    return current_;
}

Pane* PaneIterator::First() {
    subWalk_.reset();
    started_ = true;
    current_ = container_ != nullptr ? container_->GetChildAt(1) : nullptr;
    if (current_ != nullptr && !Accept(current_)) return Next();
    return Current();
}

Pane* PaneIterator::Next() {
    if (!started_) return First();
    if (current_ == nullptr) return nullptr;
    while (true) {
        if (subWalk_) {
            if (subWalk_->Next() != nullptr) return Current();
            subWalk_.reset();
        } else if (descend_ && current_->IsContainer()) {
            auto* inner = static_cast<ContainerPane*>(current_);
            if (inner->CountChildren() > 0) {
                subWalk_ = NewSubWalk(inner);
                Pane* first = subWalk_->First();
                if (first != nullptr) return first;
                subWalk_.reset();
            }
        }
        current_ = ChildAfter(current_);
        if (current_ == nullptr) return nullptr;
        if (Accept(current_)) return current_;
    }
}

Pane* PaneIterator::Last() {
    subWalk_.reset();
    started_ = true;
    current_ =
        container_ != nullptr ? container_->GetChildAt(container_->CountChildren()) : nullptr;
    if (current_ == nullptr) return nullptr;
    if (descend_ && current_->IsContainer()) {
        subWalk_ = NewSubWalk(static_cast<ContainerPane*>(current_));
        if (Pane* last = subWalk_->Last()) return last;
        subWalk_.reset();
    }
    return Accept(current_) ? current_ : Previous();
}

// Backwards a container comes after the panes inside it.
Pane* PaneIterator::Previous() {
    if (!started_) return Last();
    while (current_ != nullptr) {
        if (subWalk_) {
            if (Pane* pane = subWalk_->Previous()) return pane;
            subWalk_.reset();
            if (Accept(current_)) return current_;
        }
        current_ = ChildBefore(current_);
        if (current_ == nullptr) return nullptr;
        if (descend_ && current_->IsContainer()) {
            subWalk_ = NewSubWalk(static_cast<ContainerPane*>(current_));
            if (Pane* last = subWalk_->Last()) return last;
            subWalk_.reset();
        }
        if (Accept(current_)) return current_;
    }
    return nullptr;
}

}  // namespace kz
