#include "flixel/tweens/FlxTweenManager.h"

#include "core/Reflect.h"
#include "flixel/tweens/FlxTween.h"
#include "platform/FrameHooks.h"

#include <algorithm>

REFLECT_CLASS(FlxTweenManager, Object, "flixel.tweens.FlxTweenManager") {
    c.method("update", &FlxTweenManager::update);
    c.method("clear", &FlxTweenManager::clear);
    c.method("add", &FlxTweenManager::add);
    c.method("remove", [](FlxTweenManager& m, const Ref<FlxTween>& t, bool d) { m.remove(t.get(), d); }, {false});
    c.rawMethod("cancelTweensOf", [](FlxTweenManager& m, const Args& a) {
        std::vector<std::string> paths;
        if (auto* list = a[1].asArray())
            for (int i = 0; i < list->length(); ++i) paths.push_back(list->getDyn(i).asString());
        m.cancelTweensOf(a[0].asObject(), paths);
        return Dynamic();
    });
    c.getter("length", &FlxTweenManager::count);
}

namespace {
const bool hooked = [] {
    FrameHooks::addPostUpdate(FrameHooks::Order::Tweens, [](double elapsed) { FlxTween::globalManager()->update(elapsed); });
    FrameHooks::addStateSwitch(FrameHooks::Order::Tweens, [] { FlxTween::globalManager()->clear(); });
    return true;
}();
}  // namespace

void FlxTweenManager::add(const Ref<FlxTween>& tween) {
    if (!tween || tween->manager == this) return;
    if (tween->manager) tween->manager->remove(tween.get());
    tween->manager = this;
    tweens_.push_back(tween);
}

void FlxTweenManager::remove(FlxTween* tween, bool destroy) {
    if (!tween) return;
    Ref<FlxTween> keep(tween);
    if (tween->manager == this) {
        tween->manager = nullptr;
        tween->active = false;
        auto it = std::find(tweens_.begin(), tweens_.end(), tween);
        if (it != tweens_.end()) tweens_.erase(it);
    }
    if (destroy) tween->destroy();
}

void FlxTweenManager::update(double elapsed) {
    if (tweens_.empty()) return;
    // Walk a copy: callbacks may add, remove or clear.
    std::vector<Ref<FlxTween>> snapshot = tweens_;
    for (const auto& t : snapshot)
        if (t->manager == this && t->active) t->step(elapsed);
}

void FlxTweenManager::clear() {
    std::vector<Ref<FlxTween>> old;
    old.swap(tweens_);
    for (const auto& t : old) {
        t->manager = nullptr;
        t->active = false;
        t->destroy();
    }
}

void FlxTweenManager::cancelTweensOf(const Object* object, const std::vector<std::string>& fieldPaths) {
    if (!object) return;
    // A dotted path also matches tweens of the member it walks to
    // ("scale.x" of a sprite matches a tween of sprite.scale moving "x").
    struct Probe {
        Ref<Object> holder;
        std::string field;
    };
    std::vector<Probe> probes;
    for (const auto& path : fieldPaths) {
        probes.push_back({Ref<Object>(const_cast<Object*>(object)), path});
        size_t dot = path.rfind('.');
        if (dot == std::string::npos) continue;
        Dynamic cur(const_cast<Object*>(object));
        std::string_view rest(path.data(), dot);
        size_t at;
        while ((at = rest.find('.')) != std::string_view::npos) {
            cur = cur.get(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        cur = cur.get(rest);
        if (Object* h = cur.asObject()) probes.push_back({Ref<Object>(h), path.substr(dot + 1)});
    }
    std::vector<Ref<FlxTween>> snapshot = tweens_;
    for (const auto& t : snapshot) {
        bool match = probes.empty() ? t->isTweenOf(object, "")
                                    : std::any_of(probes.begin(), probes.end(), [&](const Probe& p) {
                                          return t->isTweenOf(p.holder.get(), p.field);
                                      });
        if (match) t->cancel();
    }
}
