/*
 * Registers the blur settings as script fields, with constructor defaults (4, 4, 1) that match the
 * header's constructor.
 */
#include "openfl/filters/BlurFilter.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(BlurFilter, Object, "openfl.filters.BlurFilter") {
    c.field("blurX", &BlurFilter::blurX);
    c.field("blurY", &BlurFilter::blurY);
    c.field("quality", &BlurFilter::quality);
    c.ctor<double, double, int>({4.0, 4.0, 1});
}

}  // namespace openfl
