#pragma once
// One glowing speck of the train stage: rises with a random speed and sway,
// glows for lifeTime seconds, then fades by decay per second, its scale
// following its alpha. It never removes itself.
#include "flixel/FlxSprite.h"

class PhillyGlowParticle : public FlxSprite {
    REFLECT_CLASS_DECL(PhillyGlowParticle)
public:
    PhillyGlowParticle(double x = 0, double y = 0, int color = static_cast<int>(0xFFFFFFFFu));

    double lifeTime = 0;
    double decay = 0;
    double originalScale = 1;

    void update(double elapsed) override;
};
