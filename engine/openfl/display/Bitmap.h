#pragma once
// "openfl.display.Bitmap": shows a BitmapData at its origin, through its
// transform. A null bitmapData draws nothing and has no bounds.
#include "openfl/display/BitmapData.h"
#include "openfl/display/DisplayObject.h"
#include "openfl/display/PixelSnapping.h"

namespace openfl {

class Bitmap : public DisplayObject {
    REFLECT_CLASS_DECL(Bitmap)
public:
    explicit Bitmap(Ref<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
                    bool smoothing = false)
        : bitmapData(std::move(bitmapData)), pixelSnapping(pixelSnapping), smoothing(smoothing) {}

    Ref<BitmapData> bitmapData;
    PixelSnapping pixelSnapping = PixelSnapping::AUTO;
    bool smoothing = false;

    void collectBounds(const Matrix& toTarget, double& minX, double& minY, double& maxX, double& maxY) const override;
};

}  // namespace openfl
