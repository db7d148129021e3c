#pragma once
// "openfl.display.DisplayObject": a node of the retained display list, with a
// placement matrix and a colour transform relative to its parent.
//
// x, y, rotation (degrees), scaleX and scaleY are views of the matrix: setting
// one rebuilds the matrix (a = cos r * scaleX, b = sin r * scaleX,
// c = -sin r * scaleY, d = cos r * scaleY); setting the matrix updates them.
// Multiples of 90 degrees use exact sines and cosines. `alpha` is the colour
// transform's alpha multiplier. `transform.matrix` and
// `transform.colorTransform` read as copies and are assigned whole.
//
// A tree whose root is marked as the stage (markAsStage) sends "addedToStage"
// to every object of a subtree that joins it and "removedFromStage" to every
// object of one that leaves it.
#include "openfl/events/EventDispatcher.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"

#include <string>

namespace openfl {

class DisplayObjectContainer;
class Rectangle;
class Transform;

class DisplayObject : public ::EventDispatcher {
    REFLECT_CLASS_DECL(DisplayObject)
public:
    DisplayObject() = default;

    std::string name;
    bool visible = true;
    // Back link to the container holding this object (null when none).
    DisplayObjectContainer* parent = nullptr;

    double get_x() const { return matrix_.tx; }
    void set_x(double v) { matrix_.tx = v; }
    double get_y() const { return matrix_.ty; }
    void set_y(double v) { matrix_.ty = v; }
    double get_rotation() const { return rotation_; }
    void set_rotation(double degrees);
    double get_scaleX() const { return scaleX_; }
    void set_scaleX(double v);
    double get_scaleY() const { return scaleY_; }
    void set_scaleY(double v);
    double get_alpha() const { return color_.alphaMultiplier; }
    void set_alpha(double v) { color_.alphaMultiplier = v; }

    const Matrix& matrix() const { return matrix_; }
    void setMatrix(const Matrix& m);
    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& ct) { color_.copyFrom(ct); }
    Ref<Transform> get_transform();

    // This object's matrix combined with its ancestors' (up to the root).
    Ref<Matrix> concatenatedMatrix() const;
    // The union of the transformed bitmap areas of this object and its
    // descendants, in the coordinates of `targetSpace` (null: the root's).
    // Empty (0, 0, 0, 0) when nothing is drawn.
    Ref<Rectangle> getBounds(DisplayObject* targetSpace);

    DisplayObject* root();
    bool onStage();
    void markAsStage() { isStage_ = true; }

    // Adds this object's drawn area under `toTarget` to `acc`.
    virtual void collectBounds(const Matrix& toTarget, double& minX, double& minY, double& maxX, double& maxY) const;
    // Sends an event of that type to this object and its descendants.
    virtual void broadcast(const std::string& type);

private:
    void rebuildMatrix();
    Matrix matrix_;
    ColorTransform color_;
    double rotation_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool isStage_ = false;
};

}  // namespace openfl
