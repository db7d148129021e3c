/*
 * Binds the bitmap object for scripts and reports the picture's rectangle, taken through the given
 * matrix, as its bounds.
 */
#include "openfl/display/Bitmap.h"

#include "core/Reflect.h"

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
    // Leaves the extents untouched when there is no picture or a disposed one (0 x 0), so its
    // origin does not stretch the bounds.
    if (!bitmapData || bitmapData->width <= 0 || bitmapData->height <= 0) return;
    m.extendBounds(bitmapData->width, bitmapData->height, minX, minY, maxX, maxY);
}

}  // namespace openfl
