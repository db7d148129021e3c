/*
 * Composes, inverts and applies 2D affine matrices and registers them for scripts. concat is the
 * general product: rotate hands it a rotation matrix, while scale writes the same kind of product
 * out directly. Points and boxes are mapped through transformX and transformY.
 */
#include "openfl/geom/Matrix.h"

#include "core/Reflect.h"
#include "openfl/geom/Point.h"

#include <algorithm>
#include <cmath>

namespace openfl {

REFLECT_CLASS(Matrix, Object, "openfl.geom.Matrix") {
    c.field("a", &Matrix::a);
    c.field("b", &Matrix::b);
    c.field("c", &Matrix::c);
    c.field("d", &Matrix::d);
    c.field("tx", &Matrix::tx);
    c.field("ty", &Matrix::ty);
    c.method("setTo", &Matrix::setTo);
    c.method("identity", &Matrix::identity);
    c.method("clone", &Matrix::clone);
    c.method("copyFrom", [](Matrix& m, const Ref<Matrix>& o) {
        if (o) m.copyFrom(*o);
    });
    c.method("concat", [](Matrix& m, const Ref<Matrix>& o) {
        if (o) m.concat(*o);
    });
    c.method("invert", &Matrix::invert);
    c.method("translate", &Matrix::translate);
    c.method("scale", &Matrix::scale);
    c.method("rotate", &Matrix::rotate);
    // A null point counts as the origin, whose image is (tx, ty).
    c.method("transformPoint",
             [](Matrix& m, const Ref<Point>& p) { return p ? m.transformPoint(*p) : make<Point>(m.tx, m.ty); });
    c.ctor<double, double, double, double, double, double>({1.0, 0.0, 0.0, 1.0, 0.0, 0.0});
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

void Matrix::concat(const Matrix& m) {
    // Locals hold the results because the formulas need the old entries, and m may be this very
    // matrix.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        setTo(1, 0, 0, 1, -tx, -ty);
        return;
    }
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // The new translation undoes the old one through the inverted linear part: a=2, d=4, tx=6,
    // ty=8 with b and c 0 becomes a=0.5, d=0.25, tx=-3, ty=-2.
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // Turns about the origin, so the translation moves too: tx=10, ty=0 turned by pi/2 goes to
    // about (0, 10).
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

Ref<Point> Matrix::transformPoint(const Point& p) const {
    return make<Point>(transformX(p.x, p.y), transformY(p.x, p.y));
}

// The caller must give the bounds starting values, as they are widened and not reset. Four corners
// are mapped because a rotation can make any of them the extreme one: with a=0, b=1, c=-1, d=0, a
// 10 by 20 box spans x -20..0 and y 0..10.
void Matrix::extendBounds(double w, double h, double& minX, double& minY, double& maxX, double& maxY) const {
    const double xs[] = {0, w, 0, w}, ys[] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        double x = transformX(xs[i], ys[i]), y = transformY(xs[i], ys[i]);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
}

std::string Matrix::toString() {
    return "(a=" + formatFloat(a) + ", b=" + formatFloat(b) + ", c=" + formatFloat(c) + ", d=" + formatFloat(d) +
           ", tx=" + formatFloat(tx) + ", ty=" + formatFloat(ty) + ")";
}

}  // namespace openfl
