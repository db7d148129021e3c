/*
 * Registers a timeline label for reflection, with both members readable but not writable by name.
 */
#include "openfl/display/FrameLabel.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(FrameLabel, Object, "openfl.display.FrameLabel") {
    c.readOnly("name", &FrameLabel::name);
    c.readOnly("frame", &FrameLabel::frame);
    c.ctor<std::string, int>({"", 0});
}

}  // namespace openfl
