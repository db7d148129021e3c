#include "animateatlas/AtlasFrameMaker.h"

#include "core/Reflect.h"
#include "core/Trace.h"

namespace animateatlas {

REFLECT_CLASS(AtlasFrameMaker, FlxFramesCollection, "animateatlas.AtlasFrameMaker") {
    c.staticMethod("construct", [](const std::string& key, const Array<std::string>& labels, bool noAa) {
        return AtlasFrameMaker::construct(key, labels, noAa);
    });
}

Ref<FlxFramesCollection> AtlasFrameMaker::construct(const std::string& key, const Array<std::string>&, bool) {
    TRACE("Animate atlas " + key + " cannot be read yet");
    return nullptr;
}

}  // namespace animateatlas
