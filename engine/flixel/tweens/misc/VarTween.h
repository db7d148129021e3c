#pragma once
// Moves named numeric members of an object ("x", "scale.x") by property writes.
// Start values are read when the start delay has passed; a path that does not
// read a number is dropped with a trace line, as is a member that refuses the
// write. A null target runs and completes without effect.
#include "flixel/tweens/FlxTween.h"

#include <string>
#include <vector>

class VarTween : public FlxTween {
    REFLECT_CLASS_DECL(VarTween)
public:
    explicit VarTween(const TweenOptions& options, FlxTweenManager* manager = nullptr) : FlxTween(options, manager) {}
    explicit VarTween(TweenOptions&& options, FlxTweenManager* manager = nullptr)
        : FlxTween(std::move(options), manager) {}

    void setTargets(const Dynamic& object, const Dynamic& values);
    // setTargets with a record of one member.
    void setTarget(const Dynamic& object, std::string path, double end);
    bool isTweenOf(const Object* object, std::string_view field) const override;
    Dynamic target() const { return Dynamic(target_.get()); }

protected:
    void begin() override;
    void apply() override;
    void releaseTargets() override;

private:
    struct Prop {
        std::string path;
        double end = 0;
        Ref<Object> holder;
        std::string field;
        double start = 0;
        bool live = false;
    };
    Ref<Object> target_;
    std::vector<Prop> props_;
};
