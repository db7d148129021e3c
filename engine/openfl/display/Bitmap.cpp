#include "openfl/display/Bitmap.h"

#include "core/Reflect.h"

#include <algorithm>

namespace openfl {

REFLECT_CLASS(Bitmap, DisplayObject, "openfl.display.Bitmap") {
    c.field("bitmapData", &Bitmap::bitmapData);
    c.field("pixelSnapping", &Bitmap::pixelSnapping);
    c.field("smoothing", &Bitmap::smoothing);
    c.factory([](const Args& a) {
        PixelSnapping snap = a.has(1) ? Conv<PixelSnapping>::from(a[1]) : PixelSnapping::AUTO;
        return make<Bitmap>(a[0].asRef<BitmapData>(), snap, a[2].asBool());
    });
}

void Bitmap::collectBounds(const Matrix& m, double& minX, double& minY, double& maxX, double& maxY) const {
    if (!bitmapData || bitmapData->width <= 0 || bitmapData->height <= 0) return;
    double w = bitmapData->width, h = bitmapData->height;
    const double xs[] = {0, w, 0, w}, ys[] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        double x = m.transformX(xs[i], ys[i]), y = m.transformY(xs[i], ys[i]);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
}

}  // namespace openfl
