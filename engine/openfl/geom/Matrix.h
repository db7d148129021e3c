#pragma once
// "openfl.geom.Matrix": the affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
// concat(m) makes this matrix apply itself first and then m.
#include "core/Object.h"

namespace openfl {

class Point;

class Matrix : public Object {
    REFLECT_CLASS_DECL(Matrix)
public:
    Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void setTo(double na, double nb, double nc, double nd, double ntx, double nty);
    void identity() { setTo(1, 0, 0, 1, 0, 0); }
    Ref<Matrix> clone() const { return make<Matrix>(a, b, c, d, tx, ty); }
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    void concat(const Matrix& m);
    // Leaves a singular matrix as the identity with the translation negated.
    void invert();
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    // The angle is in radians.
    void rotate(double radians);
    double transformX(double x, double y) const { return a * x + c * y + tx; }
    double transformY(double x, double y) const { return b * x + d * y + ty; }
    Ref<Point> transformPoint(const Point& p) const;
    // Widens [minX, maxX] x [minY, maxY] to hold the image of the box (0, 0)-(w, h).
    void extendBounds(double w, double h, double& minX, double& minY, double& maxX, double& maxY) const;
    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    std::string toString() override;
};

}  // namespace openfl
