#pragma once
// "openfl.display.DisplayObjectContainer": an ordered child list, drawn first
// to last. Adding a child takes it from its previous container. Indexes out of
// range are forgiving: reads give null, insertions and moves clamp to the
// list. Adding the container itself or one of its ancestors is refused with a
// trace line.
#include "openfl/display/DisplayObject.h"

#include <vector>

namespace openfl {

class DisplayObjectContainer : public DisplayObject {
    REFLECT_CLASS_DECL(DisplayObjectContainer)
public:
    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);
    // Null when `child` is not a child of this container.
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7FFFFFFF);
    Ref<DisplayObject> getChildAt(int index) const;
    Ref<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const Ref<DisplayObject>& child) const;
    void setChildIndex(const Ref<DisplayObject>& child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for the container itself and any descendant.
    bool contains(const Ref<DisplayObject>& child) const;
    const std::vector<Ref<DisplayObject>>& children() const { return children_; }

    void collectBounds(const Matrix& toTarget, double& minX, double& minY, double& maxX, double& maxY) const override;
    void broadcast(const std::string& type) override;

private:
    std::vector<Ref<DisplayObject>> children_;
};

}  // namespace openfl
