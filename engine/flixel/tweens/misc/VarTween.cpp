/*
 * Drives named numeric members of a target object from a start value to an end value. setTargets
 * or setTarget stores the paths and end values, begin resolves each path to the object that holds
 * the last member and reads its start, and apply then writes the blended value using the base
 * class's scale. A Prop's live flag links these steps: it is set only once a holder and a numeric
 * start are known, and apply skips a Prop without it.
 */
#include "flixel/tweens/misc/VarTween.h"

#include "core/Reflect.h"
#include "core/Trace.h"

REFLECT_CLASS(VarTween, FlxTween, "flixel.tweens.misc.VarTween") {}

void VarTween::setTargets(const Dynamic& object, const Dynamic& values) {
    target_ = Ref<Object>(object.asObject());
    props_.clear();
    // Keeps the path and end value only; holder, field and start stay unset until begin runs. A
    // value that is not a number is left out, and the others are still added.
    auto addProp = [&](const std::string& name, const Dynamic& v) {
        if (!v.isNumber()) {
            TRACE("Tween value for \"", name, "\" is not a number");
            return;
        }
        Prop p;
        p.path = name;
        p.end = v.asFloat();
        props_.push_back(std::move(p));
    };
    if (auto* rec = values.asAnon()) {
        for (const auto& [name, v] : rec->fields()) addProp(name, v);
    } else if (Object* o = values.asObject()) {
        for (const auto& name : o->fieldNames()) addProp(name, o->getField(name));
    }
}

void VarTween::setTarget(const Dynamic& object, std::string path, double end) {
    target_ = Ref<Object>(object.asObject());
    props_.clear();
    Prop p;
    p.path = std::move(path);
    p.end = end;
    props_.push_back(std::move(p));
}

void VarTween::begin() {
    if (!target_) return;
    for (auto& p : props_) {
        // Cleared first, so an early continue leaves the Prop skipped by apply.
        p.live = false;
        Dynamic cur(target_.get());
        std::string_view rest = p.path;
        size_t dot;
        // Walks the path up to its last dot: for "scale.x", cur becomes the "scale" object and
        // rest ends as "x". A path without a dot stays on the target itself.
        while ((dot = rest.find('.')) != std::string_view::npos) {
            cur = cur.get(rest.substr(0, dot));
            rest.remove_prefix(dot + 1);
        }
        Object* holder = cur.asObject();
        Dynamic startValue = holder ? holder->getField(rest) : Dynamic();
        if (!startValue.isNumber()) {
            TRACE("Tween target has no numeric field \"", p.path, "\"");
            continue;
        }
        // The holder is kept from here on, so apply does not walk the path again. If the target is
        // later given another "scale" object, writes still go to the one found here.
        p.holder = Ref<Object>(holder);
        p.field = std::string(rest);
        p.start = startValue.asFloat();
        p.live = true;
    }
}

void VarTween::apply() {
    for (auto& p : props_) {
        if (!p.live) continue;
        try {
            // With start 10, end 20 and scale 0.25 this writes 12.5.
            p.holder->setField(p.field, Dynamic(p.start + (p.end - p.start) * scale), Access::Property);
        } catch (const RuntimeError& e) {
            TRACE("Tween cannot write \"", p.path, "\": ", e.what());
            // A refused write stops this member alone, and the trace is not repeated on later
            // steps.
            p.live = false;
        }
    }
}

// Drops the object references but keeps paths and end values. Clearing live matters as much as
// clearing holder, because apply dereferences holder for a live Prop.
void VarTween::releaseTargets() {
    target_ = nullptr;
    for (auto& p : props_) {
        p.holder = nullptr;
        p.live = false;
    }
}

// Matches from either end: a tween of "scale.x" is found by the target with "scale.x", or, once
// begin has run, by the scale object with "x". An empty field matches by object alone.
bool VarTween::isTweenOf(const Object* object, std::string_view field) const {
    if (!object) return false;
    for (const auto& p : props_) {
        bool fromRoot = target_.get() == object && (field.empty() || p.path == field);
        bool fromHolder = p.holder.get() == object && (field.empty() || p.field == field);
        if (fromRoot || fromHolder) return true;
    }
    return false;
}
