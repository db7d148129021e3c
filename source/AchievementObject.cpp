/*
 * Builds the achievement pop-up as a group of four sprites and drives it with two chained alpha
 * tweens. The constructor looks up the texts, lays out the parts and starts the fade-in, whose
 * completion calls fadeOut. alphaTween refers to the tween in progress, so destroy can cancel
 * either one.
 */
#include "AchievementObject.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Paths.h"

#include "core/Anon.h"
#include "flixel/FlxCamera.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"

#include <cmath>

namespace {
Dynamic alphaTo(double a) {
    auto r = make<Anon>();
    r->set("alpha", a);
    return Dynamic(r);
}

Ref<FlxText> popupText(double x, double y, const std::string& text) {
    auto t = make<FlxText>(x, y, 280, text, 16);
    t->setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "left");
    return t;
}
}  // namespace

AchievementObject::AchievementObject(const std::string& name, const Ref<FlxCamera>& camera)
    : FlxTypedSpriteGroup<FlxSprite>(0, 0) {
    // The unlocks are stored along with the settings, so an achievement has to be unlocked before
    // its pop-up is built to be part of this save.
    ClientPrefs::saveSettings();

    int index = Achievements::getAchievementIndex(name);
    std::string title = name, description;
    if (index >= 0) {
        const DynArray& row = Achievements::achievementsStuff->items[static_cast<size_t>(index)];
        title = row->at(0).asString();
        description = row->at(1).asString();
    }

    auto box = make<FlxSprite>(60, 50);
    box->makeGraphic(420, 120, FlxColor(0xFF000000));

    auto icon = make<FlxSprite>(box->x + 10, box->y + 10);
    icon->loadGraphic(Dynamic(Paths::image("achievements/" + name)));
    icon->setGraphicSize(std::trunc(icon->width * (2.0 / 3.0)));
    // Makes width the scaled one, which the text position below relies on.
    icon->updateHitbox();
    icon->antialiasing = ClientPrefs::globalAntialiasing;

    // A 150 wide icon shrinks to 100, so the 280 wide texts run from 190 to 470, inside the box's
    // right edge at 480.
    auto nameText = popupText(icon->x + icon->width + 20, icon->y + 16, title);
    auto descText = popupText(nameText->x, nameText->y + 32, description);

    // Adding gives members the group's scroll factor, so the group takes it too.
    scrollFactor->set(0, 0);
    for (const Ref<FlxSprite>& s : {box, Ref<FlxSprite>(nameText), Ref<FlxSprite>(descText), icon}) {
        s->scrollFactor->set(0, 0);
        add(s);
    }

    Array<Ref<FlxCamera>> cams = camera ? newArray<Ref<FlxCamera>>({camera}) : FlxCamera::defaultCameras;
    set_alpha(0);
    for (const Ref<FlxSprite>& s : {box, Ref<FlxSprite>(nameText), Ref<FlxSprite>(descText), icon})
        s->set_cameras(cams);

    // The tween holds this group until it ends; destroy cancels it.
    TweenOptions in;
    in.onComplete = [this](Ref<FlxTween>) { fadeOut(); };
    alphaTween = FlxTween::tween(Dynamic(Ref<AchievementObject>(this)), alphaTo(1), 0.5, in);
}

// The delay counts from the end of the fade-in, so onFinish comes about 0.5 + 2.5 + 0.5 = 3.5 s
// after building.
void AchievementObject::fadeOut() {
    TweenOptions out;
    out.startDelay = 2.5;
    out.onComplete = [this](Ref<FlxTween>) {
        // Cleared first, so a destroy from within the callback finds no tween to cancel.
        alphaTween = nullptr;
        if (auto done = onFinish) done();  // the callback may drop this pop-up
    };
    alphaTween = FlxTween::tween(Dynamic(Ref<AchievementObject>(this)), alphaTo(0), 0.5, out);
}

void AchievementObject::destroy() {
    // Must come before the group's destroy, or the tween would go on changing a destroyed group.
    if (alphaTween) alphaTween->cancel();
    alphaTween = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

REFLECT_CLASS(AchievementObject, FlxSpriteGroup, "AchievementObject") {
    c.field("onFinish", &AchievementObject::onFinish);
    c.field("alphaTween", &AchievementObject::alphaTween);
    c.ctor<std::string, Ref<FlxCamera>>({"", Dynamic()});
}
