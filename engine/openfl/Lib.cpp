#include "openfl/Lib.h"

#include "core/Reflect.h"

namespace {
Ref<openfl::Stage>& stageRef() {
    static Ref<openfl::Stage> s;
    return s;
}
Ref<openfl::Sprite>& currentRef() {
    static Ref<openfl::Sprite> c;
    return c;
}
}  // namespace

namespace openfl {

const Ref<Stage>& Lib::stage() {
    if (!stageRef()) reset();
    return stageRef();
}

const Ref<Sprite>& Lib::current() {
    if (!currentRef()) reset();
    return currentRef();
}

void Lib::reset(int stageWidth, int stageHeight) {
    stageRef() = make<Stage>(stageWidth, stageHeight);
    currentRef() = make<Sprite>();
    stageRef()->addChild(currentRef());
}

}  // namespace openfl

REFLECT_CLASS(openfl::Lib, Object, "openfl.Lib") {
    c.staticGetter("current", [] { return openfl::Lib::current(); });
}
