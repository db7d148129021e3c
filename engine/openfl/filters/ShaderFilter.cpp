/*
 * Registers the shader and the four extension fields; the constructor takes just the shader, null
 * by default, so the extensions start at 0 and are set afterwards.
 */
#include "openfl/filters/ShaderFilter.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(ShaderFilter, Object, "openfl.filters.ShaderFilter") {
    c.field("shader", &ShaderFilter::shader);
    c.field("leftExtension", &ShaderFilter::leftExtension);
    c.field("rightExtension", &ShaderFilter::rightExtension);
    c.field("topExtension", &ShaderFilter::topExtension);
    c.field("bottomExtension", &ShaderFilter::bottomExtension);
    c.ctor<Ref<Shader>>({nullptr});
}

}  // namespace openfl
