#pragma once
// A sprite that follows another (`sprTracker`) each frame, after its own
// update: position plus (xAdd, yAdd), the tracked scroll factor, and, as the
// copy flags say, angle + angleAdd, alpha x alphaMult and visibility. With an
// animation prefix it plays "idle" from the atlas `file`; with a file alone
// it shows the image. Without a tracked sprite it is a plain sprite.
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class AttachedSprite : public FlxSprite {
    REFLECT_CLASS_DECL(AttachedSprite)
public:
    // file, anim and library may be null.
    explicit AttachedSprite(const Dynamic& file = Dynamic(), const Dynamic& anim = Dynamic(),
                            const Dynamic& library = Dynamic(), bool loop = false);

    Ref<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;
    double alphaMult = 1;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    void update(double elapsed) override;
    void destroy() override;
};
