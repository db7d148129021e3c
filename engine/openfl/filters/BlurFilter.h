#pragma once
// "openfl.filters.BlurFilter": its settings only; nothing draws it.
#include "core/Object.h"

namespace openfl {

class BlurFilter : public Object {
    REFLECT_CLASS_DECL(BlurFilter)
public:
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1) : blurX(blurX), blurY(blurY), quality(quality) {}
    double blurX = 4;
    double blurY = 4;
    int quality = 1;
};

}  // namespace openfl
