/*
 * Keeps an ordered list of children in step with each child's parent link, and tells subtrees when
 * they join or leave the stage. A new child goes in through addChildAt and one leaves through
 * removeChildAt; the other add and remove methods work out indexes for these two. The list and the
 * back link change before the event goes out, so listeners see the finished state. Bounds and
 * broadcasts recurse down the same list.
 */
#include "openfl/display/DisplayObjectContainer.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "openfl/events/Event.h"

#include <algorithm>

namespace openfl {

REFLECT_CLASS(DisplayObjectContainer, DisplayObject, "openfl.display.DisplayObjectContainer") {
    c.method("addChild", &DisplayObjectContainer::addChild);
    c.method("addChildAt", &DisplayObjectContainer::addChildAt);
    c.method("removeChild", &DisplayObjectContainer::removeChild);
    c.method("removeChildAt", &DisplayObjectContainer::removeChildAt);
    c.method("removeChildren", &DisplayObjectContainer::removeChildren, {0, 0x7FFFFFFF});
    c.method("getChildAt", &DisplayObjectContainer::getChildAt);
    c.method("getChildByName", &DisplayObjectContainer::getChildByName);
    c.method("getChildIndex", &DisplayObjectContainer::getChildIndex);
    c.method("setChildIndex", &DisplayObjectContainer::setChildIndex);
    c.method("contains", &DisplayObjectContainer::contains);
    c.getter("numChildren", &DisplayObjectContainer::numChildren);
}

Ref<DisplayObject> DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    return addChildAt(child, numChildren());
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    if (!child) return nullptr;
    // Walks from this container up to the root. Meeting the child on the way would mean a loop in
    // the parent links, which upward walks like this one would never leave.
    for (DisplayObject* p = this; p; p = p->parent) {
        if (p == child.get()) {
            TRACE("A display object cannot be added to itself or to one of its descendants");
            return nullptr;
        }
    }
    Ref<DisplayObject> keep = child;
    // A child already here is only moved, so it gets no stage events.
    if (child->parent == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->parent) child->parent->removeChild(child);
    // Clamped only now, as listeners run by the removal above may have changed this list.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent = this;
    if (onStage()) child->broadcast(Event::ADDED_TO_STAGE);
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // Keeps the child alive past the erase, for the event and the return value.
    Ref<DisplayObject> child = children_[static_cast<size_t>(index)];
    bool wasOnStage = onStage();
    children_.erase(children_.begin() + index);
    child->parent = nullptr;
    if (wasOnStage) child->broadcast(Event::REMOVED_FROM_STAGE);
    return child;
}

// endIndex is inclusive: with 3 children the default becomes 2. Going backwards keeps the indexes
// still to be visited from shifting.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    beginIndex = std::max(0, beginIndex);
    endIndex = std::min(endIndex, numChildren() - 1);
    for (int i = endIndex; i >= beginIndex; --i) removeChildAt(i);
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const Ref<DisplayObject>& child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// The index counts in the list without the child: moving A to 2 in A, B, C leaves B, C and then
// gives B, C, A.
void DisplayObjectContainer::setChildIndex(const Ref<DisplayObject>& child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    // `child` may refer to the very list element that the erase removes, so the copy is inserted.
    Ref<DisplayObject> keep = child;
    children_.erase(children_.begin() + from);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
}

bool DisplayObjectContainer::contains(const Ref<DisplayObject>& child) const {
    for (const DisplayObject* p = child.get(); p; p = p->parent)
        if (p == this) return true;
    return false;
}

// Each child's matrix is cloned because concat changes it in place; the child's own transform
// applies first, then toTarget.
void DisplayObjectContainer::collectBounds(const Matrix& toTarget, double& minX, double& minY, double& maxX,
                                           double& maxY) const {
    for (const auto& c : children_) {
        Ref<Matrix> m = c->matrix().clone();
        m->concat(toTarget);
        c->collectBounds(*m, minX, minY, maxX, maxY);
    }
}

void DisplayObjectContainer::broadcast(const std::string& type) {
    DisplayObject::broadcast(type);
    // Listeners may add or remove children, so the loop runs over a copy; a child removed
    // meanwhile still gets the event.
    std::vector<Ref<DisplayObject>> snapshot = children_;
    for (const auto& c : snapshot) c->broadcast(type);
}

}  // namespace openfl
